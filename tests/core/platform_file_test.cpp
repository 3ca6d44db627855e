/*
 * Exercises platform::File: how its four open modes share or refuse a file already held, how a
 * move hands the hold over, and how read-only files, missing paths, folders, pipes and devices are
 * refused with a FileError whose reason TextWithReason appends. Refusal builds each expected
 * failure text, and OpenOutcome turns an open into that text or into an empty string. Further
 * tests cover reads past the end, padded and positioned reads, scratch files that leave no name
 * behind, creating over an existing file, and room reserved ahead of writes. Each test works in a
 * TempFolder of its own.
 */
#include "platform/file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "support/test_support.h"

namespace quelm::platform {
namespace {

namespace fs = std::filesystem;
using testing::MakeReadOnly;
using testing::MissingFileReason;
using testing::MissingFolderReason;
using testing::ReadWholeFile;
using testing::TempFolder;
using testing::WriteWholeFile;

// Every open mode, so the loops below try each of them and each pair of them.
constexpr OpenMode kModes[] = {OpenMode::ReadExclusive, OpenMode::ReadShared, OpenMode::ReadWriteExclusive,
                               OpenMode::CreateExclusive};

const char* ModeName(OpenMode mode) {
    switch (mode) {
        case OpenMode::ReadExclusive: return "ReadExclusive";
        case OpenMode::ReadShared: return "ReadShared";
        case OpenMode::ReadWriteExclusive: return "ReadWriteExclusive";
        case OpenMode::CreateExclusive: return "CreateExclusive";
    }
    // Reached only for a value outside the enumerators, since the switch returns for each one.
    return "?";
}

// The failure's text and its reason, as TextWithReason() puts them.
std::string Refusal(const std::string& path, OpenMode mode, const std::string& reason) {
    // Only CreateExclusive says "create"; the other three modes say "open", and the reason follows
    // a colon.
    return (mode == OpenMode::CreateExclusive ? "Cannot create file " : "Cannot open file ") + path + ": " + reason;
}

constexpr const char* kHeld = "Another program has the file open";
constexpr const char* kReadOnly = "The file is read-only";

// The failure of opening PATH in MODE with its reason; empty when the open
// succeeds.
std::string OpenOutcome(const std::string& path, OpenMode mode) {
    try {
        File file(path, mode);
        // The File closes as this returns, so the hold lasts only for the check.
        return "";
    } catch (const FileError& failure) {
        return TextWithReason(failure);
    }
}

TEST(PlatformFile, OnlyTwoSharedReadersMayHoldAFileTogether) {
    for (OpenMode first : kModes) {
        for (OpenMode second : kModes) {
            SCOPED_TRACE(std::string(ModeName(first)) + " then " + ModeName(second));
            TempFolder folder;
            const std::string path = folder / "held";
            WriteWholeFile(path, "old bytes");
            // Two ReadShared opens are the only one of the sixteen pairs that may coexist; in
            // every other pair the second is refused with kHeld.
            const bool together = first == OpenMode::ReadShared && second == OpenMode::ReadShared;
            {
                File holder(path, first);
                EXPECT_EQ(OpenOutcome(path, second), together ? "" : Refusal(path, second, kHeld));
            }
            // A refused create has not emptied the file; the hold ended with its holder.
            EXPECT_EQ(ReadWholeFile(path), first == OpenMode::CreateExclusive ? "" : "old bytes");
            // With the holder's scope ended, the same second open succeeds in every mode.
            EXPECT_EQ(OpenOutcome(path, second), "");
        }
    }
}

TEST(PlatformFile, MovingAFileMovesItsHoldAndReleasesTheOneReplaced) {
    TempFolder folder;
    WriteWholeFile(folder / "a", "a");
    WriteWholeFile(folder / "b", "b");
    File a(folder / "a", OpenMode::ReadExclusive);
    File b(folder / "b", OpenMode::ReadExclusive);
    // The move assignment ends b's own hold on "b" and takes over a's hold on "a".
    b = std::move(a);
    EXPECT_EQ(b.Path(), folder / "a");
    // The hold on "a" lives on in b although a has been moved from.
    EXPECT_EQ(OpenOutcome(folder / "a", OpenMode::ReadShared), Refusal(folder / "a", OpenMode::ReadShared, kHeld));
    EXPECT_EQ(OpenOutcome(folder / "b", OpenMode::ReadShared), "");
}

TEST(PlatformFile, ReadOnlyFileIsOnlyRead) {
    TempFolder folder;
    const std::string path = folder / "locked";
    WriteWholeFile(path, "old bytes");
    MakeReadOnly(path);
    for (OpenMode mode : kModes) {
        SCOPED_TRACE(ModeName(mode));
        // Only the two modes that write are refused with kReadOnly; the reading modes open the
        // file.
        const bool writes = mode == OpenMode::ReadWriteExclusive || mode == OpenMode::CreateExclusive;
        EXPECT_EQ(OpenOutcome(path, mode), writes ? Refusal(path, mode, kReadOnly) : "");
    }
    // The refused create did not empty the file.
    EXPECT_EQ(ReadWholeFile(path), "old bytes");
}

TEST(PlatformFile, MissingFileIsRefusedWithItsPath) {
    TempFolder folder;
    const std::string missing = folder / "missing";
    // Its folder does not exist, so the create fails with the missing-folder reason rather than
    // the missing-file one.
    const std::string inMissingFolder = folder / "no-folder/file";
    const struct {
        std::string path;
        OpenMode mode;
        std::string reason;
    } cases[] = {
        {missing, OpenMode::ReadExclusive, MissingFileReason()},
        {missing, OpenMode::ReadShared, MissingFileReason()},
        {missing, OpenMode::ReadWriteExclusive, MissingFileReason()},
        {inMissingFolder, OpenMode::CreateExclusive, MissingFolderReason()},
    };
    for (const auto& [path, mode, reason] : cases) {
        SCOPED_TRACE(ModeName(mode));
        EXPECT_EQ(OpenOutcome(path, mode), Refusal(path, mode, reason));
    }
    // None of the refused opens, the create among them, left a file behind.
    EXPECT_FALSE(fs::exists(missing));
}

TEST(PlatformFile, FoldersPipesAndDevicesAreNotFiles) {
    TempFolder folder;
    struct Case {
        std::string path;
        const char* reason;
    };
    // A folder has a reason of its own; every other thing below that is not a file is refused as
    // "It is not a file".
    std::vector<Case> cases = {{folder.Path().string(), "It is a folder"}};
#ifdef _WIN32
    cases.push_back({"NUL", "It is not a file"});
#else
    cases.push_back({"/dev/null", "It is not a file"});
    const std::string pipe = folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
    cases.push_back({pipe, "It is not a file"});
    // An open that waited for a writer on the pipe would hang the test: end it instead.
    ::alarm(20);
#endif
    for (const auto& [path, reason] : cases) {
        // Every mode is refused, create included, so CreateExclusive does not write through to a
        // device or pipe.
        for (OpenMode mode : kModes) {
            SCOPED_TRACE(path + " " + ModeName(mode));
            EXPECT_EQ(OpenOutcome(path, mode), Refusal(path, mode, reason));
        }
    }
#ifndef _WIN32
    ::alarm(0);
#endif
}

TEST(PlatformFile, ReadsStopAtTheEndAndPaddedReadsFillWithZeros) {
    TempFolder folder;
    WriteWholeFile(folder / "data", "abcdef");
    File file(folder / "data", OpenMode::ReadExclusive);
    EXPECT_EQ(file.Size(), 6);
    EXPECT_EQ(file.SizeWhenOpened(), 6);

    std::string buffer(10, 'x');
    // Read returns how many bytes it took and leaves the rest of the buffer untouched: 6 of 10
    // here, so "xxxx" stays.
    EXPECT_EQ(file.Read(buffer.data(), buffer.size()), 6u);
    EXPECT_EQ(buffer, "abcdefxxxx");
    // At the end Read returns 0 rather than throwing.
    EXPECT_EQ(file.Read(buffer.data(), buffer.size()), 0u);

    file.Seek(4);
    buffer.assign(5, 'x');
    // From position 4 only "ef" remains, and ReadPadded writes zeros over the other three bytes.
    file.ReadPadded(buffer.data(), buffer.size());
    EXPECT_EQ(buffer, std::string("ef\0\0\0", 5));

    // Seeking past the end is allowed and the padded read then gives only zeros, while a negative
    // position throws FileError.
    file.Seek(100);
    buffer.assign(3, 'x');
    file.ReadPadded(buffer.data(), buffer.size());
    EXPECT_EQ(buffer, std::string(3, '\0'));
    EXPECT_THROW(file.Seek(-1), FileError);

    buffer.assign(4, 'x');
    // From position 3 ReadAt gets "def", 3 of 4 bytes, and the fourth 'x' stays.
    EXPECT_EQ(file.ReadAt(3, buffer.data(), buffer.size()), 3u);
    EXPECT_EQ(buffer, "defx");
    EXPECT_EQ(file.ReadAt(6, buffer.data(), buffer.size()), 0u);
    // From a position of their own, whatever the current one is.
    buffer.assign(5, 'x');
    file.ReadPaddedAt(1, buffer.data(), buffer.size());
    EXPECT_EQ(buffer, "bcdef");
    // From 5 only "f" remains, so four zeros follow.
    file.ReadPaddedAt(5, buffer.data(), buffer.size());
    EXPECT_EQ(buffer, std::string("f\0\0\0\0", 5));
    file.ReadPaddedAt(100, buffer.data(), buffer.size());
    EXPECT_EQ(buffer, std::string(5, '\0'));
    // A negative position throws here as it does for Seek.
    EXPECT_THROW(file.ReadPaddedAt(-1, buffer.data(), buffer.size()), FileError);
}

TEST(PlatformFile, AScratchFileKeepsItsBytesWhileOpenAndLeavesNothingInItsFolder) {
    TempFolder folder;
    {
        // The scratch file is made in the given folder, yet on POSIX it has no name there even
        // while open.
        File scratch = File::Scratch(folder.Path().string());
        scratch.Write("kept bytes", 10);
        std::string buffer(5, 'x');
        EXPECT_EQ(scratch.ReadAt(5, buffer.data(), buffer.size()), 5u);
        EXPECT_EQ(buffer, "bytes");
#ifndef _WIN32  // Windows keeps its name until it is closed
        EXPECT_TRUE(testing::FilesIn(folder.Path()).empty());
#endif
    }
    // Once it is closed, nothing is left on any system.
    EXPECT_TRUE(testing::FilesIn(folder.Path()).empty());
    const std::string missing = folder / "missing/";
    try {
        File::Scratch(missing);
        ADD_FAILURE() << "a scratch file in a missing folder";
    } catch (const FileError& failure) {
        // what() holds only the text and the path; the reason is kept apart in Reason().
        EXPECT_EQ(std::string(failure.what()), "Cannot create file " + missing);
        EXPECT_EQ(failure.Reason(), MissingFolderReason());
    }
}

TEST(PlatformFile, CreateEmptiesAnExistingFileAndWrites) {
    TempFolder folder;
    const std::string path = folder / "made";
    WriteWholeFile(path, "a longer old content");
    {
        File file(path, OpenMode::CreateExclusive);
        // CreateExclusive truncates, so both sizes read 0 although the file held 20 bytes.
        EXPECT_EQ(file.Size(), 0);
        EXPECT_EQ(file.SizeWhenOpened(), 0);
        file.Write("new", 3);
        file.Sync();
        // After the write and Sync the size counts the 3 new bytes.
        EXPECT_EQ(file.Size(), 3);
    }
    EXPECT_EQ(ReadWholeFile(path), "new");
}

// The room set aside keeps the file's size, and what the writes did not take
// is given back when it is closed.
TEST(PlatformFile, RoomSetAsideIsGivenBackPastTheEndWhenTheFileCloses) {
    TempFolder folder;
    const std::string path = folder / "reserved";
    // 4 << 20 bytes is 4 MiB, far more than the 7 bytes written.
    constexpr std::int64_t kRoom = 4 << 20;
    {
        File file(path, OpenMode::CreateExclusive);
        file.Reserve(kRoom);
        // Reserving room does not change the reported size; only writes do.
        EXPECT_EQ(file.Size(), 0);
        file.Write("written", 7);
    }
    EXPECT_EQ(ReadWholeFile(path), "written");
#ifndef _WIN32
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // st_blocks counts 512-byte units, so the space still allocated after closing is less than the
    // room reserved.
    EXPECT_LT(status.st_blocks * 512, kRoom);
#endif
}

TEST(PlatformFile, TextWithReasonPutsTheReasonBehindAFileErrorsText) {
    // The text and the reason are joined with ": ".
    EXPECT_EQ(TextWithReason(FileError("Cannot open file x", "It is a folder")), "Cannot open file x: It is a folder");
    // A text that ends in its reason already, and failures of no reason, stay as they are.
    EXPECT_EQ(TextWithReason(FileError("Cannot write file x: Disk full", "Disk full")),
              "Cannot write file x: Disk full");
    // A FileError made without a reason, and a plain std::runtime_error, give their what() text
    // alone.
    EXPECT_EQ(TextWithReason(FileError("Cannot read the directory of x")), "Cannot read the directory of x");
    EXPECT_EQ(TextWithReason(std::runtime_error("Image error")), "Image error");
}

}  // namespace
}  // namespace quelm::platform

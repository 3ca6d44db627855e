#include "platform/file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/test_support.h"

namespace quelm::platform {
namespace {

namespace fs = std::filesystem;
using testing::MakeReadOnly;
using testing::ReadWholeFile;
using testing::TempFolder;
using testing::WriteWholeFile;

constexpr OpenMode kModes[] = {OpenMode::ReadExclusive, OpenMode::ReadShared, OpenMode::ReadWriteExclusive,
                               OpenMode::CreateExclusive};

const char* ModeName(OpenMode mode) {
    switch (mode) {
        case OpenMode::ReadExclusive: return "ReadExclusive";
        case OpenMode::ReadShared: return "ReadShared";
        case OpenMode::ReadWriteExclusive: return "ReadWriteExclusive";
        case OpenMode::CreateExclusive: return "CreateExclusive";
    }
    return "?";
}

std::string Refusal(const std::string& path, OpenMode mode) {
    return (mode == OpenMode::CreateExclusive ? "Cannot create file " : "Cannot open file ") + path;
}

// The failure text of opening PATH in MODE; empty when the open succeeds.
std::string OpenOutcome(const std::string& path, OpenMode mode) {
    try {
        File file(path, mode);
        return "";
    } catch (const FileError& failure) {
        return failure.what();
    }
}

std::vector<std::string> Names(const TempFolder& folder) {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder.Path())) names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PlatformFile, OnlyTwoSharedReadersMayHoldAFileTogether) {
    for (OpenMode first : kModes) {
        for (OpenMode second : kModes) {
            SCOPED_TRACE(std::string(ModeName(first)) + " then " + ModeName(second));
            TempFolder folder;
            const std::string path = folder / "held";
            WriteWholeFile(path, "old bytes");
            const bool together = first == OpenMode::ReadShared && second == OpenMode::ReadShared;
            {
                File holder(path, first);
                EXPECT_EQ(OpenOutcome(path, second), together ? "" : Refusal(path, second));
            }
            // A refused create has not emptied the file; the hold ended with its holder.
            EXPECT_EQ(ReadWholeFile(path), first == OpenMode::CreateExclusive ? "" : "old bytes");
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
    b = std::move(a);
    EXPECT_EQ(b.Path(), folder / "a");
    EXPECT_EQ(OpenOutcome(folder / "a", OpenMode::ReadShared), Refusal(folder / "a", OpenMode::ReadShared));
    EXPECT_EQ(OpenOutcome(folder / "b", OpenMode::ReadShared), "");
}

TEST(PlatformFile, ReadOnlyFileIsOnlyRead) {
    TempFolder folder;
    const std::string path = folder / "locked";
    WriteWholeFile(path, "old bytes");
    MakeReadOnly(path);
    for (OpenMode mode : kModes) {
        SCOPED_TRACE(ModeName(mode));
        const bool writes = mode == OpenMode::ReadWriteExclusive || mode == OpenMode::CreateExclusive;
        EXPECT_EQ(OpenOutcome(path, mode), writes ? Refusal(path, mode) : "");
    }
    EXPECT_EQ(ReadWholeFile(path), "old bytes");
}

TEST(PlatformFile, MissingFileIsRefusedWithItsPath) {
    TempFolder folder;
    const std::string missing = folder / "missing";
    const std::string inMissingFolder = folder / "no-folder/file";
    const struct {
        std::string path;
        OpenMode mode;
    } cases[] = {
        {missing, OpenMode::ReadExclusive},
        {missing, OpenMode::ReadShared},
        {missing, OpenMode::ReadWriteExclusive},
        {inMissingFolder, OpenMode::CreateExclusive},
    };
    for (const auto& [path, mode] : cases) {
        SCOPED_TRACE(ModeName(mode));
        EXPECT_EQ(OpenOutcome(path, mode), Refusal(path, mode));
    }
    EXPECT_FALSE(fs::exists(missing));
}

TEST(PlatformFile, FoldersPipesAndDevicesAreNotFiles) {
    TempFolder folder;
    const std::string pipe = folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
    // An open that waited for a writer on the pipe would hang the test: end it instead.
    ::alarm(20);
    for (const std::string& path : {folder.Path().string(), pipe, std::string("/dev/null")}) {
        for (OpenMode mode : kModes) {
            SCOPED_TRACE(path + " " + ModeName(mode));
            EXPECT_EQ(OpenOutcome(path, mode), Refusal(path, mode));
        }
    }
    ::alarm(0);
}

TEST(PlatformFile, ReadsStopAtTheEndAndPaddedReadsFillWithZeros) {
    TempFolder folder;
    WriteWholeFile(folder / "data", "abcdef");
    File file(folder / "data", OpenMode::ReadExclusive);
    EXPECT_EQ(file.Size(), 6);

    std::string buffer(10, 'x');
    EXPECT_EQ(file.Read(buffer.data(), buffer.size()), 6u);
    EXPECT_EQ(buffer, "abcdefxxxx");
    EXPECT_EQ(file.Read(buffer.data(), buffer.size()), 0u);

    file.Seek(4);
    buffer.assign(5, 'x');
    file.ReadPadded(buffer.data(), buffer.size());
    EXPECT_EQ(buffer, std::string("ef\0\0\0", 5));

    file.Seek(100);
    buffer.assign(3, 'x');
    file.ReadPadded(buffer.data(), buffer.size());
    EXPECT_EQ(buffer, std::string(3, '\0'));
    EXPECT_THROW(file.Seek(-1), FileError);
}

TEST(PlatformFile, CreateEmptiesAnExistingFileAndWrites) {
    TempFolder folder;
    const std::string path = folder / "made";
    WriteWholeFile(path, "a longer old content");
    {
        File file(path, OpenMode::CreateExclusive);
        EXPECT_EQ(file.Size(), 0);
        file.Write("new", 3);
        file.Sync();
        EXPECT_EQ(file.Size(), 3);
    }
    EXPECT_EQ(ReadWholeFile(path), "new");
}

mode_t CurrentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// A replacement over an existing file, or where no file was.
class ReplacementOverTarget : public ::testing::TestWithParam<bool> {
protected:
    ReplacementOverTarget() {
        if (Existed()) WriteWholeFile(path_, "old bytes");
    }
    bool Existed() const { return GetParam(); }

    TempFolder folder_;
    const std::string path_ = folder_ / "target";
};

TEST_P(ReplacementOverTarget, CommitPutsTheNewBytesInPlace) {
    {
        ReplacementFile replacement(path_);
        // An existing target stays held while its replacement is written.
        EXPECT_EQ(OpenOutcome(path_, OpenMode::ReadShared), Refusal(path_, OpenMode::ReadShared));
        replacement.Stream().Write("new", 3);
        EXPECT_EQ(replacement.Stream().Path(), path_);
        replacement.Commit();
    }
    EXPECT_EQ(ReadWholeFile(path_), "new");
    EXPECT_EQ(Names(folder_), std::vector<std::string>{"target"});
    // Made with the usual permissions, not the private ones of a temporary file.
    EXPECT_EQ(fs::status(path_).permissions(), static_cast<fs::perms>(0666 & ~CurrentUmask()));
}

TEST_P(ReplacementOverTarget, WithoutCommitNothingChanges) {
    {
        ReplacementFile replacement(path_);
        replacement.Stream().Write("new", 3);
    }
    EXPECT_EQ(Names(folder_), Existed() ? std::vector<std::string>{"target"} : std::vector<std::string>{});
    if (Existed()) {
        EXPECT_EQ(ReadWholeFile(path_), "old bytes");
    }
    EXPECT_EQ(OpenOutcome(path_, OpenMode::CreateExclusive), "");  // the hold has ended
}

TEST_P(ReplacementOverTarget, ReadsTheFileBeingReplacedNotTheNewOne) {
    ReplacementFile replacement(path_);
    replacement.Stream().Write("new", 3);
    char bytes[8] = {};
    const std::size_t got = replacement.ReadTarget(4, bytes, sizeof bytes);
    EXPECT_EQ(std::string(bytes, got), Existed() ? "bytes" : "");
}

INSTANTIATE_TEST_SUITE_P(ReplacementFile, ReplacementOverTarget, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "OverAnExistingFile" : "AsANewFile";
                         });

// What writing a new version of the file ends in: "" for success.
std::string ReplacementOutcome(const std::string& path) {
    try {
        ReplacementFile replacement(path);
        replacement.Stream().Write("new", 3);
        replacement.Commit();
        return "";
    } catch (const FileError& failure) {
        return failure.what();
    }
}

TEST(ReplacementFile, RefusedTargetLeavesEverythingAsItWas) {
    using Holder = std::optional<File>;
    const struct {
        const char* name;
        Holder (*prepare)(const std::string& path);
    } cases[] = {
        {"read-only",
         [](const std::string& path) -> Holder {
             MakeReadOnly(path);
             return {};
         }},
        {"held", [](const std::string& path) { return Holder(std::in_place, path, OpenMode::ReadShared); }},
        {"a folder",
         [](const std::string& path) -> Holder {
             fs::remove(path);
             fs::create_directory(path);
             return {};
         }},
    };
    for (const auto& [name, prepare] : cases) {
        SCOPED_TRACE(name);
        TempFolder folder;
        const std::string path = folder / "target";
        WriteWholeFile(path, "old bytes");
        {
            Holder holder = prepare(path);
            EXPECT_EQ(ReplacementOutcome(path), "Cannot create file " + path);
        }
        EXPECT_EQ(Names(folder), std::vector<std::string>{"target"});
        if (fs::is_regular_file(path)) {
            EXPECT_EQ(ReadWholeFile(path), "old bytes");
        }
    }
    TempFolder folder;
    const std::string inMissingFolder = folder / "no-folder/target";
    EXPECT_EQ(ReplacementOutcome(inMissingFolder), "Cannot create file " + inMissingFolder);
}

TEST(ReplacementFile, NameOfTheLongestLengthIsReplaced) {
    TempFolder folder;
    const std::string name(255, 'n');
    const std::string path = folder / name;
    WriteWholeFile(path, "old bytes");
    ReplacementFile replacement(path);
    replacement.Stream().Write("new", 3);
    replacement.Commit();
    EXPECT_EQ(ReadWholeFile(path), "new");
    EXPECT_EQ(Names(folder), std::vector<std::string>{name});
}

// Exit codes of the child that writes on a full disk.
enum FullDiskOutcome { kWriteRefused = 0, kWriteAccepted = 1, kOtherFailure = 2, kNoLimit = 3 };

// Runs in a child process, whose file size limit stands in for a full disk.
// SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the process.
int WriteOnAFullDisk(const std::string& path) {
    constexpr rlim_t kRoom = 64 * 1024;
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{kRoom, kRoom};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return kNoLimit;
    try {
        ReplacementFile replacement(path);
        const std::string bytes(4 * kRoom, 'x');
        try {
            replacement.Stream().Write(bytes.data(), bytes.size());
        } catch (const FileError& failure) {
            return std::string(failure.what()).starts_with("Cannot write file " + path + ": ") ? kWriteRefused
                                                                                               : kOtherFailure;
        }
        replacement.Commit();
        return kWriteAccepted;
    } catch (...) {
        return kOtherFailure;
    }
}

TEST(ReplacementFile, FullDiskFailsTheWriteAndKeepsTheOldFile) {
    TempFolder folder;
    const std::string path = folder / "target";
    WriteWholeFile(path, "old bytes");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(WriteOnAFullDisk(path));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kWriteRefused);
    EXPECT_EQ(ReadWholeFile(path), "old bytes");
    EXPECT_EQ(Names(folder), std::vector<std::string>{"target"});
}

}  // namespace
}  // namespace quelm::platform

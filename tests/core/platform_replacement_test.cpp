/*
 * Tests ReplacementFile, which writes a new version of a file and puts it in place only on Commit.
 * Each test makes a temporary folder and sets up a target: absent, existing, held, read-only, a
 * folder or a symbolic link. It writes "new" through the replacement's stream, then compares the
 * folder's names, the target's bytes and its permission bits with what they should be. ReadRefusal
 * and ReplacementOutcome turn the FileError that File and ReplacementFile throw into text, so
 * tables of cases can compare outcomes as strings. Tests that kill the writer or limit its file
 * size run it in a child process and check its exit code and what it left on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#ifndef _WIN32
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "support/test_support.h"
#include "platform/file.h"
#include "platform/file_internal.h"
#include "platform/process.h"

namespace quelm::platform {
namespace {

namespace fs = std::filesystem;
using testing::FilesIn;
using testing::EndedProcess;
using testing::MakeReadOnly;
using testing::MissingFileReason;
using testing::ReadWholeFile;
using testing::TempFolder;
using testing::WriteWholeFile;
using Names = std::set<std::string>;
using FinalLink = ReplacementFile::FinalLink;

#ifdef _WIN32
// The reason given when a test about permission bits is skipped on Windows.
constexpr const char* kNoPermissionBits = "Windows files have no permission bits";
#else
mode_t CurrentUmask() {
    // umask can only be read by setting it, so the mask is set to 0 and put straight back; the
    // first call returns the mask that was in force.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}
#endif

// symlink_status rather than status, so a symbolic link's own bits would be read, not those of the
// file it leads to.
fs::perms Permissions(const std::string& path) { return fs::symlink_status(path).permissions(); }

// Why reading PATH is refused; "" when it is not.
std::string ReadRefusal(const std::string& path) {
    // The File closes when it leaves scope at the return, so a successful probe holds nothing
    // afterwards.
    try {
        File file(path, OpenMode::ReadShared);
        return "";
    } catch (const FileError& failure) {
        return failure.Reason();
    }
}

// What writing "new" as a new version of PATH ends in: "" for success, else
// the failure with its reason.
std::string ReplacementOutcome(const std::string& path, FinalLink link = FinalLink::Replace) {
    // A FileError from the constructor, from Write or from Commit lands in the same catch, and the
    // text names the step that failed, as "Cannot create file" or "Cannot write file". The
    // replacement is destroyed uncommitted before the catch runs.
    try {
        ReplacementFile replacement(path, ReplacementFile::Durability::Synced, link);
        replacement.Stream().Write("new", 3);
        replacement.Commit();
        return "";
    } catch (const FileError& failure) {
        return TextWithReason(failure);
    }
}

// A replacement over an existing file, or where no file was.
class ReplacementOverTarget : public ::testing::TestWithParam<bool> {
protected:
    // The parameter is true for a target that already exists: "old bytes", 9 bytes long, is
    // written before each test, while false leaves the folder empty.
    ReplacementOverTarget() {
        if (Existed()) WriteWholeFile(path_, "old bytes");
    }
    bool Existed() const { return GetParam(); }
    // The folder as it was before the replacement.
    void ExpectUnchanged() const {
        // The folder must hold the target alone, or nothing, so any leftover temporary name fails
        // this check.
        EXPECT_EQ(FilesIn(folder_.Path()), Existed() ? Names{"target"} : Names{});
        if (Existed()) {
            EXPECT_EQ(ReadWholeFile(path_), "old bytes");
        }
    }

    TempFolder folder_;
    // Declared after folder_ because it is built from it, and members are initialised in
    // declaration order.
    const std::string path_ = folder_ / "target";
};

TEST_P(ReplacementOverTarget, CommitPutsTheNewBytesInPlace) {
    {
        ReplacementFile replacement(path_);
        // An existing target stays held while its replacement is written.
        EXPECT_EQ(ReadRefusal(path_), Existed() ? "Another program has the file open" : MissingFileReason());
        replacement.Stream().Write("new", 3);
        // The stream reports the target's path, not any name of the file being written.
        EXPECT_EQ(replacement.Stream().Path(), path_);
        replacement.Commit();
    }
    EXPECT_EQ(ReadWholeFile(path_), "new");
    EXPECT_EQ(FilesIn(folder_.Path()), Names{"target"});
#ifndef _WIN32
    // Made with the usual permissions, not the private ones of a temporary file.
    EXPECT_EQ(Permissions(path_), static_cast<fs::perms>(0666 & ~CurrentUmask()));
#endif
}

TEST_P(ReplacementOverTarget, WithoutCommitNothingChanges) {
    {
        // No Commit: the replacement is destroyed at the closing brace, which must drop the
        // written bytes and end its hold on the target.
        ReplacementFile replacement(path_);
        replacement.Stream().Write("new", 3);
    }
    ExpectUnchanged();
    EXPECT_EQ(ReadRefusal(path_), Existed() ? "" : MissingFileReason());  // the hold has ended
}

// The new file lies in no name while it is written: a process killed then
// leaves no file behind. (On Windows it has a name, which a later
// replacement removes: see StaleTemporariesOfEndedProcessesAreRemoved.)
TEST_P(ReplacementOverTarget, AKilledWriterLeavesNothingBehind) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows gives the new file a name and has no fork()";
#else
    // The child writes 1 << 20 bytes, 1 MiB, and then raises SIGKILL, which cannot be caught, so
    // no destructor runs and the return is never reached.
    const int outcome = testing::RunInChildProcess([&] {
        ReplacementFile replacement(path_);
        const std::string bytes(1 << 20, 'x');
        replacement.Stream().Write(bytes.data(), bytes.size());
        ::raise(SIGKILL);
        return 0;
    });
    // RunInChildProcess reports a death by signal as 128 plus the signal number, so a normal exit
    // fails this check.
    EXPECT_EQ(outcome, 128 + SIGKILL);
    ExpectUnchanged();
#endif
}

TEST_P(ReplacementOverTarget, ReadsTheFileBeingReplacedNotTheNewOne) {
    ReplacementFile replacement(path_);
    replacement.Stream().Write("new", 3);
    // TargetSize counts the 9 bytes of "old bytes", not the 3 just written, and is -1 when there
    // was no target.
    EXPECT_EQ(replacement.TargetSize(), Existed() ? 9 : -1);
    char bytes[8] = {};
    // Asking for 8 bytes from offset 4 of "old bytes" finds only 5, "bytes", so got is 5; with no
    // target it is 0.
    const std::size_t got = replacement.ReadTarget(4, bytes, sizeof bytes);
    EXPECT_EQ(std::string(bytes, got), Existed() ? "bytes" : "");
}

INSTANTIATE_TEST_SUITE_P(ReplacementFile, ReplacementOverTarget, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             // Names the two instantiations after the parameter's meaning instead
                             // of 0 and 1.
                             return param.param ? "OverAnExistingFile" : "AsANewFile";
                         });

TEST(ReplacementFile, RefusedTargetLeavesEverythingAsItWas) {
    using Holder = std::optional<File>;
    // Each case names itself, spoils the target in a fresh folder and gives the reason the failure
    // must end with; captureless lambdas convert to the function pointer.
    const struct {
        const char* name;
        Holder (*prepare)(const std::string& path);
        const char* reason;
    } cases[] = {
        {"read-only",
         [](const std::string& path) -> Holder {
             MakeReadOnly(path);
             return {};
         },
         "The file is read-only"},
        {"held", [](const std::string& path) { return Holder(std::in_place, path, OpenMode::ReadShared); },
         "Another program has the file open"},
        {"a folder",
         [](const std::string& path) -> Holder {
             fs::remove(path);
             fs::create_directory(path);
             return {};
         },
         "It is a folder"},
    };
    for (const auto& [name, prepare, reason] : cases) {
        SCOPED_TRACE(name);
        TempFolder folder;
        const std::string path = folder / "target";
        WriteWholeFile(path, "old bytes");
        {
            // For the held case the File stays open until the closing brace, so the target is held
            // during the replacement and released before the folder is inspected.
            Holder holder = prepare(path);
            EXPECT_EQ(ReplacementOutcome(path), "Cannot create file " + path + ": " + reason);
        }
        EXPECT_EQ(FilesIn(folder.Path()), Names{"target"});
        // The folder case leaves a directory, which cannot be read as a file, so only a regular
        // file's bytes are compared.
        if (fs::is_regular_file(path)) {
            EXPECT_EQ(ReadWholeFile(path), "old bytes");
        }
    }
    TempFolder folder;
    // The folder "no-folder" does not exist, so creating the file fails with the same reason as a
    // missing file.
    const std::string inMissingFolder = folder / "no-folder/target";
    EXPECT_EQ(ReplacementOutcome(inMissingFolder),
              "Cannot create file " + inMissingFolder + ": " + MissingFileReason());
}

// A place thought free is not looked at before the commit, which finds what
// stands there by then and replaces it by the same rules as any other.
TEST(ReplacementFile, APlaceThoughtFreeThatIsTakenIsReplacedByTheSameRules) {
    using Holder = std::optional<File>;
    const struct {
        const char* name;
        Holder (*prepare)(const std::string& path);
        const char* failure;  // "" for a replacement
    } cases[] = {
        {"nothing", [](const std::string&) -> Holder { return {}; }, ""},
        {"a file, its permission bits kept",
         [](const std::string& path) -> Holder {
             WriteWholeFile(path, "old bytes");
#ifndef _WIN32
             fs::permissions(path, fs::perms(0640));
#endif
             return {};
         },
         ""},
        {"a read-only file",
         [](const std::string& path) -> Holder {
             WriteWholeFile(path, "old bytes");
             MakeReadOnly(path);
             return {};
         },
         "The file is read-only"},
        {"a held file",
         [](const std::string& path) {
             WriteWholeFile(path, "old bytes");
             return Holder(std::in_place, path, OpenMode::ReadShared);
         },
         "Another program has the file open"},
#ifndef _WIN32
        {"a link, which is replaced",
         [](const std::string& path) -> Holder {
             fs::create_symlink("elsewhere", path);
             return {};
         },
         ""},
#endif
    };
    for (const auto& [name, prepare, failure] : cases) {
        SCOPED_TRACE(name);
        TempFolder place;
        const Folder folder(place.Path().string());
        const std::string path = place / "target";
        std::string outcome;
        try {
            // Built from a Folder and a name in it rather than a path, and without syncing; the
            // place is spoiled only after construction and the write.
            ReplacementFile replacement(folder, "target", ReplacementFile::Durability::Unsynced,
                                        ReplacementFile::Place::LikelyFree);
            replacement.Stream().Write("new", 3);
            // The holder lives to the end of the try block, so a held file stays held through
            // Commit.
            const Holder holder = prepare(path);
            replacement.Commit();
        } catch (const FileError& refusal) {
            outcome = refusal.Reason();
        }
        EXPECT_EQ(outcome, failure);
        EXPECT_EQ(FilesIn(place.Path()), Names{"target"});
        // *failure is true for a non-empty reason: a refused commit leaves the old bytes, and an
        // accepted one leaves "new" in place of nothing, a file or a link.
        EXPECT_EQ(ReadWholeFile(path), *failure ? "old bytes" : "new");
#ifndef _WIN32
        // Only the case whose name ends in "kept" set 0640; the committed file must take those
        // bits instead of the usual ones.
        if (std::string(name).ends_with("kept")) {
            EXPECT_EQ(Permissions(path), fs::perms(0640));
        }
#endif
    }
}

TEST(ReplacementFile, NameOfTheLongestLengthIsReplaced) {
    TempFolder folder;
    // 255 bytes is the longest file name that common file systems allow; the replacement must
    // still succeed at that length and leave no other name behind.
    const std::string name(255, 'n');
    const std::string path = folder / name;
    WriteWholeFile(path, "old bytes");
    EXPECT_EQ(ReplacementOutcome(path), "");
    EXPECT_EQ(ReadWholeFile(path), "new");
    EXPECT_EQ(FilesIn(folder.Path()), Names{name});
}

TEST(ReplacementFile, TheNewFileKeepsThePermissionBitsOfTheOld) {
#ifdef _WIN32
    GTEST_SKIP() << kNoPermissionBits;
#endif
    // Three modes, one with execute bits, and none equal to 0644, which 0666 gives under the
    // common umask 022, so copied bits are told apart from fresh defaults.
    for (const auto mode : {fs::perms(0600), fs::perms(0640), fs::perms(0751)}) {
        // The trace shows the mode in decimal: 0640 prints as 416.
        SCOPED_TRACE(static_cast<int>(mode));
        TempFolder folder;
        const std::string path = folder / "target";
        WriteWholeFile(path, "old bytes");
        fs::permissions(path, mode);
        EXPECT_EQ(ReplacementOutcome(path), "");
        EXPECT_EQ(ReadWholeFile(path), "new");
        EXPECT_EQ(Permissions(path), mode);
    }
}

// A folder with the file "real" and links to it: "link" to "real", "chain"
// to "link", "dangling" to the missing "gone", "loop" to itself.
class LinkedTarget : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef _WIN32
        GTEST_SKIP() << "symbolic links are made on POSIX only";
#endif
        // real gets 0640 so the write-through tests can check that its bits survive.
        WriteWholeFile(folder_ / "real", "old bytes");
        fs::permissions(folder_ / "real", fs::perms(0640));
        fs::create_symlink("real", folder_ / "link");
        fs::create_symlink(folder_ / "link", folder_ / "chain");  // a link by its full path
        fs::create_symlink("gone", folder_ / "dangling");
        // A link naming itself, so resolving it fails with ELOOP.
        fs::create_symlink("loop", folder_ / "loop");
    }
    bool IsLink(const char* name) const { return fs::is_symlink(fs::symlink_status(folder_ / name)); }

    TempFolder folder_;
    const Names names_{"real", "link", "chain", "dangling", "loop"};
};

TEST_F(LinkedTarget, WritingThroughALinkReplacesTheFileItLeadsTo) {
    for (const char* name : {"link", "chain"}) {
        SCOPED_TRACE(name);
        // WriteThrough follows the links, one for link and two for chain, and replaces real; the
        // link stays a link and no name is added.
        EXPECT_EQ(ReplacementOutcome(folder_ / name, FinalLink::WriteThrough), "");
        EXPECT_TRUE(IsLink(name));
        EXPECT_EQ(ReadWholeFile(folder_ / "real"), "new");
        EXPECT_EQ(Permissions(folder_ / "real"), fs::perms(0640));
        EXPECT_EQ(FilesIn(folder_.Path()), names_);
        // Puts real back so the next name starts from the old bytes.
        WriteWholeFile(folder_ / "real", "old bytes");
    }
    // A link that leads nowhere yet: the file is made where it leads.
    EXPECT_EQ(ReplacementOutcome(folder_ / "dangling", FinalLink::WriteThrough), "");
    EXPECT_TRUE(IsLink("dangling"));
    EXPECT_EQ(ReadWholeFile(folder_ / "gone"), "new");
    const std::string loop = folder_ / "loop";
#ifndef _WIN32
    // Guarded because <cerrno> and <cstring>, which give ELOOP and strerror, are included only off
    // Windows; the fixture has already skipped the test there.
    EXPECT_EQ(ReplacementOutcome(loop, FinalLink::WriteThrough),
              "Cannot create file " + loop + ": " + std::strerror(ELOOP));
#endif
}

TEST_F(LinkedTarget, ReplacingALinkLeavesTheFileItLeadsTo) {
    for (const char* name : {"link", "dangling"}) {
        SCOPED_TRACE(name);
        // The default FinalLink::Replace puts a regular file in place of the link's own name.
        EXPECT_EQ(ReplacementOutcome(folder_ / name), "");
        EXPECT_FALSE(IsLink(name));
        EXPECT_EQ(ReadWholeFile(folder_ / name), "new");
    }
    // real keeps its old bytes and "gone" is never made, so the names stay those the fixture made.
    EXPECT_EQ(ReadWholeFile(folder_ / "real"), "old bytes");
    EXPECT_EQ(FilesIn(folder_.Path()), names_);
}

TEST(ReplacementFile, StaleTemporariesOfEndedProcessesAreRemoved) {
    TempFolder folder;
    const std::string ended = std::to_string(EndedProcess());
    const std::string running = std::to_string(internal::CurrentProcess());
    // Only this name counts as stale: it has the exact form ~quelm-<process>-<n>.tmp, is built
    // from EndedProcess's number and is not held. A wrong suffix, a process part that is not a
    // number, or no process part at all all keep a file.
    const std::string stale = "~quelm-" + ended + "-0.tmp";
    Names kept = {"~quelm-" + ended + "-1.tmp",    // held by a running process
                  "~quelm-" + running + "-2.tmp",  // made by a running process
                  "~quelm-" + ended + "-4.tmpx", "~quelm-x-5.tmp", "~quelm0123456789abcdef.tmp", "target"};
    for (const std::string& name : kept) WriteWholeFile(folder / name, "x");
    WriteWholeFile(folder / stale, "x");
#ifndef _WIN32
    // On POSIX a link in the stale form that leads to the stale file is kept, even though removing
    // the stale file leaves the link dangling.
    const std::string link = "~quelm-" + ended + "-3.tmp";
    fs::create_symlink(folder / stale, folder / link);
    kept.insert(link);
#endif
    // Holding the -1 file open keeps it, even though its name carries the ended process's number.
    File holder(folder / ("~quelm-" + ended + "-1.tmp"), OpenMode::ReadShared);

    EXPECT_EQ(ReplacementOutcome(folder / "target"), "");
    EXPECT_EQ(FilesIn(folder.Path()), kept);
}

// A file size limit stands in for a full disk. With the signal of the limit
// ignored, as the programs do, a write past it fails with EFBIG and the
// process goes on.
TEST(ReplacementFile, FullDiskFailsTheWriteAndKeepsTheOldFile) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no file size limit to stand in for a full disk";
#else
    TempFolder folder;
    const std::string path = folder / "target";
    WriteWholeFile(path, "old bytes");
    // The child can only hand back an int, so its three possible ends are coded.
    constexpr int kExpectedFailure = 0, kOtherOutcome = 1, kNoLimit = 2;
    const int outcome = testing::RunInChildProcess([&] {
        // 64 KiB of room; the write below asks for four times that, 256 KiB, so it must pass the
        // limit.
        constexpr rlim_t kRoom = 64 * 1024;
        // Without this, SIGXFSZ would end the child at the limit instead of the write failing with
        // EFBIG.
        IgnoreFileSizeSignal();
        const rlimit limit{kRoom, kRoom};
        // If the limit cannot be set, nothing stands in for a full disk, and kNoLimit fails the
        // expectation with its own value.
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return kNoLimit;
        try {
            ReplacementFile replacement(path);
            const std::string bytes(4 * kRoom, 'x');
            replacement.Stream().Write(bytes.data(), bytes.size());
            replacement.Commit();
        } catch (const FileError& failure) {
            const std::string expected = "Cannot write file " + path + ": " + std::strerror(EFBIG);
            return TextWithReason(failure) == expected ? kExpectedFailure : kOtherOutcome;
        }
        // Reached only when the oversize write and the commit both succeed.
        return kOtherOutcome;
    });
    EXPECT_EQ(outcome, kExpectedFailure);
    // The parent checks what the failed child left: the old bytes and no leftover temporary.
    EXPECT_EQ(ReadWholeFile(path), "old bytes");
    EXPECT_EQ(FilesIn(folder.Path()), Names{"target"});
#endif
}

}  // namespace
}  // namespace quelm::platform

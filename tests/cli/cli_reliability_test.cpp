// What an unpack or a repack must never do, whatever stands in its folder and
// however it ends: write outside the folder, or lose what an earlier run wrote.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <thread>

#ifndef _WIN32
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;
#endif

#include "platform/file.h"
#include "support/archive_fixtures.h"
#include "support/cli_runner.h"
#include "support/image_fixtures.h"
#include "support/test_support.h"

namespace quelm::testing {
namespace {

namespace fs = std::filesystem;

// What the tests below need of POSIX, with the reason each is skipped on Windows.
#ifdef _WIN32
#define QUELM_SKIP_ON_WINDOWS(reason) GTEST_SKIP() << (reason)
#else
#define QUELM_SKIP_ON_WINDOWS(reason)
#endif
constexpr const char* kNoLinks = "symbolic links are made on POSIX only";
constexpr const char* kNoSizeLimit = "Windows has no file size limit to stand in for a full disk";

// Every file below the folder with its bytes; links by where they lead.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(item.path(), folder).string();
        if (item.is_symlink()) files[name] = "-> " + fs::read_symlink(item.path()).string();
        else if (item.is_regular_file()) files[name] = ReadWholeFile(item.path());
    }
    return files;
}

std::string Block(char shade, std::uint16_t side = 2) {
    return ImageBlock({1, 2, 3, 4}, side, side, std::string(2u * side * side, shade));
}

// A named temporary file of a replacement: a kill in the instant between
// naming a new file and renaming it over the old one leaves one behind.
bool IsTemporaryName(const std::string& name) { return name.starts_with("~quelm-") && name.ends_with(".tmp"); }

// Each file of the folder as one of the two unpacks wrote it, whole, and no
// file that neither wrote; a temporary file only where the kill allowed one.
void ExpectEachFileOldOrNew(const fs::path& folder, const std::map<std::string, std::string>& before,
                            const std::map<std::string, std::string>& after, int temporariesAllowed = 0) {
    int temporaries = 0;
    for (const auto& [name, bytes] : Snapshot(folder)) {
        SCOPED_TRACE(name);
        if (IsTemporaryName(name) && ++temporaries <= temporariesAllowed) continue;
        ASSERT_TRUE(before.contains(name)) << "no other file is left";
        EXPECT_TRUE(bytes == before.at(name) || bytes == after.at(name));
    }
    EXPECT_EQ(Snapshot(folder).size(), before.size() + static_cast<std::size_t>(temporaries));
}

// A file system mounted on a folder for one test, unmounted when it ends.
class Mount {
public:
    // Runs the shell commands that mount it on FOLDER ($1 in them) and
    // detach it ($1 again); false where they fail, as where this machine
    // allows no mount.
    Mount(const fs::path& folder, const std::string& mount, std::string unmount)
        : folder_(folder), unmount_(std::move(unmount)) {
        fs::create_directories(folder);
        mounted_ = Shell(mount) == 0;
    }
    ~Mount() {
        if (mounted_) Shell(unmount_);
    }
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;
    bool Mounted() const { return mounted_; }

private:
    int Shell(const std::string& commands) const {
        return std::system(("sh -c '" + commands + "' mount " + folder_.string() + " >/dev/null 2>&1").c_str());
    }

    fs::path folder_;
    std::string unmount_;
    bool mounted_ = false;
};

class CliReliability : public ::testing::Test {
protected:
    CliReliability() {
        fs::create_directories(out_);
        fs::create_directories(outside_);
        WriteWholeFile(outside_ / "precious", "not to be touched");
    }
    CliResult Unpack(const std::vector<std::pair<std::string, std::string>>& entries,
                     const std::string& shellSetup = {}) {
        WriteWholeFile(archive_, PackedArchive(entries));
        return RunCli({"-q", "unpack", archive_, out_.string()}, shellSetup);
    }
#ifndef _WIN32
    // Starts an unpack of the archive into the folder and kills it after that long.
    void KillUnpackAfter(int delayMs) {
        const std::string cli = QUELM_CLI_PATH, out = out_.string();
        const char* argv[] = {cli.c_str(), "-q", "unpack", archive_.c_str(), out.c_str(), nullptr};
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, cli.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
#endif
    // What an unpack of the archive writes when nothing stops it.
    std::map<std::string, std::string> ReferenceUnpack() {
        const fs::path reference = folder_.Path() / "reference";
        EXPECT_EQ(RunCli({"-q", "unpack", archive_, reference.string()}).exitCode, 0);
        auto files = Snapshot(reference);
        fs::remove_all(reference);
        return files;
    }

    TempFolder folder_;
    const std::string archive_ = folder_ / "Tanks.azp";
    const fs::path out_ = folder_.Path() / "out";
    const fs::path outside_ = folder_.Path() / "outside";
};

TEST_F(CliReliability, AnUnpackReplacesLinksInItsFolderAndNeverWritesThroughThem) {
    QUELM_SKIP_ON_WINDOWS(kNoLinks);
    const struct {
        const char* what;
        std::string link;    // planted in the folder
        std::string target;  // where it leads, outside
    } cases[] = {
        {"a link named like an entry", "hull", "precious"},
        {"a link named like a picture", "hull.tga", "precious"},
        {"a link named like the manifest", "Tanks.txt", "precious"},
        {"a dangling link", "hull", "not_yet_there"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(out_);
        fs::create_directories(out_);
        fs::create_symlink(outside_ / c.target, out_ / c.link);
        const auto before = Snapshot(outside_);

        CliResult result = Unpack({{"hull", Block('\x11')}, {"turret", Block('\x22')}});

        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(Snapshot(outside_), before);
        EXPECT_FALSE(fs::is_symlink(out_ / c.link));
        EXPECT_EQ(ReadWholeFile(out_ / "hull"), Block('\x11'));
    }
}

TEST_F(CliReliability, AnEntryWhoseFolderPartCrossesALinkIsRefused) {
    QUELM_SKIP_ON_WINDOWS(kNoLinks);
    fs::create_directory_symlink(outside_, out_ / "sub");
    const auto before = Snapshot(outside_);

    CliResult result = Unpack({{"hull", Block('\x11')}, {"sub/evil", Block('\x22')}});

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(WithoutNotes(result.err).starts_with("Error saving image block sub/evil: ")) << result.err;
    EXPECT_NE(result.err.find("link"), std::string::npos) << result.err;
    EXPECT_EQ(Snapshot(outside_), before);
    EXPECT_EQ(ReadWholeFile(out_ / "hull"), Block('\x11'));
}

TEST_F(CliReliability, AFileSizeLimitFailsWithAMessageAndLeavesTheEarlierUnpackWhole) {
    QUELM_SKIP_ON_WINDOWS(kNoSizeLimit);
    // Sprites of long names: 200 small entry files, a manifest of about 26 KB.
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < 200; ++i) entries.emplace_back(std::string(120, 'n') + std::to_string(i) + "_spr", "data");
    ASSERT_EQ(Unpack(entries).exitCode, 0);
    const auto earlier = Snapshot(out_);
    for (auto& entry : entries) entry.second = "DATA";

    // 16 KiB (32 blocks of 512 bytes): every entry file fits, the manifest does not.
    CliResult result = Unpack(entries, "ulimit -f 32; ");

    EXPECT_EQ(result.exitCode, 1) << "not killed by the signal";
    EXPECT_NE(result.err.find("File too large"), std::string::npos) << result.err;
    ExpectEachFileOldOrNew(out_, earlier, ReferenceUnpack());
    EXPECT_EQ(ReadWholeFile(out_ / "Tanks.txt"), earlier.at("Tanks.txt")) << "never cut";
}

TEST_F(CliReliability, ARepackUnderAFileSizeLimitFailsAndWritesNoArchive) {
    QUELM_SKIP_ON_WINDOWS(kNoSizeLimit);
    ASSERT_EQ(Unpack({{"hull", Block('\x11', 64)}, {"turret", Block('\x22', 64)}}).exitCode, 0);
    WriteWholeFile(folder_ / "New.azp", "earlier archive");

    CliResult result = RunCli({"-q", "repack", (out_ / "Tanks.txt").string(), folder_ / "New.azp"}, "ulimit -f 16; ");  // 8 KiB

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("File too large"), std::string::npos) << result.err;
    EXPECT_EQ(ReadWholeFile(folder_ / "New.azp"), "earlier archive");
    EXPECT_EQ(FilesIn(folder_.Path()), (std::set<std::string>{"New.azp", "Tanks.azp", "out", "outside"}));
}

// Killed at any moment, an unpack over an earlier one leaves each file as the
// earlier or the new unpack wrote it, whole, and at most the temporary files
// of the replacements in hand, which the next unpack there removes.
TEST_F(CliReliability, AKilledUnpackLeavesEveryFileWholeOldOrNew) {
#ifdef _WIN32
    GTEST_SKIP() << "a killed unpack leaves its temporary file on Windows until the next one in the folder";
#else
    std::vector<std::pair<std::string, std::string>> earlier, later;
    for (int i = 0; i < 200; ++i) {
        earlier.emplace_back("hull" + std::to_string(i), Block('\x11', 160));
        later.emplace_back("hull" + std::to_string(i), Block('\x22', 160));
    }
    ASSERT_EQ(Unpack(earlier).exitCode, 0);
    const auto before = Snapshot(out_);
    WriteWholeFile(archive_, PackedArchive(later));
    const auto after = ReferenceUnpack();

    for (int delayMs : {5, 20, 60}) {
        SCOPED_TRACE(delayMs);
        KillUnpackAfter(delayMs);
        // Each kill may leave the temporary file of the replacement in hand.
        ExpectEachFileOldOrNew(out_, before, after, 3);
    }
    // The next whole unpack removes what the killed ones left.
    ASSERT_EQ(RunCli({"-q", "unpack", archive_, out_.string()}).exitCode, 0);
    EXPECT_EQ(Snapshot(out_), after);
#endif
}

// Where no file stood, a file has its name only once it is whole: killed at
// any moment, an unpack into a new folder leaves whole files or none.
TEST_F(CliReliability, AKilledUnpackIntoANewFolderLeavesOnlyWholeFiles) {
#ifdef _WIN32
    GTEST_SKIP() << "a killed unpack leaves its temporary file on Windows until the next one in the folder";
#else
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < 40; ++i) entries.emplace_back("hull" + std::to_string(i), Block('\x22', 512));
    WriteWholeFile(archive_, PackedArchive(entries));
    const auto after = ReferenceUnpack();
    for (int delayMs : {2, 5, 10, 15, 20, 30, 45, 60}) {
        SCOPED_TRACE(delayMs);
        fs::remove_all(out_);
        fs::create_directories(out_);
        KillUnpackAfter(delayMs);
        for (const auto& [name, bytes] : Snapshot(out_)) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(after.contains(name)) << "no other file is left";
            EXPECT_TRUE(bytes == after.at(name)) << "cut short";
        }
    }
#endif
}

// Another program replaces entry files with ones of other sizes while
// repacks run: each repack writes an archive that holds what its directory
// says, or fails and keeps the earlier archive.
TEST_F(CliReliability, ARepackBesideAProgramReplacingItsEntryFilesNeverWritesADamagedArchive) {
#ifdef _WIN32
    GTEST_SKIP() << "the second program is a POSIX shell";
#else
    constexpr int kEntries = 300;
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < kEntries; ++i) entries.emplace_back("e" + std::to_string(i) + "_spr", std::string(4000, 'x'));
    ASSERT_EQ(Unpack(entries).exitCode, 0);
    const std::string going = outside_ / "going", output = folder_ / "New.azp";
    WriteWholeFile(going, "");
    const std::string loop = "i=0; while [ -e \"$1/going\" ]; do i=$(( (i + 7) % " + std::to_string(kEntries) +
                             " )); head -c $(( 3000 + i )) /dev/zero > \"$1/t\"; mv \"$1/t\" \"$2/e${i}_spr\"; done";
    const std::string outside = outside_.string(), out = out_.string();
    const char* argv[] = {"/bin/sh", "-c", loop.c_str(), "replacer", outside.c_str(), out.c_str(), nullptr};
    pid_t replacer = 0;
    ASSERT_EQ(posix_spawn(&replacer, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);

    for (int run = 0; run < 10; ++run) {
        SCOPED_TRACE(run);
        WriteWholeFile(output, "earlier archive");
        const CliResult repack = RunCli({"-q", "repack", out_ / "Tanks.txt", output});
        if (repack.exitCode == 0) {
            const CliResult check = RunCli({"check", output});
            EXPECT_EQ(check.exitCode, 0) << check.out;
        } else {
            EXPECT_NE(repack.err.find("changed size after the layout: repack again"), std::string::npos) << repack.err;
            EXPECT_EQ(ReadWholeFile(output), "earlier archive");
        }
    }
    fs::remove(going);
    ::waitpid(replacer, nullptr, 0);
#endif
}

TEST_F(CliReliability, ARepackKeepsTheOutputsPermissionBitsAndWritesThroughALinkedOutput) {
    QUELM_SKIP_ON_WINDOWS("Windows files have no permission bits, and symbolic links are made on POSIX only");
    ASSERT_EQ(Unpack({{"hull", Block('\x11')}, {"turret", Block('\x22')}}).exitCode, 0);
    const std::string manifest = (out_ / "Tanks.txt").string();

    WriteWholeFile(folder_ / "Private.azp", "earlier");
    fs::permissions(folder_ / "Private.azp", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(RunCli({"-q", "repack", manifest, folder_ / "Private.azp"}).exitCode, 0);
    EXPECT_EQ(ReadWholeFile(folder_ / "Private.azp"), ReadWholeFile(archive_));
    EXPECT_EQ(fs::status(folder_ / "Private.azp").permissions(), fs::perms::owner_read | fs::perms::owner_write);

    WriteWholeFile(outside_ / "Real.azp", "earlier");
    fs::create_symlink(outside_ / "Real.azp", folder_ / "Linked.azp");
    ASSERT_EQ(RunCli({"-q", "repack", manifest, folder_ / "Linked.azp"}).exitCode, 0);
    EXPECT_TRUE(fs::is_symlink(folder_ / "Linked.azp"));
    EXPECT_EQ(ReadWholeFile(outside_ / "Real.azp"), ReadWholeFile(archive_));
}

// A disk that fills up during an unpack over an earlier one: the entries that
// did not fit keep lines that the repack and check refuse, so that the folder
// is never taken for a whole unpack of either archive.
TEST_F(CliReliability, AfterAnUnpackThatFilledTheDiskTheRepackRefusesTheEntriesNotUnpacked) {
    QUELM_SKIP_ON_WINDOWS(kNoSizeLimit);
    const fs::path disk = folder_.Path() / "disk";
    const Mount mount(disk, "mount -t tmpfs -o size=256k quelm-test \"$1\"", "umount \"$1\"");
    if (!mount.Mounted()) GTEST_SKIP() << "this machine allows no tmpfs mount";
    std::vector<std::pair<std::string, std::string>> earlier, later;
    for (int i = 0; i < 12; ++i) {
        earlier.emplace_back("hull" + std::to_string(i), Block('\x11', 4));
        later.emplace_back("hull" + std::to_string(i), Block('\x22', 64));
    }
    WriteWholeFile(archive_, PackedArchive(earlier));
    ASSERT_EQ(RunCli({"-q", "unpack", archive_, disk.string()}).exitCode, 0);
    WriteWholeFile(archive_, PackedArchive(later));

    const CliResult unpack = RunCli({"-q", "unpack", archive_, disk.string()});
    const CliResult check = RunCli({"check", (disk / "Tanks.txt").string()});
    const CliResult repack = RunCli({"-v", "repack", (disk / "Tanks.txt").string(), folder_ / "New.azp"});

    EXPECT_EQ(unpack.exitCode, 1);
    EXPECT_NE(unpack.err.find("No space left on device"), std::string::npos) << unpack.err;
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_NE(check.out.find("the unpack could not write this entry"), std::string::npos) << check.out;
    EXPECT_EQ(repack.exitCode, 1);
    EXPECT_NE(repack.err.find(" was not unpacked: unpack again"), std::string::npos) << repack.err;
    EXPECT_FALSE(fs::exists(folder_ / "New.azp"));
}

// Two unpacks of different archives into one new folder at the same time:
// one waits for nothing and is refused, or they follow each other; never do
// the manifest and the entry files mix the two.
TEST_F(CliReliability, TwoUnpacksIntoOneFolderNeverMix) {
#ifdef _WIN32
    GTEST_SKIP() << "the second unpack is started by posix_spawn";
#else
    const std::string first = folder_ / "First.azp", second = folder_ / "Second.azp";
    std::vector<std::pair<std::string, std::string>> firstEntries, secondEntries;
    for (int i = 0; i < 60; ++i) {
        firstEntries.emplace_back("e" + std::to_string(i) + "_spr", std::string(20000, 'a'));
        secondEntries.emplace_back("e" + std::to_string(i) + "_spr", std::string(20000, 'b'));
    }
    WriteWholeFile(first, PackedArchive(firstEntries));
    WriteWholeFile(second, PackedArchive(secondEntries));
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE(run);
        fs::remove_all(out_);
        fs::create_directories(out_);
        const std::string cli = QUELM_CLI_PATH, out = out_.string();
        const char* argv[] = {cli.c_str(), "-q", "unpack", second.c_str(), out.c_str(), nullptr};
        pid_t other = 0;
        ASSERT_EQ(posix_spawn(&other, cli.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ), 0);
        const CliResult mine = RunCli({"-q", "unpack", first, out});
        int status = 0;
        ::waitpid(other, &status, 0);

        if (mine.exitCode != 0) {
            EXPECT_NE(mine.err.find("The folder " + out + "/ is in use by another unpack or repack"),
                      std::string::npos)
                << mine.err;
        }
        // Whichever wrote last wrote every file; a refused one wrote none.
        const bool firstLast = fs::exists(out_ / "First.txt") &&
                               (!fs::exists(out_ / "Second.txt") ||
                                fs::last_write_time(out_ / "First.txt") > fs::last_write_time(out_ / "Second.txt"));
        const char shade = firstLast ? 'a' : 'b';
        for (int i = 0; i < 60; ++i)
            EXPECT_EQ(ReadWholeFile(out_ / ("e" + std::to_string(i) + "_spr")), std::string(20000, shade)) << i;
        EXPECT_TRUE(mine.exitCode == 0 || WEXITSTATUS(status) == 0) << "one of them unpacks";
    }
#endif
}

TEST_F(CliReliability, AFolderInUseRefusesAnUnpackAndAWriterInItRefusesARepack) {
    ASSERT_EQ(Unpack({{"hull", Block('\x11')}, {"turret", Block('\x22')}}).exitCode, 0);
    const std::string manifest = (out_ / "Tanks.txt").string(), output = folder_ / "New.azp";
    const platform::Folder folder(out_.string());
    {
        const platform::FolderLock unpacking(folder, platform::FolderLock::Use::Writing);
        const CliResult unpack = Unpack({{"hull", Block('\x33')}, {"turret", Block('\x44')}});
        EXPECT_EQ(unpack.exitCode, 1);
        EXPECT_TRUE(unpack.err.starts_with("The folder ")) << unpack.err;
        EXPECT_TRUE(unpack.err.ends_with(" is in use by another unpack or repack\n")) << unpack.err;
        const CliResult repack = RunCli({"-q", "repack", manifest, output});
        EXPECT_EQ(repack.exitCode, 1);
        EXPECT_TRUE(repack.err.starts_with("The folder ")) << repack.err;
        EXPECT_TRUE(repack.err.ends_with(" is in use by an unpack\n")) << repack.err;
        EXPECT_EQ(ReadWholeFile(out_ / "hull"), Block('\x11'));
    }
    {
        const platform::FolderLock repacking(folder, platform::FolderLock::Use::Reading);
        EXPECT_EQ(RunCli({"-q", "repack", manifest, output}).exitCode, 0) << "repacks share the folder";
        EXPECT_EQ(Unpack({{"hull", Block('\x33')}, {"turret", Block('\x44')}}).exitCode, 1);
    }
    EXPECT_EQ(Unpack({{"hull", Block('\x33')}, {"turret", Block('\x44')}}).exitCode, 0) << "released";
}

// On an exFAT image that is made and mounted through FUSE for each test,
// and detached after it; skipped where this machine cannot.
class CliReliabilityOnExfat : public CliReliability {
protected:
    void SetUp() override {
        QUELM_SKIP_ON_WINDOWS("the exFAT image is made and mounted by Linux tools");
        const std::string image = disk_.string() + ".img";
        mount_ = std::make_unique<Mount>(disk_,
                                         "truncate -s 8M " + image + " && mkfs.exfat " + image +
                                             " && loop=$(losetup -f --show " + image + ") && echo $loop > " + image +
                                             ".loop && mount.exfat-fuse $loop \"$1\"",
                                         "umount \"$1\"; losetup -d $(cat " + image + ".loop)");
        if (!mount_->Mounted())
            GTEST_SKIP() << "this machine cannot mount an exFAT image (needs exfatprogs, exfat-fuse and loop devices)";
    }

    const fs::path disk_ = folder_.Path() / "exfat";
    std::unique_ptr<Mount> mount_;
};

// exFAT through FUSE gives each spelling of a name a file number of its own;
// the unpack still finds that HULL and hull would be one file.
TEST_F(CliReliabilityOnExfat, NamesThatDifferOnlyInCaseAreOneFile) {
    WriteWholeFile(archive_, PackedArchive({{"HULL", Block('\x11')}, {"hull", Block('\x22')}}));

    const CliResult unpack = RunCli({"unpack", archive_, disk_.string()});
    const CliResult repack = RunCli({"-v", "repack", (disk_ / "Tanks.txt").string(), folder_ / "New.azp"});

    EXPECT_EQ(unpack.exitCode, 1);
    EXPECT_NE(unpack.err.find("Error saving image block hull"), std::string::npos) << unpack.err;
    EXPECT_EQ(ReadWholeFile(disk_ / "HULL"), Block('\x11'));
    EXPECT_EQ(repack.exitCode, 1);
    EXPECT_NE(repack.err.find("hull was not unpacked: unpack again"), std::string::npos) << repack.err;
}

// A file that holds an entry's bytes under another spelling is not left
// alone: replaced as before, it takes the entry's spelling.
TEST_F(CliReliabilityOnExfat, AFileSpelledInAnotherCaseTakesTheEntrysSpelling) {
    WriteWholeFile(archive_, PackedArchive({{"hull", Block('\x11')}, {"turret", Block('\x22')}}));
    ASSERT_EQ(RunCli({"-q", "unpack", archive_, disk_.string()}).exitCode, 0);
    fs::rename(disk_ / "hull", disk_ / "HULL");
    fs::rename(disk_ / "hull.tga", disk_ / "Hull.TGA");

    const CliResult unpack = RunCli({"-q", "unpack", archive_, disk_.string()});

    EXPECT_EQ(unpack.exitCode, 0);
    EXPECT_EQ(unpack.err, "");
    EXPECT_EQ(FilesIn(disk_), (std::set<std::string>{"Tanks.txt", "hull", "hull.tga", "turret", "turret.tga"}));
    EXPECT_EQ(ReadWholeFile(disk_ / "hull"), Block('\x11'));
}

}  // namespace
}  // namespace quelm::testing

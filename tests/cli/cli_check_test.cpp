/*
 * Runs the command-line check on archives and manifests written into a temporary folder, and
 * compares its exact output and exit code. The exit code is 0 when nothing or only a note is
 * found, 1 when any finding is wrong or the file cannot be read, and 2 on a usage error. On Linux,
 * a tmpfs is mounted on a folder and then remounted read-only. This shows findings about files
 * whose mode bits alone would let the repack write them.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#ifdef __linux__
#include <sys/mount.h>
#endif

#include "support/archive_fixtures.h"
#include "support/cli_runner.h"
#include "support/image_fixtures.h"
#include "support/test_support.h"

namespace quelm::testing {
namespace {

TEST(CliCheck, PrintsOneFindingALineAndExitsOneOnlyWhenSomethingIsWrong) {
    TempFolder folder;
    // A 1 x 1 block, used both as a packed entry and as the entry file hull beside the manifests.
    const std::string block = ImageBlock({}, 1, 1, "pp");
    WriteWholeFile(folder / "Sound.azp", PackedArchive({{"hull", block}, {"track_spr", "s"}}));
    // The directory claims two entries, but only 400 bytes of the block follow it, making 932
    // bytes in all. The hull entry at 532 with 486 bytes ends at 1018, which is 86 bytes past the
    // end. The second entry at 2000 starts wholly past the end, and its name holds a line break.
    WriteWholeFile(folder / "Damaged.azp",
                   DirectoryBytes(2, {{"hull", 532, 486}, {"a\nb_spr", 2000, 1}}) + block.substr(0, 400));
    WriteWholeFile(folder / "hull", block);
    // A 2 x 1 picture for a 1 x 1 block, which the manifests report only as a note.
    WriteWholeFile(folder / "hull.tga", TgaPicture(2, 1, "PPPP"));
    // The upper-case extension is still read as a manifest, as its LINE findings show.
    WriteWholeFile(folder / "Resized.TXT", kManifestHeaderLine + "hull,1,2,3,4,1\r\n");
    // The second line names turret, whose picture turret.tga is not written to the folder.
    WriteWholeFile(folder / "Damaged.txt", kManifestHeaderLine + "hull,1,2,3,4,1\r\nturret,1,2,3,4,1\r\n");

    const CliResult sound = RunCli({"check", folder / "Sound.azp"});
    EXPECT_EQ(sound.exitCode, 0);
    EXPECT_EQ(sound.out + sound.err, "");

    const CliResult damaged = RunCli({"check", folder / "Damaged.azp"});
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_EQ(damaged.out,
              "hull: its 486 bytes at offset 532 run 86 bytes past the end of the file (932 bytes): the unpack "
              "would write those as zeros\n"
              "a\\nb_spr: the manifest cannot hold the name (line breaks, commas, blanks, quotes and control "
              "characters do not read back): the unpack refuses the entry\n"
              "a\\nb_spr: its 1 bytes at offset 2000 lie past the end of the file (932 bytes): the unpack would "
              "write them as zeros\n");
    EXPECT_EQ(damaged.err, "");

    const CliResult resized = RunCli({"check", folder / "Resized.TXT"});
    EXPECT_EQ(resized.exitCode, 0) << "a note alone is nothing wrong";
    EXPECT_EQ(resized.out, "LINE 2 (hull): note: the picture's 2 x 1 pixels differ from the 1 x 1 of the block it "
                           "replaces\n");

    const CliResult manifest = RunCli({"check", folder / "Damaged.txt"});
    EXPECT_EQ(manifest.exitCode, 1);
    EXPECT_EQ(manifest.out, resized.out + "LINE 3 (turret): the picture turret.tga is missing\n");
}

TEST(CliCheck, AFileThatCannotBeReadAndUsageErrors) {
    TempFolder folder;
    const std::string missing = folder / "Missing.azp";
    const CliResult result = RunCli({"check", missing});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "Error checking " + missing + ": Cannot open file " + missing + ": " + MissingFileReason() + "\n");

    // No file, two files and an empty path are each refused as usage, with exit 2 and the usage
    // text naming check.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"check"}, {"check", "a.azp", "b.azp"}, {"check", ""}}) {
        const CliResult usage = RunCli(arguments);
        EXPECT_EQ(usage.exitCode, 2);
        EXPECT_NE(usage.err.find("  check FILE"), std::string::npos);
    }
}

#ifdef __linux__
// A small file system mounted on a folder, taken away when the test ends.
class MountedFileSystem {
public:
    explicit MountedFileSystem(const std::string& path) : path_(path) {
        std::filesystem::create_directory(path);
        // Mounting needs privileges. On failure, mounted_ stays false, the test is skipped, and
        // the destructor leaves the folder alone.
        mounted_ = ::mount("quelm-test", path.c_str(), "tmpfs", 0, "size=1m") == 0;
    }
    ~MountedFileSystem() {
        // MNT_DETACH unmounts lazily, so this succeeds even if something still holds a file there.
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    MountedFileSystem(const MountedFileSystem&) = delete;
    MountedFileSystem& operator=(const MountedFileSystem&) = delete;

    bool Mounted() const { return mounted_; }
    // Remounts the same tmpfs read-only in place, keeping the files already written.
    bool MakeReadOnly() const { return ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

private:
    std::string path_;
    bool mounted_ = false;
};

// The files' mode bits allow writing; the mount does not, and the repack
// would fail on them.
TEST(CliCheck, ReportsTheFilesOfAManifestOnAReadOnlyMount) {
    TempFolder folder;
    const std::string mounted = folder / "mounted";
    MountedFileSystem fileSystem(mounted);
    if (!fileSystem.Mounted()) GTEST_SKIP() << "no file system can be mounted here: " << std::strerror(errno);
    WriteWholeFile(mounted + "/hull", ImageBlock({}, 1, 1, "pp"));
    WriteWholeFile(mounted + "/hull.tga", TgaPicture(1, 1, "PP"));
    WriteWholeFile(mounted + "/Tanks.txt", kManifestHeaderLine + "hull,1,2,3,4,1\r\n");
    // The check passes first while the mount is writable, so the findings below come from the
    // read-only mount alone.
    EXPECT_EQ(RunCli({"check", mounted + "/Tanks.txt"}).exitCode, 0);
    if (!fileSystem.MakeReadOnly()) GTEST_SKIP() << "the mount cannot be made read-only: " << std::strerror(errno);

    const CliResult result = RunCli({"check", mounted + "/Tanks.txt"});

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out,
              "LINE 2 (hull): the entry file hull is read-only, and the repack replaces it\n"
              "LINE 2 (hull): the picture hull.tga is read-only, and the repack opens it for writing\n");
}
#endif

}  // namespace
}  // namespace quelm::testing

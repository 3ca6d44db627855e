/*
 * Drives the tool's unpack and repack commands through temporary folders and checks the files, the
 * manifest text, the exit status and the standard-error lines they produce. An unpack writes each
 * entry's raw bytes, a TGA picture for each image block and a manifest named after the archive; a
 * repack reads that manifest back into an archive. The tests cover byte-identical round trips,
 * notes that leave the status at 0, re-unpacking over edited files with and without -n, damaged
 * archives, folders with non-ASCII names, and failures that exit 1 with a line for each failed
 * entry.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/cli_runner.h"
#include "support/archive_fixtures.h"
#include "support/image_fixtures.h"
#include "support/test_support.h"
#include "platform/paths.h"

namespace quelm::testing {
namespace {

namespace fs = std::filesystem;

// A 2 x 1 image block with the given hull x.
std::string SmallImage(std::int32_t hullX) { return ImageBlock({hullX, 2, 3, 4}, 2, 1, "\x01\x80\x02\x80"); }

// Each test gets a fresh temporary folder with the archive path Tanks.azp inside it; folder_ is
// declared first so that archive_ can be joined to it.
class CliUnpackRepack : public ::testing::Test {
protected:
    TempFolder folder_;
    std::string archive_ = folder_ / "Tanks.azp";
};

TEST_F(CliUnpackRepack, UnpackWritesEverythingIntoANewFolderAndRepackRebuildsTheSameArchive) {
    const std::string original = PackedArchive({{"hull", SmallImage(10)}, {"turret", SmallImage(-7)},
                                                {"track_spr", "sprite bytes"}});
    WriteWholeFile(archive_, original);
    // The nested output folder does not exist yet; the unpack must create every level of it.
    const std::string out = folder_ / "deep/er/out";
    CliResult unpacked = RunCli({"-q", "unpack", archive_, out});
    EXPECT_EQ(unpacked.exitCode, 0) << unpacked.err;
    // A successful unpack under -q writes nothing at all to standard error.
    EXPECT_EQ(unpacked.err, "");
    EXPECT_EQ(ReadWholeFile(out + "/hull"), SmallImage(10));
    // An 18-byte TGA header plus two 2-byte pixels for the 2 x 1 block; nothing else is added to
    // the picture.
    EXPECT_EQ(fs::file_size(out + "/turret.tga"), 18u + 4u);
    // track_spr is not an image block, so it gets its raw file but no picture.
    EXPECT_FALSE(fs::exists(out + "/track_spr.tga"));
    // The sprite's values: its bytes 8 to 11 ("ytes"), then zeros past the archive's end.
    const std::string manifest = ReadWholeFile(out + "/Tanks.txt");
    // Each image line gives the entry's four anchor values and a trailing 1, the flag that a
    // failed entry would have as "failed".
    EXPECT_TRUE(manifest.ends_with("\r\nhull,10,2,3,4,1\r\nturret,-7,2,3,4,1\r\ntrack_spr,1936028793,0,0,0,1\r\n"))
        << manifest;

    const std::string rebuilt = folder_ / "Rebuilt.azp";
    CliResult repacked = RunCli({"repack", out + "/Tanks.txt", rebuilt});
    EXPECT_EQ(repacked.exitCode, 0) << repacked.err;
    // The repack must rebuild the original archive byte for byte.
    EXPECT_EQ(ReadWholeFile(rebuilt), original);
}

TEST_F(CliUnpackRepack, TheRepacksNotesAreNoteLinesOnStandardErrorAndLeaveTheStatus) {
    WriteWholeFile(archive_, PackedArchive({{"hull", SmallImage(10)}, {"turret", SmallImage(-7)}}));
    const std::string out = folder_ / "out";
    ASSERT_EQ(RunCli({"-q", "unpack", archive_, out}).exitCode, 0);
    // A wider 24-bit save without alpha: another size, and no bits to take.
    WriteWholeFile(out + "/turret.tga", std::string("\0\0\x02", 3) + std::string(9, '\0') + Uint16Bytes(3) +
                                            Uint16Bytes(1) + std::string("\x18\0", 2) + std::string(9, '\x40'));

    // -q does not silence notes; both still reach standard error, and the exit status stays 0.
    CliResult repacked = RunCli({"-q", "repack", out + "/Tanks.txt", folder_ / "New.azp"});
    EXPECT_EQ(repacked.exitCode, 0);
    EXPECT_EQ(repacked.err,
              "note: turret.tga: the picture's 3 x 1 pixels differ from the 2 x 1 of the block it replaces.\n"
              "note: turret.tga has no attribute bits of its own (no alpha channel, or the same alpha everywhere) "
              "and replaces no block of its size: every pixel's attribute bit is set, the whole picture is tank.\n");
    // The archive is written despite the two notes.
    EXPECT_TRUE(fs::exists(folder_ / "New.azp"));
}

// Unpacking again over an edited picture and manifest line replaces them,
// as scripts expect, with a note; -n keeps them, as cp -n does.
TEST_F(CliUnpackRepack, UnpackOverEditedFilesReplacesThemWithANoteAndNoClobberKeepsThem) {
    WriteWholeFile(archive_, PackedArchive({{"hull", SmallImage(10)}, {"turret", SmallImage(-7)}}));
    const std::string out = folder_ / "out";
    ASSERT_EQ(RunCli({"-q", "unpack", archive_, out}).exitCode, 0);
    const std::string picture = ReadWholeFile(out + "/hull.tga");
    const std::string edited = TgaPicture(2, 1, "\x1F\x80\x1F\x80");
    const std::string manifest = ReadWholeFile(out + "/Tanks.txt");
    // Only hull's line changes, with its first value set to 99; the lines before and after it are
    // kept verbatim.
    const std::string editedManifest = manifest.substr(0, manifest.find("hull,")) + "hull,99,2,3,4,1\r\n" +
                                       manifest.substr(manifest.find("turret,"));
    // In whole seconds, which is all that the standard library sets on Windows.
    const auto longAgo =
        std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now() - std::chrono::hours(24));
    // The old, whole-second time lets the final check tell whether the unchanged turret.tga was
    // rewritten.
    fs::last_write_time(out + "/turret.tga", longAgo);
    // Both spellings of the option are tried; each round restores the edited files, so each run
    // sees them edited.
    for (const char* option : {"-n", "--no-clobber"}) {
        WriteWholeFile(out + "/hull.tga", edited);
        WriteWholeFile(out + "/Tanks.txt", editedManifest);
        CliResult kept = RunCli({"-q", option, "unpack", archive_, out});
        EXPECT_EQ(kept.exitCode, 0) << option;
        // Only hull.tga differs from what the archive makes, so the note counts one picture. The
        // edited manifest is kept too, but the note lists pictures only.
        EXPECT_EQ(kept.err, "note: Kept 1 picture in " + out + " that differs from Tanks.azp: hull.tga\n") << option;
        EXPECT_EQ(ReadWholeFile(out + "/hull.tga"), edited) << option;
        EXPECT_EQ(ReadWholeFile(out + "/Tanks.txt"), editedManifest) << option;
    }

    // Without -n the same unpack rewrites the edited picture and manifest with the archive's
    // content and reports the replacement in a note.
    CliResult replaced = RunCli({"-q", "unpack", archive_, out});
    EXPECT_EQ(replaced.exitCode, 0);
    EXPECT_EQ(replaced.err, "note: Replaced 1 picture in " + out + " that differed from Tanks.azp: hull.tga\n");
    EXPECT_EQ(ReadWholeFile(out + "/hull.tga"), picture);
    EXPECT_EQ(ReadWholeFile(out + "/Tanks.txt"), manifest);
    // turret.tga already matched the archive, so its modification time must still be the one set
    // above.
    EXPECT_EQ(fs::last_write_time(out + "/turret.tga"), longAgo) << "a picture as the archive makes it is left alone";
}

TEST_F(CliUnpackRepack, UnpackOfADamagedArchiveNotesTheChecksFindingsAndGoesOn) {
    // Truncated to 1000 bytes. hull's 488 bytes at offset 532 end at 1020, 20 bytes past the end,
    // and track_spr's 64 bytes at 1020 lie wholly past it.
    WriteWholeFile(archive_,
                   PackedArchive({{"hull", SmallImage(1)}, {"track_spr", std::string(64, 's')}}).substr(0, 1000));
    const std::string out = folder_ / "out";
    CliResult unpacked = RunCli({"-q", "unpack", archive_, out});
    // Damage found by the check is reported only as notes; the unpack still exits 0.
    EXPECT_EQ(unpacked.exitCode, 0);
    EXPECT_EQ(unpacked.err,
              "note: Tanks.azp is damaged: 2 entries run past the end of the file and would be written as zeros\n"
              "note: hull: its 488 bytes at offset 532 run 20 bytes past the end of the file (1000 bytes): the "
              "unpack would write those as zeros\n"
              "note: track_spr: its 64 bytes at offset 1020 lie past the end of the file (1000 bytes): the unpack "
              "would write them as zeros\n");
    // The missing bytes are written as zeros.
    EXPECT_EQ(ReadWholeFile(out + "/track_spr"), std::string(64, '\0'));
}

// Where the paths are text of the code page, as on Windows, a folder named
// in letters beyond ASCII is still the one written to (test.sh runs the
// tests under code pages 1252 and 1251, each holding one of the names).
TEST_F(CliUnpackRepack, UnpackAndRepackInAFolderOfANonAsciiName) {
    const std::string original = PackedArchive({{"hull", SmallImage(1)}, {"turret", SmallImage(2)}});
    const std::string separator(1, platform::kPathSeparator);
    std::size_t tried = 0;
    // ProgramPath yields no text for a name that the current code page cannot hold, and that name
    // is skipped.
    for (const char8_t* name : {u8"caf\u00E9", u8"\u0416\u0443\u043A"}) {
        const fs::path folder = folder_.Path() / name;
        const std::optional<std::string> text = ProgramPath(folder);
        if (!text) continue;
        SCOPED_TRACE(*text);
        ++tried;
        fs::create_directory(folder);
        WriteWholeFile(folder / "Tanks.azp", original);

        // The paths are passed as code-page text, as a user would type them.
        CliResult unpacked = RunCli({"-q", "unpack", *text + separator + "Tanks.azp", *text + separator + "out"});
        EXPECT_EQ(unpacked.exitCode, 0) << unpacked.err;
        EXPECT_EQ(ReadWholeFile(folder / "out" / "hull"), SmallImage(1));
        CliResult repacked = RunCli({"-q", "repack", *text + separator + "out" + separator + "Tanks.txt",
                                     *text + separator + "New.azp"});
        EXPECT_EQ(repacked.exitCode, 0) << repacked.err;
        EXPECT_EQ(ReadWholeFile(folder / "New.azp"), original);
    }
    if (tried == 0) GTEST_SKIP() << "the code page holds none of the names";
    // Each tried name adds exactly one folder under folder_, so this count shows nothing was
    // written beside them.
    EXPECT_EQ(FilesIn(folder_.Path()).size(), tried) << "nothing was written beside the named folders";
}

TEST_F(CliUnpackRepack, UnpacksArchivesOfNoEntryAndOfOneEntry) {
    // Four zero bytes: an archive that holds no entry.
    WriteWholeFile(archive_, Int32Bytes(0));
    EXPECT_EQ(RunCli({"unpack", archive_, folder_ / "none"}).exitCode, 0);
    // With no entries the manifest still has a fixed 146-byte size.
    EXPECT_EQ(fs::file_size(folder_ / "none/Tanks.txt"), 146u);

    WriteWholeFile(archive_, PackedArchive({{"hull", SmallImage(1)}}));
    EXPECT_EQ(RunCli({"unpack", archive_, folder_ / "one"}).exitCode, 0);
    EXPECT_TRUE(fs::exists(folder_ / "one/hull.tga"));
}

TEST_F(CliUnpackRepack, AFailedEntryIsReportedAndTheOthersAreStillUnpacked) {
    // ../escape would point outside the output folder; it is refused, while hull is still
    // unpacked.
    WriteWholeFile(archive_, PackedArchive({{"../escape", "x"}, {"hull", SmallImage(1)}}));
    CliResult result = RunCli({"-q", "unpack", archive_, folder_ / "out"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(WithoutNotes(result.err).starts_with("Error saving image block ../escape")) << result.err;
    EXPECT_TRUE(fs::exists(folder_ / "out/hull.tga"));
    // Nothing was written to the parent folder through the ../ name.
    EXPECT_FALSE(fs::exists(folder_ / "escape"));
}

TEST_F(CliUnpackRepack, FailuresExitOneWithTheSystemsWords) {
    const std::string missing = folder_ / "Missing.azp";
    CliResult unpack = RunCli({"unpack", missing, folder_ / "out"});
    EXPECT_EQ(unpack.exitCode, 1);
    EXPECT_EQ(unpack.err, "Error opening Azp file " + missing + ": Cannot open file " + missing + ": " +
                              MissingFileReason() + "\n");
    // A missing archive stops the unpack before any output folder is made.
    EXPECT_FALSE(fs::exists(folder_ / "out")) << "nothing is made for an archive that cannot be listed";

    const std::string shortManifest = folder_ / "short.txt";
    // 127 bytes of text hold no entry line, so the repack refuses it and writes no archive.
    WriteWholeFile(shortManifest, std::string(127, 'x'));
    CliResult tooShort = RunCli({"repack", shortManifest, folder_ / "new.azp"});
    EXPECT_EQ(tooShort.exitCode, 1);
    EXPECT_EQ(tooShort.err, "No image data found in text file.\n");
    EXPECT_FALSE(fs::exists(folder_ / "new.azp"));

    // A kept line whose entry file is missing: the layout reports it, and the
    // writing then stops at the row the layout could not fill.
    const std::string manifest = folder_ / "m.txt";
    // A 200-byte header line followed by one entry, gone, whose file does not exist beside the
    // manifest.
    WriteWholeFile(manifest, std::string(200, 'H') + "\r\ngone,1,2,3,4,0\r\n");
    CliResult layout = RunCli({"repack", manifest, folder_ / "new.azp"});
    EXPECT_EQ(layout.exitCode, 1);
    // Two errors follow each other: the failed size calculation for gone, then the build refusing
    // a directory that was not laid out for every entry.
    EXPECT_EQ(layout.err, "Error Calculating nnt size with gone: Cannot open file " + folder_ / "gone" + ": " +
                              MissingFileReason() +
                              "\nError building Azp " + manifest +
                              ": The directory was not laid out for every entry\n");
    EXPECT_FALSE(fs::exists(folder_ / "new.azp"));
}

TEST_F(CliUnpackRepack, EachFailedEntryIsALineOfItsOwn) {
    std::vector<std::pair<std::string, std::string>> entries{{"hull", SmallImage(1)}};
    // Thirty names with commas, which the manifest cannot hold, after one good entry.
    for (int i = 0; i < 30; ++i) entries.push_back({"bad," + std::to_string(i), "x"});
    WriteWholeFile(archive_, PackedArchive(entries));
    CliResult result = RunCli({"-q", "unpack", archive_, folder_ / "out"});

    EXPECT_EQ(result.exitCode, 1);
    // The archive check's notes come first; then a line a failed entry.
    std::vector<std::string> lines;
    const std::string failures = WithoutNotes(result.err);
    // Splits the non-note text at each line feed and keeps every complete line.
    for (std::size_t from = 0, end; (end = failures.find('\n', from)) != std::string::npos; from = end + 1)
        lines.push_back(failures.substr(from, end - from));
    // Exactly thirty lines: one for each failed entry, none merged and none dropped.
    ASSERT_EQ(lines.size(), 30u) << result.err;
    EXPECT_TRUE(lines[29].starts_with("Error saving image block bad,29: The manifest cannot hold the name"))
        << lines[29];
    EXPECT_TRUE(fs::exists(folder_ / "out/Tanks.txt"));
}

TEST_F(CliUnpackRepack, ARepackThatStopsNamesItsLineAndPrintsEveryLineThatWouldStopIt) {
    WriteWholeFile(archive_,
                   PackedArchive({{"hull", SmallImage(1)}, {"turret", SmallImage(2)}, {"gun", SmallImage(3)}}));
    ASSERT_EQ(RunCli({"-q", "unpack", archive_, folder_ / "out"}).exitCode, 0);
    // As the program names them: whole paths with the system's separator.
    const std::string out = (folder_ / "out") + platform::kPathSeparator;
    fs::remove(out + "turret.tga");
    fs::remove(out + "gun.tga");
    const std::string manifest = out + "Tanks.txt";
    CliResult result = RunCli({"-q", "repack", manifest, folder_ / "new.azp"});

    EXPECT_EQ(result.exitCode, 1);
    const std::string picture = out + "turret.tga";
    // The first error names the manifest and the line where the repack stopped; then a LINE entry
    // follows for each line that would stop it.
    EXPECT_TRUE(result.err.starts_with("Error Building Azp file. " + manifest + ": line 3 (turret): Cannot open file " +
                                       picture + ": " + MissingFileReason() + "\nLINE 3 (turret): "))
        << result.err;
    EXPECT_NE(result.err.find("\nLINE 4 (gun): "), std::string::npos) << result.err;
    // A stopped repack writes no archive.
    EXPECT_FALSE(fs::exists(folder_ / "new.azp"));
}

}  // namespace
}  // namespace quelm::testing

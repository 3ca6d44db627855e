/*
 * Runs the command-line tool's replace command on a three-entry archive that the fixture writes
 * before each test, and compares the files it leaves with archives built by the same fixture
 * helpers. An image entry is rebuilt from a TGA picture: it keeps the old anchors unless --anchors
 * gives new ones, and it keeps the old attribute bits when the picture has none. A non-image entry
 * takes the file's bytes unchanged. Failures exit 1 and leave the archive and the folder as they
 * were, and malformed options exit 2.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/archive_fixtures.h"
#include "support/cli_runner.h"
#include "support/image_fixtures.h"
#include "support/test_support.h"

namespace quelm::testing {
namespace {

namespace fs = std::filesystem;

// The turret's anchors; the expected archives reuse them, so a replace without --anchors must
// carry them over into the rebuilt block.
const images::AnchorRecord kTurretAnchors{5, 6, 7, 8};
// Two pixels: the first tank (bit 15 set), the second background.
const std::string kOldTurretPixels("\x01\x80\x02\x00", 4);

// Builds the three entries in a fixed order with the turret in the middle, so a turret of another
// size moves the offset of track_spr after it; track_spr is not an image block, and hull never
// changes.
std::string Archive(const std::string& turret) {
    return PackedArchive({{"hull", ImageBlock({1, 2, 3, 4}, 2, 1, "\x01\x80\x02\x80")},
                          {"turret", turret},
                          {"track_spr", "sprite bytes"}});
}

// A 24-bit picture without alpha, bottom row first: its attribute bits come
// from the block it replaces where that has its size.
std::string Picture24(std::uint16_t width, const std::string& bgrPixels) {
    // An 18-byte TGA header (image type 2, no colour map, zero origin, the given width, height 1,
    // 24 bits per pixel, descriptor 0 and so no alpha bits), followed by three bytes per pixel.
    return std::string("\0\0\x02", 3) + std::string(9, '\0') + Uint16Bytes(width) + Uint16Bytes(1) +
           std::string("\x18\0", 2) + bgrPixels;
}

// Members are initialised in declaration order, so folder_ exists before archive_ is joined to it,
// and original_ is built before SetUp writes it as Tanks.azp for each test.
class CliReplace : public ::testing::Test {
protected:
    TempFolder folder_;
    std::string archive_ = folder_ / "Tanks.azp";
    std::string original_ = Archive(ImageBlock(kTurretAnchors, 2, 1, kOldTurretPixels));
    void SetUp() override { WriteWholeFile(archive_, original_); }
};

// In place and to another file: only the entry's bytes and the offsets of
// the entries after it change, and the result passes the archive check.
TEST_F(CliReplace, RebuildsTheEntryAndKeepsEveryOtherEntry) {
    const std::string picture = folder_ / "turret.tga";
    // The new picture is 3 x 1 while the turret block is 2 x 1, so the entry grows by one 16-bit
    // pixel and track_spr's offset moves by two bytes.
    WriteWholeFile(picture, TgaPicture(3, 1, std::string("\x11\x80\x12\x00\x13\x80", 6)));
    // No --anchors is given, so the expected block keeps kTurretAnchors and takes the picture's
    // pixel values and size.
    const std::string grown = Archive(ImageBlock(kTurretAnchors, 3, 1, std::string("\x11\x80\x12\x00\x13\x80", 6)));
    struct Case {
        std::vector<std::string> options;
        std::string written;
    };
    // The first case rewrites the archive in place; the second writes New.azp through -o.
    for (const Case& c : {Case{{}, archive_}, Case{{"-o", folder_ / "New.azp"}, folder_ / "New.azp"}}) {
        // The in-place case leaves the grown archive behind, so each case starts again from the
        // original bytes.
        WriteWholeFile(archive_, original_);
        std::vector<std::string> arguments = {"replace", archive_, "turret", picture};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const CliResult replaced = RunCli(arguments);
        EXPECT_EQ(replaced.exitCode, 0) << replaced.err;
        // A size mismatch is only a note on standard error; the exit status stays 0.
        EXPECT_EQ(replaced.err, "note: " + picture +
                                    ": the picture's 3 x 1 pixels differ from the 2 x 1 of the block it replaces.\n");
        EXPECT_EQ(ReadWholeFile(c.written), grown);
        // With -o the source archive must keep its original bytes.
        if (c.written != archive_) {
            EXPECT_EQ(ReadWholeFile(archive_), original_);
        }
        // The written archive must also pass the tool's own check command.
        EXPECT_EQ(RunCli({"check", c.written}).exitCode, 0);
    }
    // Exactly these three names remain, so neither case leaves a temporary file in the folder.
    EXPECT_EQ(FilesIn(folder_.Path()), (std::set<std::string>{"New.azp", "Tanks.azp", "turret.tga"}));
}

// A picture without bits of its own takes the replaced entry's, read from
// the archive; given anchors replace the kept ones.
TEST_F(CliReplace, APictureWithoutAlphaKeepsTheOldBitsAndGivenAnchorsAreTaken) {
    const std::string picture = folder_ / "flat.tga";
    // Six zero bytes make two black 24-bit pixels; at 2 x 1 the picture matches the turret block's
    // size, so it can take that block's attribute bits.
    WriteWholeFile(picture, Picture24(2, std::string(6, '\0')));
    // The anchors are written with explicit signs; "-9" and "+11" must parse to -9 and 11. The
    // note about kept bits is still printed under -q.
    const CliResult replaced = RunCli({"-q", "replace", "--anchors", "-9,10,+11,12", archive_, "turret", picture});
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err;
    EXPECT_NE(replaced.err.find("its pixels keep the attribute bits of the block it replaces"), std::string::npos);
    // The colour bits come from the black picture, and only the first pixel keeps the set bit 15
    // that the old turret pixels had.
    EXPECT_EQ(ReadWholeFile(archive_), Archive(ImageBlock({-9, 10, 11, 12}, 2, 1, std::string("\0\x80\0\0", 4))));
}

TEST_F(CliReplace, ASpriteTakesTheFilesBytesAsTheyAre) {
    WriteWholeFile(folder_ / "track", "new track");
    // track_spr is not an image block, so the file is stored as it stands, with no TGA parsing,
    // and the other two entries keep their bytes.
    const CliResult replaced = RunCli({"replace", archive_, "track_spr", folder_ / "track"});
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err;
    EXPECT_EQ(ReadWholeFile(archive_),
              PackedArchive({{"hull", ImageBlock({1, 2, 3, 4}, 2, 1, "\x01\x80\x02\x80")},
                             {"turret", ImageBlock(kTurretAnchors, 2, 1, kOldTurretPixels)},
                             {"track_spr", "new track"}}));
}

// Whatever stops the replacement leaves the archive as it was and nothing
// beside it.
TEST_F(CliReplace, AFailureNamesTheEntryAndLeavesTheArchive) {
    // The file ends in .tga but begins with a PNG signature, so the expected reason shows that the
    // format is judged from the content.
    WriteWholeFile(folder_ / "saved.tga", "\x89PNG\r\n\x1a\n and the rest of a PNG file");
    struct Case {
        std::string name;
        std::string picture;
        std::string reason;
    };
    // Three causes: a picture in another format, an entry name the archive lacks, and a picture
    // file that does not exist.
    const Case cases[] = {
        {"turret", folder_ / "saved.tga", "a PNG file, not a TGA picture"},
        {"barrel", folder_ / "saved.tga", "The archive holds no entry named barrel"},
        {"turret", folder_ / "missing.tga", "Cannot open file " + folder_ / "missing.tga"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " " + c.picture);
        const CliResult replaced = RunCli({"replace", archive_, c.name, c.picture});
        EXPECT_EQ(replaced.exitCode, 1);
        // Every failure starts with the same prefix, which names the entry and the archive, before
        // the specific reason.
        EXPECT_TRUE(replaced.err.starts_with("Cannot replace " + c.name + " in " + archive_ + ": ")) << replaced.err;
        EXPECT_NE(replaced.err.find(c.reason), std::string::npos) << replaced.err;
        EXPECT_EQ(ReadWholeFile(archive_), original_);
        // Only the two starting files remain: a failed replace leaves no partial output or
        // temporary file.
        EXPECT_EQ(FilesIn(folder_.Path()), (std::set<std::string>{"Tanks.azp", "saved.tga"}));
    }
}

TEST_F(CliReplace, MalformedOptionsAreUsageErrors) {
    // Three or five anchor values instead of four, -o with no value, and -o given to list: each is
    // a usage error, exit 2, which differs from the 1 of a failed replace.
    const std::vector<std::vector<std::string>> lines = {
        {"replace", archive_, "turret", "x.tga", "--anchors", "1,2,3"},
        {"replace", archive_, "turret", "x.tga", "--anchors", "1,2,3,4,5"},
        {"replace", archive_, "turret", "x.tga", "-o"},
        {"list", archive_, "-o", "out.azp"},
    };
    for (const std::vector<std::string>& line : lines) {
        const CliResult result = RunCli(line);
        EXPECT_EQ(result.exitCode, 2) << line.back();
    }
    // No usage error touches the archive.
    EXPECT_EQ(ReadWholeFile(archive_), original_);
}

}  // namespace
}  // namespace quelm::testing

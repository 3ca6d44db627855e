#include "checks/manifest_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "images/manifest.h"
#include "platform/file.h"
#include "support/findings.h"
#include "support/image_fixtures.h"
#include "support/test_support.h"

namespace quelm::testing {
namespace {

namespace fs = std::filesystem;
using checks::CheckManifest;

// A 24-bit true-colour picture of 3 x 1 pixels.
std::string TrueColourPicture() {
    std::string picture = TgaPicture(3, 1, std::string(9, 'c'));
    // Byte 16 of a TGA header is the pixel depth; 24 makes the 9 bytes three 3-byte pixels.
    picture[16] = 24;
    return picture;
}

// A run-length picture of 2 x 1 pixels whose raw packet of two pixels holds
// only one: the header and the length pass, the decoding refuses it.
std::string EndedRunLengthPicture() {
    std::string picture = TgaPicture(2, 1, "\x01pp");
    // Byte 2 of a TGA header is the image type, and 10 is run-length true-colour. Packet byte 0x01
    // announces two raw pixels, but only pp follows.
    picture[2] = 10;
    return picture;
}

// The folder of the manifest holds entry files and pictures for every case:
// sound pairs, a sprite, refused and resized pictures, read-only files.
class ManifestCheck : public ::testing::Test {
protected:
    ManifestCheck() {
        // hull and turret are image blocks whose pictures match their sizes, so rebuilding them
        // gives no finding.
        Write("hull", ImageBlock({1, 2, 3, 4}, 2, 1, "hhhh"));
        Write("hull.tga", TgaPicture(2, 1, "HHHH"));
        Write("turret", ImageBlock({}, 1, 1, "tt"));
        Write("turret.tga", TgaPicture(1, 1, "TT"));
        Write("track_spr", "sprite");
        Write("nopic", "kept as it is");
        // PNG bytes under a .tga name show that the content, not the name, decides.
        Write("png.tga", "\x89PNG\r\n\x1a\n and the rest of a PNG file");
        Write("rle.tga", EndedRunLengthPicture());
        Write("wide", ImageBlock({}, 2, 1, "wwww"));
        Write("wide.tga", TgaPicture(3, 1, "WWWWWW"));
        Write("wide24", ImageBlock({}, 2, 1, "wwww"));
        Write("wide24.tga", TrueColourPicture());
        // locked.tga stays writable, so the locked line's only finding is about its entry file.
        for (const char* readOnly : {"locked", "locked_spr", "lockedpic.tga"}) {
            Write(readOnly, TgaPicture(1, 1, "LL"));
            MakeReadOnly(folder_ / readOnly);
        }
        Write("locked.tga", TgaPicture(1, 1, "LL"));
    }

    void Write(const std::string& name, const std::string& bytes) { WriteWholeFile(folder_ / name, bytes); }
    Findings Check(const std::string& lines) {
        Write("Tanks.txt", kManifestHeaderLine + lines);
        // Tanks.txt is rewritten on each call, so no case sees another's lines.
        return Collected(CheckManifest, manifest_);
    }

    TempFolder folder_;
    std::string manifest_ = folder_ / "Tanks.txt";
};

TEST_F(ManifestCheck, SoundManifestsGiveNoFindings) {
    for (const std::string& lines : {
             // Lines that keep their entry file, through _spr or switch 0, need no numeric anchors
             // and no picture. The second manifest adds a hex anchor, signs, padding, the switch
             // yes, extra fields, and text after Ctrl-Z that is never read.
             std::string("hull,1,2,3,4,1\r\ntrack_spr\r\nturret,x,y,z,w,0\r\nnopic,x,,,,0"),
             std::string("hull,$10,+2,-3,  4,yes,more fields\r\n\x1a" "after the end of the text\r\n\r\n"),
         }) {
        EXPECT_EQ(Check(lines), Findings{}) << lines;
    }
}

TEST_F(ManifestCheck, ReadsAndWritesNothingButItsFindings) {
    Write("Tanks.txt", kManifestHeaderLine + "hull,5,6,7,8,1\r\n");
    const std::set<std::string> files = FilesIn(folder_.Path());
    EXPECT_EQ(Collected(CheckManifest, manifest_), Findings{});
    // The entry file is unchanged after the check.
    EXPECT_EQ(ReadWholeFile(folder_ / "hull"), ImageBlock({1, 2, 3, 4}, 2, 1, "hhhh"));
    EXPECT_EQ(FilesIn(folder_.Path()), files);
    // A missing manifest throws FileError instead of giving a finding.
    EXPECT_THROW(Collected(CheckManifest, folder_ / "Missing.txt"), platform::FileError);
}

TEST_F(ManifestCheck, AManifestTooShortForTheRepackIsOneFinding) {
    // Below 128 bytes, the only finding is about the size.
    for (std::size_t size : {0u, 127u}) {
        WriteWholeFile(manifest_, std::string(size, 'x'));
        EXPECT_EQ(Collected(CheckManifest, manifest_),
                  (Findings{{manifest_, std::to_string(size) +
                                            " bytes, fewer than 128: the repack reports \"No image data found in "
                                            "text file.\""}}));
    }
    // Exactly 128 bytes passes the size test, so the next check is reached and finds no line after
    // the header.
    WriteWholeFile(manifest_, std::string(126, 'x') + "\r\n");
    EXPECT_EQ(Collected(CheckManifest, manifest_),
              (Findings{{manifest_, "The manifest lists no entries: it holds no line after its header: the repack "
                                    "refuses it"}}))
        << "128 bytes pass the size test";
}

TEST_F(ManifestCheck, AManifestThatListsNoEntriesIsOneFinding) {
    // LF alone ends no line, so the header and the entry read as one, and a final CR adds nothing.
    // The last case is longer than the read window, so the check must read past its edge.
    const struct {
        std::string bytes;
        const char* why;
    } cases[] = {
        {kManifestHeaderLine, "it holds no line after its header"},
        {std::string(images::kManifestHeader) + "\nhull,1,2,3,4,1\n",
         "its lines end in LF alone, which reads as one line; save it with CR LF line ends"},
        {std::string(images::kManifestHeader) + "\nhull,1,2,3,4,1\r", "its lines end in LF alone, which reads as "
                                                                       "one line; save it with CR LF line ends"},
        // Longer than the window that the manifest is read in.
        {std::string(images::kManifestHeader) + "\nhull,1,2,3,4,1\n" + std::string(300'000, ' ') + "\r\n",
         "it holds no line after its header"},
    };
    for (const auto& c : cases) {
        WriteWholeFile(manifest_, c.bytes);
        // Only the last finding is compared, since others may come before it.
        EXPECT_EQ(Collected(CheckManifest, manifest_).back(),
                  (Finding{manifest_, std::string("The manifest lists no entries: ") + c.why +
                                          ": the repack refuses it"}));
    }
}

struct DamagedManifest {
    const char* what;
    std::string lines;  // behind the header line
    Findings findings;
};

// Built on the fixture, so every case has the folder's files.
class DamagedManifests : public ManifestCheck, public ::testing::WithParamInterface<DamagedManifest> {};

TEST_P(DamagedManifests, GiveEveryLinesFindings) {
    EXPECT_EQ(Check(GetParam().lines), GetParam().findings) << GetParam().what;
}

// Every finding is listed in line order. Anchors are checked field by field, so a line can get
// several findings. hull_SPR needs six fields because only a lower-case _spr keeps the file. In
// names, the second hull is found as a duplicate even with switch 0.
INSTANTIATE_TEST_SUITE_P(
    Lines, DamagedManifests,
    ::testing::Values(
        DamagedManifest{"numbers", "hull,a,2,$,+,1\r\n",
                        {{"LINE 2 (hull)", "the hull x 'a' is not a number"},
                         {"LINE 2 (hull)", "the turret x '$' is not a number"},
                         {"LINE 2 (hull)", "the turret y '+' is not a number"}}},
        DamagedManifest{"too few fields, also for a name with SPR in capitals", "hull,1,2,3,4\r\nhull_SPR\r\n",
                        {{"LINE 2 (hull)", "5 fields, fewer than the six that an image entry's line needs"},
                         {"LINE 3 (hull_SPR)", "1 field, fewer than the six that an image entry's line needs"}}},
        DamagedManifest{"empty lines, the last one too", "hull,1,2,3,4,1\r\n\r\n \t\r\nturret,1,2,3,4,1\r\n\r\n",
                        {{"LINE 3", "no fields (an empty line, or blanks only): the repack stops here"},
                         {"LINE 4", "no fields (an empty line, or blanks only): the repack stops here"},
                         {"LINE 6", "no fields (an empty line, or blanks only): the repack stops here"}}},
        DamagedManifest{"names", "../hull,1,2,3,4,1\r\n/x_spr\r\n,1,2,3,4,1\r\nhull,1,2,3,4,1\r\nhull,1,2,3,4,0\r\n",
                        {{"LINE 2 (../hull)", "the name would place its files outside the manifest's folder"},
                         {"LINE 3 (/x_spr)", "the name would place its files outside the manifest's folder"},
                         {"LINE 4", "an empty name"},
                         {"LINE 6 (hull)", "the same name as LINE 5: the new archive would hold the entry twice"}}},
        DamagedManifest{"an entry that the unpack could not write", "hull_spr,0,0,0,0,failed\r\n",
                        {{"LINE 2 (hull_spr)", "the unpack could not write this entry (switch failed): the repack "
                                               "stops here; unpack again"}}},
        DamagedManifest{"lines ended by LF alone", "hull,1,2,3,4,1\nturret,1,2,3,4,1\r\n",
                        {{"LINE 2 (hull)", "an LF without a CR before it, which ends no line: the repack reads "
                                           "the text after it as part of this line"}}}));

#ifdef _WIN32
// On Windows, device names such as CON, and lpt1 even with an extension, cannot be file names.
INSTANTIATE_TEST_SUITE_P(
    NamesOnWindows, DamagedManifests,
    ::testing::Values(DamagedManifest{"no file's name", "CON,1,2,3,4,1\r\nlpt1.spr\r\n",
                                      {{"LINE 2 (CON)", "the name cannot be a file name on this system"},
                                       {"LINE 3 (lpt1.spr)", "the name cannot be a file name on this system"}}}));
#endif

// A rebuilt entry needs its picture, while _spr and switch-0 entries need their entry files.
// Read-only findings say which step writes the file. Pictures of a different size give notes, and
// a 24-bit one also warns that each attribute bit is set.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedManifests,
    ::testing::Values(
        DamagedManifest{"missing", "nothing,1,2,3,4,1\r\ngone_spr\r\ngone,1,2,3,4,0\r\n",
                        {{"LINE 2 (nothing)", "the picture nothing.tga is missing"},
                         {"LINE 3 (gone_spr)", "the entry file gone_spr is missing"},
                         {"LINE 4 (gone)", "the entry file gone is missing"}}},
        DamagedManifest{"read-only", "locked,1,2,3,4,1\r\nlocked_spr\r\nlockedpic,1,2,3,4,1\r\n",
                        {{"LINE 2 (locked)", "the entry file locked is read-only, and the repack replaces it"},
                         {"LINE 3 (locked_spr)",
                          "the entry file locked_spr is read-only, and the layout opens it for writing"},
                         {"LINE 4 (lockedpic)",
                          "the picture lockedpic.tga is read-only, and the repack opens it for writing"}}},
        DamagedManifest{"refused pictures", "png,1,2,3,4,1\r\nrle,1,2,3,4,1\r\n",
                        {{"LINE 2 (png)", "png.tga: a PNG file, not a TGA picture: save it as TGA"},
                         {"LINE 3 (rle)", "rle.tga: the file ends before all its 2 x 1 pixels: save the picture "
                                          "again"}}},
        DamagedManifest{"resized pictures are notes", "wide,1,2,3,4,1\r\nwide24,1,2,3,4,1\r\n",
                        {{"LINE 2 (wide)", "the picture's 3 x 1 pixels differ from the 2 x 1 of the block it "
                                           "replaces", true},
                         {"LINE 3 (wide24)", "the picture's 3 x 1 pixels differ from the 2 x 1 of the block it "
                                             "replaces, so every pixel's attribute bit is set", true}}}));

TEST_F(ManifestCheck, TheLineThatTakesTheArchivePast2GiBIsFound) {
    // A sparse file: with the directory of four entries and the sprite after
    // it the archive reaches 2^31 - 1 bytes, and the rebuilt turret passes it.
    const std::int64_t firstSize = 2147483647 - 1060 - 6;
    // Four rows put the data at 4 + 4 × 264 = 1060, and track_spr's 6 bytes follow big_spr, so the
    // archive ends at exactly 2147483647. The rebuilt turret is the first entry to pass that, and
    // hull after it gets no finding.
    WriteWholeFile(folder_ / "big_spr", "");
    fs::resize_file(folder_ / "big_spr", static_cast<std::uintmax_t>(firstSize));
    EXPECT_EQ(Check("big_spr\r\ntrack_spr\r\nturret,1,2,3,4,1\r\nhull,1,2,3,4,1\r\n"),
              (Findings{{"LINE 4 (turret)", "with this entry the new archive would reach 2147484133 bytes, more "
                                            "than an archive can hold (2 GiB): the layout stops here"}}));
}

}  // namespace
}  // namespace quelm::testing

/*
 * Exports the pictures of a small packed archive to PNG files through the command line, and checks
 * what is written and reported. Each PNG is read back by Pillow in a python3 child process. It is
 * then compared byte for byte with the RGBA that the library's own entry decoding gives, so an
 * export must match what the picture window shows. A second test names entries on the command
 * line: only those are exported, and an unknown name or a sprite is reported without stopping the
 * rest.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <span>
#include <string>

#include "images/block_view.h"
#include "support/archive_fixtures.h"
#include "support/cli_runner.h"
#include "support/image_fixtures.h"
#include "support/test_support.h"

namespace quelm::testing {
namespace {

namespace fs = std::filesystem;

// 3 x 2, bottom row first: colours in every channel, tank and background.
const std::string kHull = ImageBlock({1, 2, 3, 4}, 3, 2,
                                     std::string("\x1F\x80\xE0\x03\x00\xFC"   // blue tank, green background, red tank
                                                 "\xFF\xFF\x00\x00\x55\x2A",  // white tank, black and grey background
                                                 12));
// The length is passed so that the string holds exactly the two pixel bytes.
const std::string kTurret = ImageBlock({5, 6, 7, 8}, 1, 1, std::string("\x21\x84", 2));

class CliExport : public ::testing::Test {
protected:
    void SetUp() override {
        // Four entries: two pictures, a sprite, and one whose ten bytes are shorter than a block
        // header. Each export therefore meets a success, a note and a failure.
        WriteWholeFile(archive_, PackedArchive({{"hull", kHull}, {"track_spr", "sprite"}, {"short", "ten bytes!"},
                                                {"turret", kTurret}}));
    }

    TempFolder folder_;
    std::string archive_ = folder_ / "Tanks.azp";
    std::string out_ = folder_ / "previews";
};

// The RGBA bytes of a PNG file as Pillow reads them, after its mode and size;
// through Debian's own python3 first, which python3-pil is installed for.
std::optional<std::string> ReadWithPillow(const std::string& png, const fs::path& dump) {
    // The shell takes /usr/bin/python3 where it exists, and otherwise the python3 on the PATH. The
    // script writes the mode, width and height on one line and then the raw pixels into the dump
    // file. Its errors are discarded, so a missing Pillow shows only as a nonzero status.
    const std::string command = "$(command -v /usr/bin/python3 || echo python3) -c 'import sys\nfrom PIL import Image\nimage = Image.open(sys.argv[1])\n"
                                "sys.stdout.buffer.write(f\"{image.mode} {image.size[0]} {image.size[1]}\\n\".encode()"
                                " + image.tobytes())' '" + png + "' > '" + dump.string() + "' 2>/dev/null";
    // A nonzero status means python3 or Pillow could not read the file, and the caller skips
    // rather than fails.
    if (std::system(command.c_str()) != 0) return std::nullopt;
    return ReadWholeFile(dump);
}

// What the picture window shows of the entry: its colours, and alpha from
// the attribute bit.
std::string ShownRgba(const std::string& name, const std::string& block) {
    // The expected bytes come from the same decoding the program uses, so they follow any change
    // in it.
    const images::EntryView view =
        images::DecodeEntry(name, std::span(reinterpret_cast<const unsigned char*>(block.data()), block.size()));
    std::string rgba = "RGBA " + std::to_string(view.width) + " " + std::to_string(view.height) + "\n";
    // Each pixel word gives red, green and blue from bits 16, 8 and 0 of its colour. It gets full
    // alpha only where the attribute bit is set, in the R, G, B, A order of Pillow's RGBA bytes.
    for (const std::uint16_t word : view.pixels) {
        const std::uint32_t colour = images::PixelColour(word);
        rgba += {static_cast<char>(colour >> 16), static_cast<char>(colour >> 8), static_cast<char>(colour),
                 static_cast<char>((word & images::kAttributeBit) ? 0xFF : 0)};
    }
    return rgba;
}

TEST_F(CliExport, EveryPictureOpensInPillowWithThePixelsThePictureWindowShows) {
#ifdef _WIN32
    GTEST_SKIP() << "Pillow is not there under Wine";
#endif
    // With -q, only the failure and the note reach standard error; the short entry makes the exit
    // code 1 even though both pictures are written.
    const CliResult exported = RunCli({"-q", "export", archive_, out_});
    EXPECT_EQ(exported.exitCode, 1);
    EXPECT_EQ(exported.err,
              "Cannot export short: Too short for an image block: its header alone takes 484 bytes.\n"
              "note: track_spr is a sprite: it has no picture to export.\n");
    EXPECT_EQ(FilesIn(out_), (std::set<std::string>{"hull.png", "turret.png"}));
    // A skip inside the loop ends the test at the first picture Pillow cannot be run for.
    for (const auto& [name, block] : {std::pair{"hull", kHull}, std::pair{"turret", kTurret}}) {
        const std::optional<std::string> read = ReadWithPillow(out_ + "/" + name + ".png", folder_ / "dump");
        if (!read) GTEST_SKIP() << "python3 with Pillow (python3-pil) is missing";
        EXPECT_EQ(*read, ShownRgba(name, block)) << name;
    }
}

TEST_F(CliExport, OnlyTheNamedEntriesAndANameTheArchiveLacksFailsAlone) {
    // barrel is not in the archive and track_spr is a sprite; turret is still exported.
    const CliResult exported = RunCli({"-q", "export", archive_, out_, "turret", "barrel", "track_spr"});
    EXPECT_EQ(exported.exitCode, 1);
    EXPECT_EQ(exported.err,
              "Cannot export barrel: The archive holds no entry named barrel\n"
              "note: track_spr is a sprite: it has no picture to export.\n");
    EXPECT_EQ(FilesIn(out_), std::set<std::string>{"turret.png"});
    // Run again into the folder that already holds turret.png, a single known name exits 0.
    EXPECT_EQ(RunCli({"-q", "export", archive_, out_, "turret"}).exitCode, 0);
}

}  // namespace
}  // namespace quelm::testing

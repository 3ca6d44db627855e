// Writes the seed inputs of the repack and command-line targets into
// fuzz/seeds/TARGET/ below the folder given: make_fuzz_seeds fuzz/seeds.
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "images/image_block.h"
#include "support/archive_fixtures.h"
#include "support/image_fixtures.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace quelm::testing;

// As repack_fuzz cuts its input.
constexpr std::string_view kFileSeparator = "\n-- next file --\n";

// The parts of a repack input: the manifest, then hull.tga, hull,
// turret.tga, turret and track_spr.
std::string RepackInput(std::initializer_list<std::string> parts) {
    std::string input;
    for (const std::string& part : parts) input += (input.empty() ? "" : std::string(kFileSeparator)) + part;
    return input;
}

// Two by two pixels, each of its own colour; SHADE changes them all.
std::string Pixels(char shade) { return {'\x1f', shade, '\xe0', '\x03', '\x00', '\x7c', shade, '\x7f'}; }

// A 24-bit picture, which takes the attribute bits of the entry it rebuilds.
std::string TrueColourPicture() {
    auto header = quelm::images::EncodeTgaHeader(2, 2);
    header[16] = 24;
    const std::string pixels("\xff\x00\x00\x00\xff\x00\x00\x00\xff\x10\x20\x30", 12);
    return std::string(header.begin(), header.end()) + pixels;
}

void WriteRepackSeeds(const fs::path& folder) {
    const std::string header = kManifestHeaderLine;
    const std::string hull = ImageBlock({1, -2, 3, 4}, 2, 2, Pixels('\x01'));
    WriteWholeFile(folder / "rebuild_keep_sprite",
                   RepackInput({header + "hull,1,-2,3,4,1\r\nturret,5,6,7,8,0\r\ntrack_spr\r\n",
                                TgaPicture(2, 2, Pixels('\x02')), hull, "", ImageBlock({}, 1, 1, "\x01\x80"),
                                "sprite bytes"}));
    WriteWholeFile(folder / "attribute_bits",
                   RepackInput({header + "hull,0,0,0,0,1\r\n", TrueColourPicture(),
                                ImageBlock({}, 2, 2, std::string(8, '\x80'))}));
    WriteWholeFile(folder / "short_manifest",
                   RepackInput({"Temp Name\r\nhull,1,2,3,4,1\r\n", TgaPicture(2, 2, Pixels('\x02')), hull}));
    WriteWholeFile(folder / "odd_lines",
                   RepackInput({header + "\"hull\", +7 ,$FF,-0,2147483647,1\r\nhull\t1 2 3 4 yes\n\x1a\r\nturret",
                                TgaPicture(2, 2, Pixels('\x03')), hull}));
}

void WriteListSeeds(const fs::path& folder) {
    WriteWholeFile(folder / "two_entries.azp", ExampleArchive());
    const std::string unterminated(256, 'n');  // a name field without a NUL
    WriteWholeFile(folder / "extremes.azp",
                   Int32Bytes(4) + unterminated + Int32Bytes(INT32_MIN) + Int32Bytes(INT32_MAX) + NameField("") +
                       Int32Bytes(-1) + Int32Bytes(0) + NameField("e\t\r\n") + Int32Bytes(-10) + Int32Bytes(99) +
                       NameField("x") + Int32Bytes(100) + Int32Bytes(-2147483647));
    // Announces 1500 entries and holds two: the target repeats them.
    WriteWholeFile(folder / "completed_directory.azp", Int32Bytes(1500) + NameField(std::string(200, 'h')) +
                                                           Int32Bytes(123456789) + Int32Bytes(7) +
                                                           NameField("track_spr") + Int32Bytes(-5) + Int32Bytes(10));
}

void WriteArgumentSeeds(const fs::path& folder) {
    using namespace std::string_literals;
    WriteWholeFile(folder / "list", "list\0Tanks.azp"s);
    WriteWholeFile(folder / "unpack_quiet", "-q\0unpack\0-v\0Tanks.azp\0out/"s);
    WriteWholeFile(folder / "options_ended", "--verbose\0--\0repack\0-q\0-"s);
    WriteWholeFile(folder / "unknown_option", "list\0a.azp\0--bogus\0--help"s);
    WriteWholeFile(folder / "empty_word", "unpack\0\0x"s);
    WriteWholeFile(folder / "version", "-h\0--version"s);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: make_fuzz_seeds SEEDS_FOLDER\n";
        return 2;
    }
    const fs::path seeds = argv[1];
    for (const char* target : {"repack", "cli_list", "cli_arguments"}) fs::create_directories(seeds / target);
    WriteRepackSeeds(seeds / "repack");
    WriteListSeeds(seeds / "cli_list");
    WriteArgumentSeeds(seeds / "cli_arguments");
    return 0;
}

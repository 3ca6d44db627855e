/*
 * Tests how a TGA picture becomes an image block. RebuildEntryFromPicture reads "hull.tga" in a
 * temporary folder and writes the entry file "hull" as a block header holding the anchors, width
 * and height, followed by 16-bit words, bottom row first and left to right. Tga composes picture
 * bytes field by field. The fixture writes both files, runs the rebuild and checks the header
 * before it hands back the words. The cases cover every image type and depth, origins, run-length
 * packets, where each word's attribute bit 0x8000 comes from, band-wise comparison of large
 * blocks, notes, and refusals that must leave the entry file as it was.
 */
#include "images/tga_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/image_fixtures.h"
#include "support/test_support.h"
#include "images/image_block.h"

namespace quelm::images {
namespace {

namespace fs = std::filesystem;
using testing::ImageBlock;
using testing::ReadWholeFile;
using testing::Uint16Bytes;
using testing::WriteWholeFile;

// Joins the two-byte form of each word, in order, into one string of pixel or map bytes.
std::string Words(const std::vector<std::uint16_t>& words) {
    std::string bytes;
    for (std::uint16_t word : words) bytes += Uint16Bytes(word);
    return bytes;
}

// A TGA file, composed field by field.
struct Tga {
    // Image type as in the TGA header: 1 is colour-mapped, 2 is true-colour and 3 is grey, and
    // adding 8 gives the run-length form of each.
    unsigned char type = 2;
    unsigned char pixelBits = 16;
    // Bit 0x20 puts the top row first and bit 0x10 stores rows right to left. The low four bits
    // count the attribute or alpha bits of a pixel.
    unsigned char descriptor = 0;
    std::uint16_t width = 3;
    std::uint16_t height = 2;
    std::string id{};
    std::string map{};  // the colour map's bytes; a map is declared when mapLength is not 0
    std::uint16_t mapFirst = 0;
    std::uint16_t mapLength = 0;
    unsigned char mapBits = 0;
    std::string pixels{};  // the pixel data as stored
    std::string footer{};

    // Lays out the 18-byte TGA header: the ID length; the colour-map type, which is 1 only when
    // mapLength is not 0; the first map index and map length; the map entry bits; an origin left
    // at zero; the width and height; the pixel depth; and the descriptor. The ID, map, pixels and
    // footer follow it.
    std::string Bytes() const {
        std::string header(18, '\0');
        header[0] = static_cast<char>(id.size());
        header[1] = mapLength != 0 ? 1 : 0;
        header[2] = static_cast<char>(type);
        header.replace(3, 4, Uint16Bytes(mapFirst) + Uint16Bytes(mapLength));
        header[7] = static_cast<char>(mapBits);
        header.replace(12, 4, Uint16Bytes(width) + Uint16Bytes(height));
        header[16] = static_cast<char>(pixelBits);
        header[17] = static_cast<char>(descriptor);
        return header + id + map + pixels + footer;
    }
};

// Eight zero bytes for the two offsets, then the TGA 2.0 signature with its closing null: 26 bytes
// that a reader must skip after the pixels.
const std::string kFooter = std::string(8, '\0') + "TRUEVISION-XFILE." + '\0';

// Converts pictures in a fresh folder, where the entry file "hull" is
// rebuilt from "hull.tga".
class TgaReading : public ::testing::Test {
protected:
    // The words of the block that RebuildEntryFromPicture makes of the picture over the
    // entry file, or where there is none.
    std::string ImportedWords(const Tga& picture, const std::optional<std::string>& entry = std::nullopt) {
        // Removes any entry file from an earlier case, so a case without an entry really has none.
        fs::remove(entryPath_);
        if (entry) WriteWholeFile(entryPath_, *entry);
        WriteWholeFile(picturePath_, picture.Bytes());
        RebuildEntryFromPicture(folder_.WithSeparator(), "hull", anchors_);
        const std::string block = ReadWholeFile(entryPath_);
        // The header must carry the fixture's anchors and the picture's own size, whatever block
        // the entry held before.
        EXPECT_EQ(block.substr(0, kBlockHeaderSize), ImageBlock(anchors_, picture.width, picture.height, ""));
        return block.substr(kBlockHeaderSize);
    }
    // The words over a block of the picture's size whose attribute bits are
    // all clear: pictures without bits of their own take those.
    std::string ImportedColours(const Tga& picture) {
        // A block of the same size with every word zero means no attribute bit is taken from the
        // old block. The words returned then show only what the picture itself supplies.
        const std::string clear(PixelByteCount(picture.width, picture.height), '\0');
        return ImportedWords(picture, ImageBlock({}, picture.width, picture.height, clear));
    }
    // The refusal of the header check alone; "" for none.
    std::string HeaderRefusal() const {
        // Runs only the header check on the written picture, so a test can tell which refusals it
        // finds without decoding any pixels.
        platform::File picture(picturePath_, platform::OpenMode::ReadShared);
        try {
            ReadTgaLayout(picture, "hull.tga");
            return "";
        } catch (const PictureError& refusal) {
            return refusal.what();
        }
    }

    // Declared before the two paths, so that it is already built when they are made from it.
    testing::TempFolder folder_;
    const std::string entryPath_ = folder_ / "hull";
    const std::string picturePath_ = folder_ / "hull.tga";
    // Written into the header of every rebuilt block.
    const AnchorRecord anchors_{1, -2, 3, -4};
};

// Four stored pixels of one depth and the block words they become. A 3 x 2
// picture stores them as p0 p1 p2 | p2 p2 p3 (bottom row first); its
// run-length form as the packets raw {p0 p1}, run 3 x {p2}, raw {p3}, the run
// going on from the first row into the second.
struct DepthCase {
    const char* label;
    Tga picture;  // uncompressed, without pixel data
    // Each element is one pixel's bytes as stored: one word, three or four bytes, or one index.
    std::array<std::string, 4> stored;
    std::array<std::uint16_t, 4> words;
};

TEST_F(TgaReading, EveryTypeAndDepthGivesTheBlockWords) {
    // Entries in blue, green, red order. The last, 04 84 08, becomes 0x0600: green 0x84 gives 16,
    // red 0x08 gives 1 and blue 0x04 gives 0.
    const std::string map24("\0\0\xFF" "\0\xFF\0" "\xFF\0\0" "\x04\x84\x08", 12);
    // As map24, with alpha 0x00, 0x80, 0xFF and 0x01; only the middle two set the attribute bit.
    const std::string map32("\0\0\xFF\0" "\0\xFF\0\x80" "\xFF\0\0\xFF" "\x04\x84\x08\x01", 16);
    const std::string map16 = Words({0xFC00, 0x03E0, 0x801F, 0x0600});
    // In the 32-bit case, red 0xC8 (200) becomes 24, although dropping three bits would give 25,
    // so channels are scaled. Alpha 0x7F is below half and leaves the bit clear. The map with
    // first index 5 is addressed by indices 5 to 8.
    const std::vector<DepthCase> cases = {
        {"true-colour 16-bit with an attribute bit: words unchanged", {.pixelBits = 16, .descriptor = 1},
         {Words({0xFC00}), Words({0x03E0}), Words({0x801F}), Words({0x1234})}, {0xFC00, 0x03E0, 0x801F, 0x1234}},
        {"true-colour 15-bit: the 15 bits kept", {.pixelBits = 15},
         {Words({0xFC00}), Words({0x03E0}), Words({0x801F}), Words({0x1234})}, {0x7C00, 0x03E0, 0x001F, 0x1234}},
        {"true-colour 24-bit: blue, green, red", {.pixelBits = 24},
         {std::string("\0\0\xFF", 3), std::string("\0\xFF\0", 3), std::string("\xFF\0\0", 3), "\x04\x84\x08"},
         {0x7C00, 0x03E0, 0x001F, 0x0600}},
        {"true-colour 32-bit: alpha from half up sets the bit", {.pixelBits = 32},
         {std::string("\0\0\xFF\0", 4), std::string("\0\xFF\0\x80", 4), std::string("\xFF\0\0\xFF", 4),
          "\x32\x64\xC8\x7F"},
         {0x7C00, 0x83E0, 0x801F, 0x6186}},
        {"grey 8-bit", {.type = 3, .pixelBits = 8},
         {std::string(1, '\0'), "\xFF", "\x80", "\x42"}, {0x0000, 0x7FFF, 0x4210, 0x2108}},
        {"grey 16-bit: grey, then alpha", {.type = 3, .pixelBits = 16},
         {std::string(2, '\0'), std::string("\xFF\0", 2), "\x80\xFF", "\x42\x80"}, {0x0000, 0x7FFF, 0xC210, 0xA108}},
        {"colour-mapped, 24-bit entries", {.type = 1, .pixelBits = 8, .map = map24, .mapLength = 4, .mapBits = 24},
         {std::string(1, '\0'), "\x01", "\x02", "\x03"}, {0x7C00, 0x03E0, 0x001F, 0x0600}},
        {"colour-mapped, 32-bit entries: their alpha",
         {.type = 1, .pixelBits = 8, .map = map32, .mapLength = 4, .mapBits = 32},
         {std::string(1, '\0'), "\x01", "\x02", "\x03"}, {0x7C00, 0x83E0, 0x801F, 0x0600}},
        {"colour-mapped, 16-bit entries with an attribute bit unchanged, the first index 5",
         {.type = 1, .pixelBits = 8, .descriptor = 1, .map = map16, .mapFirst = 5, .mapLength = 4, .mapBits = 16},
         {"\x05", "\x06", "\x07", "\x08"}, {0xFC00, 0x03E0, 0x801F, 0x0600}},
        {"colour-mapped, 15-bit entries, the first index 254",
         {.type = 1, .pixelBits = 8, .map = map16, .mapFirst = 254, .mapLength = 4, .mapBits = 15},
         {"\xFE", "\xFF", "\xFF", "\xFE"}, {0x7C00, 0x03E0, 0x03E0, 0x7C00}},
    };
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(c.label);
        const auto& [p0, p1, p2, p3] = c.stored;
        const auto& [w0, w1, w2, w3] = c.words;
        // Expected block: p0 p1 p2 for the bottom row, then p2 p2 p3.
        const std::string expected = Words({w0, w1, w2, w2, w2, w3});
        Tga uncompressed = c.picture;
        uncompressed.pixels = p0 + p1 + p2 + p2 + p2 + p3;
        Tga runLength = c.picture;
        // Adding 8 turns each type into its run-length form.
        runLength.type = static_cast<unsigned char>(runLength.type + 8);
        // A packet header's top bit marks a run, and its low seven bits hold the count minus one:
        // 0x01 is two raw pixels, 0x82 is a run of three and 0x00 is one raw pixel.
        runLength.pixels = "\x01" + p0 + p1 + "\x82" + p2 + '\0' + p3;

        EXPECT_EQ(ImportedColours(uncompressed), expected);
        EXPECT_EQ(ImportedColours(runLength), expected) << "run-length";
    }
}

// Words 0x8001 and 0x8006 carry the attribute bit, which descriptor 1 declares and keeps.
TEST_F(TgaReading, OriginsIdsMapsPacketsAndFootersGiveTheBlockInItsOrder) {
    // The block words 1 2 3 | 4 5 6, bottom row first, left to right.
    const std::string block = Words({0x8001, 2, 3, 4, 5, 0x8006});
    struct Case {
        const char* label;
        Tga picture;
        std::string words;
    };
    // Top row first and right to left, the white first stored pixel of the 24-bit case is the last
    // block word. In the run-length cases, a packet that runs past the last pixel is cut, and
    // packets after the last pixel are left unread.
    const std::vector<Case> cases = {
        {"as the unpack writes it", {.descriptor = 0x01, .pixels = block}, block},
        {"top row first", {.descriptor = 0x21, .pixels = Words({4, 5, 0x8006, 0x8001, 2, 3})}, block},
        {"rows right to left", {.descriptor = 0x11, .pixels = Words({3, 2, 0x8001, 0x8006, 5, 4})}, block},
        {"top first, right to left", {.descriptor = 0x31, .pixels = Words({0x8006, 5, 4, 3, 2, 0x8001})}, block},
        {"24-bit top first, alpha bits and right-to-left bit set",
         {.pixelBits = 24, .descriptor = 0x38, .pixels = std::string(3, '\xFF') + std::string(15, '\0')},
         Words({0, 0, 0, 0, 0, 0x7FFF})},
        {"an image ID, an unused colour map and a footer",
         {.descriptor = 0x01, .id = "hull_olive.tga", .map = std::string(6, '\x77'), .mapLength = 2, .mapBits = 24, .pixels = block,
          .footer = kFooter},
         block},
        {"run-length, top first: a raw packet across the row end, a run past the last pixel",
         {.type = 10, .descriptor = 0x21, .pixels = "\x03" + Words({4, 5, 0x8006, 0x8001}) + "\x84" + Words({2})},
         Words({0x8001, 2, 2, 4, 5, 0x8006})},
        {"run-length with a footer",
         {.type = 10, .pixels = "\x85" + Words({9}) + "\x85" + Words({7}), .footer = kFooter},
         Words({9, 9, 9, 9, 9, 9})},
        {"no pixels", {.type = 10, .width = 0, .pixels = "\x85" + Words({9})}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ImportedColours(c.picture), c.words) << c.label;
}

// Each 5-bit value is expanded by bit replication (blue and red) and by rounded scaling (green),
// and both must map back to it. Value 3 gives 24 and 25.
TEST_F(TgaReading, FiveBitValuesComeBackFromTheirEightBitExpansions) {
    Tga picture{.pixelBits = 24, .width = 32, .height = 1};
    std::vector<std::uint16_t> words;
    for (unsigned value = 0; value < 32; ++value) {
        const auto replicated = static_cast<char>(value << 3 | value >> 2);
        const auto scaled = static_cast<char>((value * 255 + 15) / 31);
        picture.pixels += std::string{replicated, scaled, replicated};  // blue, green, red
        words.push_back(static_cast<std::uint16_t>(value << 10 | value << 5 | value));
    }
    EXPECT_EQ(ImportedColours(picture), Words(words));
}

// The case labels rank the sources of the bit. First come a picture's own 16-bit words with a
// declared bit. Next, alpha that varies, set from 0x80 up. Then the bits of a replaced block of
// the same width and height. Otherwise every bit is set.
TEST_F(TgaReading, TheAttributeBitComesFromThePictureThenTheReplacedBlockElseIsSet) {
    const Tga noBits{.pixelBits = 24, .width = 2, .height = 2, .pixels = std::string(12, '\0')};
    // The bits of these words are set, clear, set, set, which is oldBits.
    const std::string oldWords = Words({0x8000, 0x7FFF, 0xFFFF, 0x8123});
    const std::string oldBlock = ImageBlock({}, 2, 2, oldWords);
    const std::string oldBits = Words({0x8000, 0, 0x8000, 0x8000});
    const std::string everyBit = Words({0x8000, 0x8000, 0x8000, 0x8000});
    // Black pixels of alpha a0 to a3, as 32-bit pixels and through a map.
    const auto alphas = [](std::string a) {
        return Tga{.pixelBits = 32, .width = 2, .height = 2,
                   .pixels = std::string(3, '\0') + a[0] + std::string(3, '\0') + a[1] + std::string(3, '\0') + a[2] +
                             std::string(3, '\0') + a[3]};
    };
    // Two black entries, with alpha 0x7F and 0x80, picked by the indices 0, 0, 1, 1.
    const Tga mappedAlphas{.type = 1, .pixelBits = 8, .width = 2, .height = 2,
                           .map = std::string("\0\0\0\x7F\0\0\0\x80", 8), .mapLength = 2, .mapBits = 32,
                           .pixels = std::string("\0\0\x01\x01", 4)};
    const Tga ownWords{.width = 2, .height = 2, .pixels = Words({0, 0x8000, 0, 0})};
    Tga declaredWords = ownWords;
    declaredWords.descriptor = 1;
    struct Case {
        const char* label;
        Tga picture;
        std::optional<std::string> entry;
        std::string words;
    };
    // A block cut within its third word gives a clear bit for that word and for any missing one. A
    // height that matches only in its low 16 bits counts as another size.
    const std::vector<Case> cases = {
        {"1: 16-bit words that declare the bit keep theirs", declaredWords, oldBlock, Words({0, 0x8000, 0, 0})},
        {"2: alpha from half up", alphas({'\0', '\x7F', '\x80', '\xFF'}), oldBlock, Words({0, 0, 0x8000, 0x8000})},
        {"2: alpha of map entries", mappedAlphas, std::nullopt, Words({0, 0, 0x8000, 0x8000})},
        {"3: no alpha", noBits, oldBlock, oldBits},
        {"3: alpha the same everywhere", alphas(std::string(4, '\xFF')), oldBlock, oldBits},
        {"3: 16-bit words that declare no bit", ownWords, oldBlock, oldBits},
        {"3: a block that ends inside its third word", noBits, ImageBlock({}, 2, 2, oldWords.substr(0, 5)),
         Words({0x8000, 0, 0, 0})},
        {"4: a block of another width", noBits, ImageBlock({}, 4, 1, oldWords), everyBit},
        {"4: a block of another height", noBits, ImageBlock({}, 2, 3, oldWords + oldWords), everyBit},
        {"4: a block whose height is the same in its low 16 bits only", noBits,
         ImageBlock({}, 2, 2, oldWords).replace(286, 1, "\x01"), everyBit},
        {"4: a block header alone, cut short", noBits, oldBlock.substr(0, 300), everyBit},
        {"4: no entry file", noBits, std::nullopt, everyBit},
        {"4: alpha the same everywhere, no entry file", alphas(std::string(4, '\0')), std::nullopt, everyBit},
    };
    for (const Case& c : cases) EXPECT_EQ(ImportedWords(c.picture, c.entry), c.words) << c.label;
}

// A block of about 2 MB takes several bands of rows, which arrive upwards or,
// top row first, downwards: the block comes out as decoded whole in memory,
// an entry file that already holds it is left untouched, and one that
// differs in a single row of its first or last band is written whole.
TEST_F(TgaReading, ALargeBlockIsComparedAndWrittenBandByBand) {
    // A 24-bit picture of 1024 x 1000 gives about 2 MB of words.
    constexpr std::uint16_t kWidth = 1024, kHeight = 1000;
    std::string stored(3 * std::size_t{kWidth} * kHeight, '\0');
    // A pattern of period 251 bytes, so no two rows are alike.
    for (std::size_t i = 0; i < stored.size(); ++i) stored[i] = static_cast<char>(i * 7 % 251);
    std::string oldWords(2 * std::size_t{kWidth} * kHeight, '\0');
    for (std::size_t i = 1; i < oldWords.size(); i += 6) oldWords[i] = '\x80';  // every third word's bit
    std::string oldBlock = ImageBlock({}, kWidth, kHeight, oldWords);
    const std::size_t rowBytes = 2 * std::size_t{kWidth};
    const auto bytes = [](std::string& text) {
        return std::span(reinterpret_cast<unsigned char*>(text.data()), text.size());
    };
    for (const unsigned descriptor : {0x00U, 0x20U}) {  // bottom row first, top row first
        const Tga picture{.pixelBits = 24, .descriptor = static_cast<unsigned char>(descriptor), .width = kWidth, .height = kHeight,
                          .pixels = stored};
        std::string pictureBytes = picture.Bytes();
        std::string words(oldWords.size(), '\0');
        // The expected block is built from the library's own steps: the header check, the pixel
        // decode, then the bits taken from the old block.
        const TgaLayout layout = CheckTgaHeader("hull.tga", bytes(pictureBytes).first(18), pictureBytes.size());
        DecodeTgaPixels(layout, bytes(pictureBytes), bytes(words));
        TakeAttributeBits(bytes(oldBlock), kWidth, kHeight, bytes(words));
        const std::string expected = ImageBlock(anchors_, kWidth, kHeight, words);
        WriteWholeFile(picturePath_, pictureBytes);
        // -1 changes no row. Row 0 falls in the bottom band and the last row in the top band.
        for (const int differingRow : {-1, 0, kHeight - 1}) {  // none, in the bottom band, in the top band
            const std::string label = "descriptor " + std::to_string(descriptor) + ", row " + std::to_string(differingRow);
            std::string entry = expected;
            // Flips the lowest bit of one byte of the second word in that row.
            if (differingRow >= 0) entry[kBlockHeaderSize + static_cast<std::size_t>(differingRow) * rowBytes + 2] ^= 0x01;
            WriteWholeFile(entryPath_, entry);
            // Goes back a day, rounded down to whole seconds, so the comparison below still holds
            // on file systems that store coarse times.
            const auto longAgo =
                std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now() - std::chrono::hours(24));
            fs::last_write_time(entryPath_, longAgo);

            RebuildEntryFromPicture(folder_.WithSeparator(), "hull", anchors_);
            EXPECT_TRUE(ReadWholeFile(entryPath_) == expected) << label;
            // The time is kept only when the entry already held the block, which shows that an
            // equal file is not rewritten.
            EXPECT_EQ(fs::last_write_time(entryPath_) == longAgo, differingRow < 0) << label;
        }
    }
}

TEST_F(TgaReading, TheRebuildNotesSizesBitsNotTakenFromThePictureAndOtherCases) {
    const Tga noBits{.pixelBits = 24, .width = 2, .height = 1, .pixels = std::string(6, '\0')};
    const std::string noBitsNote = "hull.tga has no attribute bits of its own (no alpha channel, or the same alpha "
                                   "everywhere)";
    const std::string everyBitNote =
        noBitsNote + " and replaces no block of its size: every pixel's attribute bit is set, the whole picture is tank.";
    const std::string keptBitsNote = noBitsNote + ": its pixels keep the attribute bits of the block it replaces.";
    struct Case {
        const char* label;
        Tga picture;
        std::optional<std::string> entry;
        std::vector<std::string> notes;
    };
    // A note appears only when the bits do not come from the picture and change something, or when
    // the sizes differ. The size note comes before the every-bit note.
    const std::vector<Case> cases = {
        {"bits of its own, the same size", {.descriptor = 1, .width = 2, .height = 1, .pixels = Words({1, 2})},
         ImageBlock({}, 2, 1, Words({3, 4})), {}},
        {"bits of the replaced block", noBits, ImageBlock({}, 2, 1, Words({0x8003, 4})), {keptBitsNote}},
        {"bits of the replaced block, which it equals: nothing to tell", noBits,
         ImageBlock(anchors_, 2, 1, Words({0x8000, 0})), {}},
        {"no entry file", noBits, std::nullopt, {everyBitNote}},
        {"another size, bits of its own", {.descriptor = 1, .width = 2, .height = 1, .pixels = Words({1, 2})},
         ImageBlock({}, 1, 3, Words({3, 4, 5})),
         {"hull.tga: the picture's 2 x 1 pixels differ from the 1 x 3 of the block it replaces."}},
        {"another size, no bits", noBits, ImageBlock({}, 3, 1, ""),
         {"hull.tga: the picture's 2 x 1 pixels differ from the 3 x 1 of the block it replaces.", everyBitNote}},
    };
    for (const Case& c : cases) {
        fs::remove(entryPath_);
        if (c.entry) WriteWholeFile(entryPath_, *c.entry);
        WriteWholeFile(picturePath_, c.picture.Bytes());
        EXPECT_EQ(RebuildEntryFromPicture(folder_.WithSeparator(), "hull", anchors_).notes, c.notes) << c.label;
    }

    // On a folder that ignores case, hull.TGA and hull.tga would be the same file.
    if (platform::Folder(folder_.WithSeparator()).IgnoresCase()) GTEST_SKIP() << "the folder ignores case";
    WriteWholeFile(folder_ / "hull.TGA", "the modder's save");
    WriteWholeFile(folder_ / "hull.Tga", "another");
    WriteWholeFile(entryPath_, ImageBlock({}, 2, 1, Words({3, 4})));
    WriteWholeFile(picturePath_, Tga{.descriptor = 1, .width = 2, .height = 1, .pixels = Words({3, 4})}.Bytes());
    // Every other name that differs from hull.tga only in case gets its own note, even though the
    // picture is valid.
    EXPECT_EQ(RebuildEntryFromPicture(folder_.WithSeparator(), "hull", anchors_).notes,
              (std::vector<std::string>{"hull.Tga lies beside hull.tga, and the repack reads hull.tga.",
                                        "hull.TGA lies beside hull.tga, and the repack reads hull.tga."}));
}

TEST_F(TgaReading, RefusalsNameThePictureAndLeaveTheEntryFile) {
    struct Case {
        std::string picture;
        std::string refusal;  // behind "hull.tga: "
        // False where only the pixel decode can find the fault.
        bool byHeader = true;  // the header check finds it, without the pixels
    };
    const std::string as24Bit = ": save it as 24-bit TGA";
    // Map entries 3 and 4 only, so indices 2 and 5 fall outside.
    const Tga mapped{.type = 1, .pixelBits = 8, .width = 2, .height = 1, .map = std::string(6, '\x10'),
                     .mapFirst = 3, .mapLength = 2, .mapBits = 24};
    Tga belowTheMap = mapped, beyondTheMap = mapped, mapCutShort = mapped, withoutMap = mapped;
    belowTheMap.pixels = "\x03\x02";
    beyondTheMap.pixels = "\x04\x05";
    mapCutShort.map.resize(5);
    withoutMap.map.clear();
    withoutMap.mapLength = 0;
    // Uncompressed files are found short from the header and file size alone. Run-length data must
    // be decoded first: a 32-bit header over 12 bytes of 16-bit pixels, packets that end early, or
    // runs that cover 3 of 6 pixels.
    const std::vector<Case> cases = {
        {"\x89PNG\r\n\x1a\n" + std::string("\0\0\0\rIHDR\0\0\x48\x49\0\0\x52\x44", 16),
         "a PNG file, not a TGA picture: save it as TGA"},
        {"\xFF\xD8\xFF\xE0" + std::string(40, '\0'), "a JPEG file, not a TGA picture: save it as TGA"},
        {"BM" + std::string(60, '\0'), "a BMP file, not a TGA picture: save it as TGA"},
        {"GIF89a" + std::string(20, '\0'), "a GIF file, not a TGA picture: save it as TGA"},
        {"", "0 bytes, too short for a TGA picture: save it as TGA"},
        {Tga{}.Bytes().substr(0, 17), "17 bytes, too short for a TGA picture: save it as TGA"},
        {Tga{.type = 0}.Bytes(), "image type 0, not a TGA picture that Quelm reads" + as24Bit},
        {Tga{.type = 32}.Bytes(), "image type 32, not a TGA picture that Quelm reads" + as24Bit},
        {Tga{}.Bytes().replace(1, 1, "\x02"), "colour-map type 2, not a TGA picture that Quelm reads" + as24Bit},
        {Tga{.pixelBits = 8}.Bytes(), "8-bit true-colour pixels, which Quelm does not read" + as24Bit},
        {Tga{.type = 11, .pixelBits = 24}.Bytes(), "24-bit grey pixels, which Quelm does not read" + as24Bit},
        {Tga{.type = 9, .pixelBits = 16}.Bytes(), "16-bit colour indices, which Quelm does not read" + as24Bit},
        {Tga{.type = 1, .pixelBits = 8, .map = "\x01\x02", .mapLength = 2, .mapBits = 8}.Bytes(),
         "8-bit colour-map entries, which Quelm does not read" + as24Bit},
        {withoutMap.Bytes(), "a colour-mapped picture without a colour map" + as24Bit},
        {belowTheMap.Bytes(), "colour index 2 outside the colour map (entries 3 to 4)" + as24Bit, false},
        {beyondTheMap.Bytes(), "colour index 5 outside the colour map (entries 3 to 4)" + as24Bit, false},
        {mapCutShort.Bytes(), "the file ends before all its 2 x 1 pixels: save the picture again"},
        {Tga{.pixels = std::string(11, '\0')}.Bytes(),
         "the file ends before all its 3 x 2 pixels: save the picture again"},
        {Tga{.pixelBits = 32, .pixels = std::string(12, '\x33')}.Bytes(),
         "a 32-bit header over 16-bit pixels, as ImageMagick writes them: save it again with -depth 8"},
        {Tga{.type = 10, .pixelBits = 32, .pixels = "\x05" + std::string(12, '\x33')}.Bytes(),
         "a 32-bit header over 16-bit pixels, as ImageMagick writes them: save it again with -depth 8", false},
        {Tga{.type = 10, .pixelBits = 24, .pixels = "\x01" + std::string(4, '\x33') + "\x83"}.Bytes(),
         "the file ends before all its 3 x 2 pixels: save the picture again", false},
        {Tga{.type = 10, .pixels = "\x81\x01\x02\x80\x01\x02"}.Bytes(),
         "the file ends before all its 3 x 2 pixels: save the picture again", false},
        {Tga{.width = 65535, .height = 16385}.Bytes(),
         "65535 x 16385 pixels, more than an image block can hold: make the picture smaller"},
    };
    // Twelve bytes of 0x5A for a 3 x 2 block, which each refusal must leave as it is.
    const std::string oldEntry = ImageBlock({}, 3, 2, std::string(12, '\x5A'));
    for (const Case& c : cases) {
        const std::string expected = "hull.tga: " + c.refusal;
        WriteWholeFile(entryPath_, oldEntry);
        WriteWholeFile(picturePath_, c.picture);
        try {
            RebuildEntryFromPicture(folder_.WithSeparator(), "hull", anchors_);
            ADD_FAILURE() << "no refusal, expected: " << expected;
        } catch (const PictureError& refusal) {
            EXPECT_EQ(refusal.what(), expected);
        }
        EXPECT_EQ(ReadWholeFile(entryPath_), oldEntry) << expected;
        // Only hull and hull.tga may remain.
        EXPECT_EQ(testing::FilesIn(folder_.Path()).size(), 2u) << expected;

        // The header check alone gives the same refusal where byHeader is true, and none
        // otherwise.
        EXPECT_EQ(HeaderRefusal(), c.byHeader ? expected : "");
    }
}

}  // namespace
}  // namespace quelm::images

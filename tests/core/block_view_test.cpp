/*
 * Tests the decoding of image entries into pictures, the mapping of 16-bit pixel words to 24-bit
 * colours, and the reading of one entry out of an archive file. Pixels follow a 484-byte header as
 * 2-byte words, low byte first, bottom row first. DecodeEntry returns an EntryView with the sides,
 * anchors and pixels top row first, or a reason in noPicture when there is no picture.
 */
#include "images/block_view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file.h"
#include "support/archive_fixtures.h"
#include "support/image_fixtures.h"
#include "support/test_support.h"

namespace quelm::testing {
namespace {

using images::DecodeEntry;
using images::EntryView;

std::span<const unsigned char> Bytes(const std::string& text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// Each word goes low byte first, so 0x8001 becomes the bytes 0x01, 0x80.
std::string Words(const std::vector<std::uint16_t>& words) {
    std::string bytes;
    for (const std::uint16_t word : words) bytes += {static_cast<char>(word & 0xFF), static_cast<char>(word >> 8)};
    return bytes;
}

// A block whose slot-0 width and height hold the given 32-bit values.
std::string BlockClaiming(std::int32_t width, std::int32_t height, const std::string& pixels) {
    // Only bytes 280 to 287, slot 0's width and height, change, so the header length and the
    // pixels stay as given.
    std::string block = ImageBlock({}, 0, 0, pixels);
    block.replace(280, 8, Int32Bytes(width) + Int32Bytes(height));
    return block;
}

TEST(DecodeEntry, GivesThePictureOrSaysWhyThereIsNone) {
    const std::string twoByTwo = Words({0x8001, 0x8002, 0x8003, 0x8004});  // stored bottom row first
    struct Case {
        const char* what;
        std::string name;
        std::string bytes;
        bool hasHeader;
        std::uint16_t width, height;
        std::string noPicture;
        std::vector<std::uint16_t> pixels;  // top row first
    };
    // 65537 keeps its low 16 bits and reads as width 1; 2 x 2 pixels need 484 + 2 × 4 = 492 bytes,
    // one more than the 491 given. The 65535 x 65535 claim is reported as too large rather than
    // too short. A name holding "spr" is never decoded, and a block too short for its header gives
    // 0 x 0.
    const Case cases[] = {
        {"a picture, rows turned top first", "hull", ImageBlock({1, -2, 3, 4}, 2, 2, twoByTwo), true, 2, 2, "",
         {0x8003, 0x8004, 0x8001, 0x8002}},
        {"bytes after the pixels are left out", "hull", ImageBlock({}, 1, 1, Words({0x7FFF}) + "tail"), true, 1, 1,
         "", {0x7FFF}},
        {"only the low 16 bits of the width count", "hull", BlockClaiming(65536 + 1, 1, Words({0x1234})), true, 1,
         1, "", {0x1234}},
        {"a sprite, whatever its bytes", "turret_spr_2", ImageBlock({}, 2, 2, twoByTwo), false, 0, 0,
         "A sprite entry: its bytes are kept as they are and never made a picture.", {}},
        {"shorter than a block header", "hull", std::string(483, '\x01'), false, 0, 0,
         "Too short for an image block: its header alone takes 484 bytes.", {}},
        {"no pixels", "hull", ImageBlock({}, 0, 7, ""), true, 0, 7, "The block holds no pixels: it is 0 x 7.", {}},
        {"one pixel byte short", "hull", ImageBlock({}, 2, 2, twoByTwo.substr(1)), true, 2, 2,
         "Too short for its 2 x 2 pixels: they need 492 bytes, the entry holds 491.", {}},
        {"the largest claim, held by no bytes", "hull", BlockClaiming(65535, 65535, ""), true, 65535, 65535,
         "Too large to show: 65535 x 65535 pixels.", {}},
    };
    for (const Case& c : cases) {
        const EntryView view = DecodeEntry(c.name, Bytes(c.bytes));
        EXPECT_EQ(view.hasHeader, c.hasHeader) << c.what;
        EXPECT_EQ(view.width, c.width) << c.what;
        EXPECT_EQ(view.height, c.height) << c.what;
        EXPECT_EQ(view.noPicture, c.noPicture) << c.what;
        EXPECT_EQ(view.pixels, c.pixels) << c.what;
    }
    // The anchors come through as stored, the negative one included.
    EXPECT_EQ(DecodeEntry("hull", Bytes(cases[0].bytes)).anchors, (images::AnchorRecord{1, -2, 3, 4}));
}

TEST(PixelColour, WidensEachFiveBitChannelAndIgnoresTheAttributeBit) {
    struct Case {
        std::uint16_t word;
        std::uint32_t colour;
    };
    // Red sits in bits 10 to 14, green in 5 to 9 and blue in 0 to 4; 31 widens to 0xFF, and 13, 15
    // and 7 become 0x6B, 0x7B and 0x39, while bit 15 changes nothing, as 0xFC00 shows.
    const Case cases[] = {
        {0x0000, 0x000000}, {0x7FFF, 0xFFFFFF}, {0xFC00, 0xFF0000}, {0x03E0, 0x00FF00}, {0x001F, 0x0000FF},
        // 13, 15 and 7 of 31: the demo's olive.
        {0x8000 | 13 << 10 | 15 << 5 | 7, 0x6B7B39},
    };
    for (const Case& c : cases) EXPECT_EQ(images::PixelColour(c.word), c.colour) << std::hex << c.word;
}

TEST(ShownColour, PutsACheckerboardWhereTheAttributeBitIsZeroWhenAsked) {
    // With bit 15 clear, the tested points fit squares 4 pixels a side: (0,0), (3,3) and (5,6)
    // fall on light squares, (4,0) and (0,4) on dark ones.
    const std::uint32_t light = images::ShownColour(0x7FFF, 0, 0, true);
    const std::uint32_t dark = images::ShownColour(0x7FFF, 4, 0, true);
    EXPECT_NE(light, dark);
    EXPECT_EQ(images::ShownColour(0x7FFF, 3, 3, true), light);
    EXPECT_EQ(images::ShownColour(0x7FFF, 0, 4, true), dark);
    EXPECT_EQ(images::ShownColour(0x7FFF, 5, 6, true), light);
    // Without the checkerboard, or with bit 15 set, the pixel's own colour is shown.
    EXPECT_EQ(images::ShownColour(0x7FFF, 5, 6, false), 0xFFFFFFU);
    EXPECT_EQ(images::ShownColour(0xFFFF, 4, 0, true), 0xFFFFFFU);
}

class ReadEntryView : public ::testing::Test {
protected:
    EntryView Read(const std::string& name, std::int64_t offset, std::int64_t size) {
        return images::ReadEntryView(path_, name, offset, size);
    }

    TempFolder folder_;
    std::string path_ = folder_ / "Tanks.azp";
};

TEST_F(ReadEntryView, ReadsJustTheEntryAtItsOffset) {
    const std::string first = ImageBlock({5, 6, 7, 8}, 1, 1, Words({0x1111}));
    const std::string second = ImageBlock({9, 10, 11, 12}, 1, 2, Words({0x2222, 0x3333}));
    WriteWholeFile(path_, PackedArchive({{"a", first}, {"b", second}}));
    // b starts after the 4-byte count, two 264-byte directory entries and a's 486-byte block: 532
    // + 486 = 1018.
    const auto offset = static_cast<std::int64_t>(4 + 2 * 264 + first.size());

    const EntryView view = Read("b", offset, static_cast<std::int64_t>(second.size()));

    EXPECT_EQ(view.anchors, (images::AnchorRecord{9, 10, 11, 12}));
    // The two rows stored bottom first come back top first, so 0x3333 precedes 0x2222.
    EXPECT_EQ(view.pixels, (std::vector<std::uint16_t>{0x3333, 0x2222}));
    // A reader that lets others read too: a second viewer, say.
    const platform::File other(path_, platform::OpenMode::ReadShared);
    EXPECT_EQ(Read("b", offset, static_cast<std::int64_t>(second.size())).pixels, view.pixels);
}

TEST_F(ReadEntryView, AnEntryTheArchiveDoesNotHoldWholeIsRefusedWithItsReason) {
    WriteWholeFile(path_, PackedArchive({{"a", BlockClaiming(65535, 65535, "")}}));
    struct Case {
        std::int64_t offset;
        std::int64_t size;
        std::string reason;
    };
    // The archive is 268 + 484 = 752 bytes. An end of 268 + 2147483647 = 2147483915 needs 64-bit
    // sums, and even a zero-size entry is refused when its offset, 753, passes the end.
    const Case cases[] = {
        {268, 2147483647, "The archive ends at byte 752, before the entry's end at byte 2147483915."},
        {753, 0, "The archive ends at byte 752, before the entry's end at byte 753."},
        {-1, 10, "The directory gives the entry a negative offset or size."},
        {268, -1, "The directory gives the entry a negative offset or size."},
    };
    for (const Case& c : cases) {
        try {
            Read("a", c.offset, c.size);
            ADD_FAILURE() << c.offset << " " << c.size;
        } catch (const std::runtime_error& failure) {
            EXPECT_EQ(std::string(failure.what()), c.reason);
        }
    }
    // What the archive does hold: a header claiming more than it has.
    EXPECT_EQ(Read("a", 268, 484).noPicture, "Too large to show: 65535 x 65535 pixels.");
}

TEST_F(ReadEntryView, AnArchiveThatCannotBeReadThrowsItsFileError) {
    EXPECT_THROW(Read("a", 268, 10), platform::FileError);  // no file
    WriteWholeFile(path_, PackedArchive({{"a", "0123456789"}}));
    // Held open for exclusive writing, the archive cannot be opened to read, so Read throws; a
    // sprite's view is made from its name alone.
    const platform::File writer(path_, platform::OpenMode::ReadWriteExclusive);
    EXPECT_THROW(Read("a", 268, 10), platform::FileError);
    EXPECT_FALSE(Read("a_spr", 268, 10).hasHeader) << "a sprite needs no reading";
}

}  // namespace
}  // namespace quelm::testing

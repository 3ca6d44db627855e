// One archive entry as a picture viewer shows it: the picture of its image
// block with the block's size and slot-0 anchors, or why it has no picture.
//
// Pixel words hold the attribute bit in bit 15 and 5 bits each of red (14-10),
// green (9-5) and blue (4-0); blocks store the bottom row first.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "images/image_block.h"

namespace quelm::images {

// The side of one square of the checkerboard that stands in for pixels whose
// attribute bit is 0.
inline constexpr int kCheckerSquare = 4;

struct EntryView {
    // False for a sprite and for an entry too short for a block header; the
    // size and anchors below are then zero.
    bool hasHeader = false;
    // Slot 0's width and height, their low 16 bits as the pictures take them.
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    AnchorRecord anchors;  // slot 0
    // Why there is no picture; empty when there is one.
    std::string noPicture;
    // width x height words, top row first; empty when there is no picture.
    std::vector<std::uint16_t> pixels;

    bool HasPicture() const { return !pixels.empty(); }
};

// Why an archive of archiveSize bytes does not hold the entry whole; empty
// when it does.
std::string PlacementFault(std::int64_t offset, std::int64_t size, std::int64_t archiveSize);

// Views an entry from its bytes: all of them, or at least the block header
// and the pixels it claims, where the entry holds that many.
EntryView DecodeEntry(std::string_view name, std::span<const unsigned char> bytes);

// Reads the entry of `size` bytes at `offset` of the archive and views it,
// reading no more of it than the view needs. The archive is held against
// writers for just this read. Throws, with a text that says why, for an entry
// that the archive does not hold whole and for an archive that cannot be read.
EntryView ReadEntryView(const std::string& archivePath, std::string_view name, std::int64_t offset,
                        std::int64_t size);

// 0xRRGGBB of a pixel word, each 5-bit channel widened to 8 bits.
std::uint32_t PixelColour(std::uint16_t word);

// The colour shown at column x, row y of a picture: the pixel's own, or with
// showAttribute, a square of a light and dark grey checkerboard where the
// pixel's attribute bit is 0.
std::uint32_t ShownColour(std::uint16_t word, int x, int y, bool showAttribute);

}  // namespace quelm::images

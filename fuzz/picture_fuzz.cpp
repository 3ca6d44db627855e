// Feeds any bytes to the picture reader as a TGA file: the header check, the
// decoding, and the attribute bits taken over from a block of the same size
// that holds the input's first bytes. No crash, no hang, no leak.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "images/image_block.h"
#include "images/tga_reader.h"

namespace {

using namespace quelm::images;

// The header check refuses files too short for their pixels, so a small input
// declares few pixels; the bound keeps longer runs with larger inputs quick.
constexpr std::uint64_t kLargestWords = 1 << 24;

void Decode(std::span<const unsigned char> picture) {
    const TgaLayout layout =
        CheckTgaHeader("fuzz.tga", picture.first(std::min(picture.size(), kTgaHeaderSize)), picture.size());
    if (PixelByteCount(layout.width, layout.height) > kLargestWords) return;
    std::vector<unsigned char> words(PixelByteCount(layout.width, layout.height));
    DecodeTgaPixels(layout, picture, words);
    const auto header = EncodeBlockHeader({}, layout.width, layout.height);
    std::vector<unsigned char> oldBlock(header.begin(), header.end());
    oldBlock.insert(oldBlock.end(), picture.begin(), picture.end());
    TakeAttributeBits(oldBlock, layout.width, layout.height, words);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        Decode(std::span(data, size));
    } catch (const PictureError&) {
        // A refusal is an answer.
    }
    return 0;
}

/*
 * Turns one archive entry into what a picture viewer shows. ReadEntryView opens the archive shared
 * and checks that it holds the entry whole. It reads the block header and then only as many pixel
 * bytes as the header claims, capped by the entry's size and the viewing limit, and hands them to
 * DecodeEntry. DecodeEntry takes the size and slot-0 anchors from the header and asks
 * NoPictureReason whether a picture can be shown; only then does it flip the rows to top-first
 * order. PixelColour and ShownColour turn each word into the colour drawn.
 */
#include "images/block_view.h"

#include <algorithm>
#include <stdexcept>

#include "core/limits.h"
#include "core/little_endian.h"
#include "core/path_text.h"
#include "platform/file.h"

namespace quelm::images {

namespace {

constexpr std::uint16_t kAttributeBit = 0x8000;
constexpr std::uint32_t kLightSquare = 0xC0C0C0;
constexpr std::uint32_t kDarkSquare = 0x808080;

std::string SizeText(std::uint16_t width, std::uint16_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// The reason a block with this header and this many bytes has no picture;
// empty when it has one.
std::string NoPictureReason(const EntryView& view, std::size_t byteCount) {
    // The product is taken in 64 bits: 65535 x 65535 would overflow an int. A zero width or height
    // gives no picture.
    const std::uint64_t pixelCount = std::uint64_t{view.width} * view.height;
    if (pixelCount == 0) return "The block holds no pixels: it is " + SizeText(view.width, view.height) + ".";
    if (pixelCount > kMaxViewedPixels)
        return "Too large to show: " + SizeText(view.width, view.height) + " pixels.";
    // The header's bytes count too. For example, a 2 x 3 block needs kBlockHeaderSize + 12 bytes.
    const std::uint64_t needed = kBlockHeaderSize + PixelByteCount(view.width, view.height);
    if (byteCount < needed)
        return "Too short for its " + SizeText(view.width, view.height) + " pixels: they need " +
               std::to_string(needed) + " bytes, the entry holds " + std::to_string(byteCount) + ".";
    return {};
}

// The pixel words top row first; the block holds them bottom row first.
std::vector<std::uint16_t> TopRowFirst(const unsigned char* pixels, std::uint16_t width, std::uint16_t height) {
    std::vector<std::uint16_t> words(std::size_t{width} * height);
    for (std::size_t row = 0; row < height; ++row) {
        // Output row r comes from stored row height-1-r. With height 3 and width 2, row 0 starts
        // at byte 2*2*2 = 8 of the pixels.
        const unsigned char* stored = pixels + 2 * (height - 1 - row) * std::size_t{width};
        for (std::size_t column = 0; column < width; ++column)
            words[row * width + column] = GetUint16(stored + 2 * column);
    }
    return words;
}

void CheckPlacement(std::int64_t offset, std::int64_t size, std::int64_t archiveSize) {
    const std::string fault = PlacementFault(offset, size, archiveSize);
    if (!fault.empty()) throw std::runtime_error(fault);
}

// Reads `count` bytes of the entry from `from` on into bytes, which grows to hold them.
void ReadMore(platform::File& archive, std::int64_t offset, std::size_t count, std::vector<unsigned char>& bytes) {
    const std::size_t from = bytes.size();
    // The new bytes go after those already read, so a second call reads on from where the first
    // stopped.
    bytes.resize(from + count);
    archive.Seek(offset + static_cast<std::int64_t>(from));
    archive.ReadPadded(bytes.data() + from, count);
}

}  // namespace

std::string PlacementFault(std::int64_t offset, std::int64_t size, std::int64_t archiveSize) {
    // Negatives are refused first, so the subtraction below compares meaningful sizes.
    if (offset < 0 || size < 0) return "The directory gives the entry a negative offset or size.";
    // Testing size against archiveSize - offset, once offset is within the archive, avoids adding
    // offset and size. For example, archive 100, offset 90, size 20: 20 > 10 gives a fault.
    if (offset > archiveSize || size > archiveSize - offset)
        return "The archive ends at byte " + std::to_string(archiveSize) + ", before the entry's end at byte " +
               std::to_string(offset + size) + ".";
    return {};
}

EntryView DecodeEntry(std::string_view name, std::span<const unsigned char> bytes) {
    EntryView view;
    if (IsSpriteEntry(name)) {
        view.noPicture = "A sprite entry: its bytes are kept as they are and never made a picture.";
        return view;
    }
    if (bytes.size() < kBlockHeaderSize) {
        view.noPicture = "Too short for an image block: its header alone takes " +
                         std::to_string(kBlockHeaderSize) + " bytes.";
        return view;
    }
    view.hasHeader = true;
    // The width and height are the low 16 bits of slot 0's two 32-bit fields.
    view.width = GetUint16(&bytes[kSizeTableOffset]);
    view.height = GetUint16(&bytes[kSizeTableOffset + 4]);
    view.anchors = DecodeAnchors(&bytes[kAnchorTableOffset]);
    view.noPicture = NoPictureReason(view, bytes.size());
    // Pixels are filled only when there is no reason against them, so HasPicture is true exactly
    // when noPicture is empty.
    if (view.noPicture.empty()) view.pixels = TopRowFirst(&bytes[kBlockHeaderSize], view.width, view.height);
    return view;
}

EntryView ReadEntryView(const std::string& archivePath, std::string_view name, std::int64_t offset,
                        std::int64_t size) {
    // A sprite needs none of its bytes, so the archive is not opened.
    if (IsSpriteEntry(name)) return DecodeEntry(name, {});
    platform::File archive(archivePath, platform::OpenMode::ReadShared);
    CheckPlacement(offset, size, archive.Size());
    const auto entrySize = static_cast<std::uint64_t>(size);
    std::vector<unsigned char> bytes;
    // This reads the header, or the whole entry when it is shorter. A short entry then reaches
    // DecodeEntry, which says why it has no picture.
    ReadMore(archive, offset, static_cast<std::size_t>(std::min<std::uint64_t>(entrySize, kBlockHeaderSize)), bytes);
    if (bytes.size() == kBlockHeaderSize) {
        // The pixels the header claims, as far as the entry holds them and a
        // view shows them.
        const std::uint64_t pixelBytes = PixelByteCount(GetUint16(&bytes[kSizeTableOffset]),
                                                        GetUint16(&bytes[kSizeTableOffset + 4]));
        // Two bytes per pixel caps the read at 2 * kMaxViewedPixels. A larger picture is refused
        // anyway. The subtraction cannot wrap, because a whole header was read.
        const std::uint64_t wanted = std::min({pixelBytes, 2 * kMaxViewedPixels, entrySize - kBlockHeaderSize});
        ReadMore(archive, offset, static_cast<std::size_t>(wanted), bytes);
    }
    return DecodeEntry(name, bytes);
}

std::uint32_t PixelColour(std::uint16_t word) {
    const auto widen = [word](int shift) {
        const std::uint32_t channel = (word >> shift) & 0x1F;
        // This repeats the channel's top bits in the new low bits: 31 gives 248|7 = 255, 16 gives
        // 128|4 = 132, and 0 stays 0.
        return channel << 3 | channel >> 2;
    };
    // The masks drop bit 15, so the attribute bit never tints the colour.
    return widen(10) << 16 | widen(5) << 8 | widen(0);
}

std::uint32_t ShownColour(std::uint16_t word, int x, int y, bool showAttribute) {
    if (!showAttribute || (word & kAttributeBit) != 0) return PixelColour(word);
    // The squares alternate with the sum of the square indices. With kCheckerSquare 4, x=5, y=2
    // gives 1+0, which is odd, so that pixel is dark.
    return (x / kCheckerSquare + y / kCheckerSquare) % 2 == 0 ? kLightSquare : kDarkSquare;
}

}  // namespace quelm::images

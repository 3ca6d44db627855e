#include "images/tga_reader.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "core/little_endian.h"
#include "images/image_block.h"

namespace quelm::images {

namespace {

using namespace std::string_view_literals;

// Header fields.
constexpr std::size_t kIdLengthAt = 0;
constexpr std::size_t kMapTypeAt = 1;
constexpr std::size_t kImageTypeAt = 2;
constexpr std::size_t kMapFirstIndexAt = 3;
constexpr std::size_t kMapLengthAt = 5;
constexpr std::size_t kMapEntryBitsAt = 7;
constexpr std::size_t kWidthAt = 12;
constexpr std::size_t kHeightAt = 14;
constexpr std::size_t kPixelBitsAt = 16;
constexpr std::size_t kDescriptorAt = 17;

constexpr unsigned char kAttributeBitCount = 0x0F;
constexpr unsigned char kRightToLeft = 0x10;
constexpr unsigned char kTopFirst = 0x20;
constexpr unsigned char kRunLengthTypeOffset = 8;  // added to the type of the uncompressed form
constexpr unsigned kRepeatPacket = 0x80;
constexpr unsigned kPacketCountBits = 0x7F;
constexpr std::uint64_t kLargestPacket = 128;
constexpr std::uint16_t kColourBits = 0x7FFF;  // all but the attribute bit
constexpr std::uint16_t kAttributeBit = 0x8000;
constexpr unsigned char kAttributeBitOfHighByte = 0x80;
constexpr unsigned kHalfAlpha = 128;  // of 255: alpha from here up makes a pixel tank

struct Signature {
    std::string_view bytes;
    const char* format;
};

// Pictures of other formats that end up under a .tga name.
constexpr Signature kOtherFormats[] = {
    {"\x89PNG\r\n\x1a\n"sv, "PNG"}, {"\xFF\xD8\xFF"sv, "JPEG"}, {"BM"sv, "BMP"},   {"GIF8"sv, "GIF"},
    {"II*\0"sv, "TIFF"},            {"MM\0*"sv, "TIFF"},        {"8BPS"sv, "PSD"}, {"gimp xcf"sv, "GIMP XCF"},
};

[[noreturn]] void Refuse(const std::string& pictureName, const std::string& what, const char* toDo) {
    throw PictureError(pictureName + ": " + what + ": " + toDo);
}

constexpr const char* kSaveAsTga = "save it as TGA";
constexpr const char* kSaveAs24Bit = "save it as 24-bit TGA";

std::string Dimensions(const TgaLayout& layout) {
    return std::to_string(layout.width) + " x " + std::to_string(layout.height) + " pixels";
}

[[noreturn]] void RefuseEndedFile(const TgaLayout& layout) {
    Refuse(layout.pictureName, "the file ends before all its " + Dimensions(layout), "save the picture again");
}

[[noreturn]] void RefuseSixteenBitPixelsUnderDeeperHeader(const TgaLayout& layout) {
    Refuse(layout.pictureName,
           "a " + std::to_string(layout.pixelBits) + "-bit header over 16-bit pixels, as ImageMagick writes them",
           "save it again with -depth 8");
}

bool HasDeeperTrueColourHeader(const TgaLayout& layout) {
    return layout.colours == TgaColours::TrueColour && layout.pixelBits > 16;
}

// ImageMagick 6 saves 16-bit pictures with a 24- or 32-bit header over
// their 16-bit pixels: uncompressed, the file then has exactly the length
// of 16-bit pixels.
void RefuseUncompressedSixteenBitPixelsUnderDeeperHeader(const TgaLayout& layout, std::uint64_t fileSize) {
    if (HasDeeperTrueColourHeader(layout) && !layout.runLength &&
        fileSize == layout.pixelDataOffset + 2 * std::uint64_t{layout.width} * layout.height)
        RefuseSixteenBitPixelsUnderDeeperHeader(layout);
}

void RefuseOtherFormats(const std::string& pictureName, std::span<const unsigned char> start) {
    const std::string_view bytes(reinterpret_cast<const char*>(start.data()), start.size());
    for (const Signature& other : kOtherFormats) {
        if (bytes.starts_with(other.bytes))
            Refuse(pictureName, std::string("a ") + other.format + " file, not a TGA picture", kSaveAsTga);
    }
}

std::uint64_t BytesPer(unsigned bits) { return (bits + 7) / 8; }

bool IsColourDepth(unsigned bits) { return bits == 15 || bits == 16 || bits == 24 || bits == 32; }

bool IsReadDepth(TgaColours colours, unsigned bits) {
    switch (colours) {
        case TgaColours::Mapped: return bits == 8;
        case TgaColours::TrueColour: return IsColourDepth(bits);
        case TgaColours::Grey: return bits == 8 || bits == 16;
    }
    return false;
}

const char* DepthNoun(TgaColours colours) {
    switch (colours) {
        case TgaColours::Mapped: return "colour indices";
        case TgaColours::TrueColour: return "true-colour pixels";
        case TgaColours::Grey: return "grey pixels";
    }
    return "";
}

// The colours and compression of an image type, or a refusal.
void TakeImageType(TgaLayout& layout, unsigned type) {
    layout.runLength = type > kRunLengthTypeOffset;
    switch (layout.runLength ? type - kRunLengthTypeOffset : type) {
        case 1: layout.colours = TgaColours::Mapped; return;
        case 2: layout.colours = TgaColours::TrueColour; return;
        case 3: layout.colours = TgaColours::Grey; return;
        default:
            Refuse(layout.pictureName, "image type " + std::to_string(type) + ", not a TGA picture that Quelm reads",
                   kSaveAs24Bit);
    }
}

void CheckDepths(const TgaLayout& layout) {
    if (!IsReadDepth(layout.colours, layout.pixelBits))
        Refuse(layout.pictureName,
               std::to_string(layout.pixelBits) + "-bit " + DepthNoun(layout.colours) + ", which Quelm does not read",
               kSaveAs24Bit);
    if (layout.colours != TgaColours::Mapped) return;
    if (layout.mapLength == 0)
        Refuse(layout.pictureName, "a colour-mapped picture without a colour map", kSaveAs24Bit);
    if (!IsColourDepth(layout.mapEntryBits))
        Refuse(layout.pictureName,
               std::to_string(layout.mapEntryBits) + "-bit colour-map entries, which Quelm does not read",
               kSaveAs24Bit);
}

// An 8-bit channel as 5 bits: the rounding gives back v from any of the common
// 8-bit expansions of a 5-bit v (v << 3 | v >> 2, v x 255 / 31 rounded).
constexpr std::uint16_t FiveBits(unsigned channel) { return static_cast<std::uint16_t>((channel * 31 + 127) / 255); }

constexpr std::uint16_t ColourWord(std::uint16_t red, std::uint16_t green, std::uint16_t blue) {
    return static_cast<std::uint16_t>(red << 10 | green << 5 | blue);
}

// What an 8-bit value becomes in a block word, looked up rather than worked
// out for every pixel.
struct ChannelTables {
    std::array<std::uint16_t, 256> red{}, green{}, blue{}, grey{}, alphaBit{};
};

constexpr ChannelTables MakeChannelTables() {
    ChannelTables tables;
    for (unsigned value = 0; value < 256; ++value) {
        const std::uint16_t five = FiveBits(value);
        tables.red[value] = ColourWord(five, 0, 0);
        tables.green[value] = ColourWord(0, five, 0);
        tables.blue[value] = five;
        tables.grey[value] = ColourWord(five, five, five);
        tables.alphaBit[value] = value >= kHalfAlpha ? kAttributeBit : 0;
    }
    return tables;
}

constexpr ChannelTables kChannels = MakeChannelTables();

// The block word of a stored colour of 24 or 32 bits: blue, green, red, alpha.
std::uint16_t DeepColourWord(const unsigned char* at) {
    return static_cast<std::uint16_t>(kChannels.red[at[2]] | kChannels.green[at[1]] | kChannels.blue[at[0]]);
}

// The block word of a stored colour of 15, 16, 24 or 32 bits.
std::uint16_t TrueColourWord(const unsigned char* at, unsigned bits) {
    switch (bits) {
        case 15: return static_cast<std::uint16_t>(GetUint16(at) & kColourBits);
        case 16: return GetUint16(at);
        default: return DeepColourWord(at);
    }
}

// A picture's bytes from its start on, as the decoding takes them: all of
// them in memory, or read from the file a piece at a time, so that a large
// picture never needs memory of its size.
class PictureBytes {
public:
    explicit PictureBytes(std::span<const unsigned char> all) : window_(all), end_(all.size()) {}
    // The file's first `end` bytes through buffer, which is made large enough
    // for the first `leading` of them, and for `span` bytes anywhere, at once.
    PictureBytes(platform::File& file, std::uint64_t end, std::size_t leading, std::size_t span,
                 std::vector<unsigned char>& buffer)
        : file_(&file), buffer_(&buffer), end_(end) {
        buffer.resize(std::max({platform::kPieceSize, leading, span}));
        Fill(0);
    }

    // The count bytes from position at on, or nothing where the picture ends
    // before them. Those of an earlier call stay only until a later one.
    const unsigned char* At(std::uint64_t at, std::uint64_t count) {
        if (at < base_ || at + count > base_ + window_.size()) {
            if (file_ == nullptr || at + count > end_) return nullptr;
            Fill(at);
            if (at + count > base_ + window_.size()) return nullptr;
        }
        return window_.data() + (at - base_);
    }

private:
    void Fill(std::uint64_t from) {
        const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(buffer_->size(), end_ - from));
        window_ = std::span(buffer_->data(), file_->ReadAt(static_cast<std::int64_t>(from), buffer_->data(), wanted));
        base_ = from;
    }

    platform::File* file_ = nullptr;
    std::vector<unsigned char>* buffer_ = nullptr;
    std::span<const unsigned char> window_;
    std::uint64_t base_ = 0;  // where the window lies in the picture
    std::uint64_t end_;
};

// Turns a row of stored pixels into block words, an alpha channel into their
// attribute bits, and keeps the lowest and highest alpha seen: one loop for
// each kind of pixel, chosen once a row, each pixel a table lookup or two.
class WordMaker {
public:
    WordMaker(const TgaLayout& layout, PictureBytes& picture) : layout_(layout) {
        if (layout.colours == TgaColours::Mapped) ReadMap(picture);
    }

    // The words (2 bytes each, little-endian) of the whole pixels in stored.
    void Convert(std::span<const unsigned char> stored, unsigned char* words) {
        const unsigned char* pixel = stored.data();
        const std::size_t count = stored.size() / BytesPer(layout_.pixelBits);
        switch (layout_.colours) {
            case TgaColours::Mapped: return ConvertIndices(pixel, count, words);
            case TgaColours::Grey:
                if (layout_.pixelBits == 8) {
                    for (std::size_t i = 0; i < count; ++i) PutUint16(words + 2 * i, kChannels.grey[pixel[i]]);
                    return;
                }
                for (std::size_t i = 0; i < count; ++i, pixel += 2)  // grey, then alpha
                    PutUint16(words + 2 * i, WithAlphaBit(kChannels.grey[pixel[0]], pixel[1]));
                return;
            case TgaColours::TrueColour: break;
        }
        switch (layout_.pixelBits) {
            case 15:
                for (std::size_t i = 0; i < count; ++i)
                    PutUint16(words + 2 * i, static_cast<std::uint16_t>(GetUint16(pixel + 2 * i) & kColourBits));
                return;
            case 16: std::copy_n(pixel, 2 * count, words); return;
            case 24:
                for (std::size_t i = 0; i < count; ++i, pixel += 3) PutUint16(words + 2 * i, DeepColourWord(pixel));
                return;
            default:
                for (std::size_t i = 0; i < count; ++i, pixel += 4)
                    PutUint16(words + 2 * i, WithAlphaBit(DeepColourWord(pixel), pixel[3]));
        }
    }

    // The words came out with attribute bits of the picture's own.
    bool GaveOwnBits() const {
        switch (layout_.BitSource()) {
            case TgaBitSource::Declared: return true;
            case TgaBitSource::Alpha: return lowestAlpha_ < highestAlpha_;
            case TgaBitSource::None: return false;
        }
        return false;
    }

private:
    std::uint16_t WithAlphaBit(std::uint16_t word, unsigned char alpha) {
        lowestAlpha_ = std::min(lowestAlpha_, alpha);
        highestAlpha_ = std::max(highestAlpha_, alpha);
        return static_cast<std::uint16_t>(word | kChannels.alphaBit[alpha]);
    }

    // Indices outside the map are looked up like the others, and refused
    // once the row is done.
    void ConvertIndices(const unsigned char* indices, std::size_t count, unsigned char* words) {
        bool outside = false;
        for (std::size_t i = 0; i < count; ++i) {
            const unsigned char index = indices[i];
            outside |= !inMap_[index];
            lowestAlpha_ = std::min(lowestAlpha_, mapAlphas_[index]);
            highestAlpha_ = std::max(highestAlpha_, mapAlphas_[index]);
            PutUint16(words + 2 * i, mapWords_[index]);
        }
        if (outside) RefuseIndex(*std::find_if(indices, indices + count, [&](unsigned char i) { return !inMap_[i]; }));
    }

    // The words of the map's entries for the indices 0 to 255 that it covers;
    // 32-bit entries give their alpha to the word and keep it for the alpha
    // seen, the others an alpha that tells nothing.
    void ReadMap(PictureBytes& picture) {
        const std::uint64_t entryBytes = BytesPer(layout_.mapEntryBits);
        const unsigned char* lead = picture.At(0, layout_.pixelDataOffset);
        if (lead == nullptr) RefuseEndedFile(layout_);
        for (unsigned index = layout_.mapFirstIndex; index < MapEnd() && index < mapWords_.size(); ++index) {
            const unsigned char* entry = lead + layout_.mapOffset + (index - layout_.mapFirstIndex) * entryBytes;
            inMap_[index] = true;
            mapWords_[index] = TrueColourWord(entry, layout_.mapEntryBits);
            if (layout_.mapEntryBits != 32) continue;
            mapAlphas_[index] = entry[3];
            mapWords_[index] = static_cast<std::uint16_t>(mapWords_[index] | kChannels.alphaBit[entry[3]]);
        }
    }

    unsigned MapEnd() const { return unsigned{layout_.mapFirstIndex} + layout_.mapLength; }

    [[noreturn]] void RefuseIndex(unsigned index) const {
        Refuse(layout_.pictureName,
               "colour index " + std::to_string(index) + " outside the colour map (entries " +
                   std::to_string(layout_.mapFirstIndex) + " to " + std::to_string(MapEnd() - 1) + ")",
               kSaveAs24Bit);
    }

    const TgaLayout& layout_;
    std::array<std::uint16_t, 256> mapWords_{};
    std::array<unsigned char, 256> mapAlphas_{};
    std::array<bool, 256> inMap_{};
    unsigned char lowestAlpha_ = 255;
    unsigned char highestAlpha_ = 0;
};

// The stored pixels a row at a time in the order of the file, through the
// run-length packets where there are any; packets may run on into the next row.
class StoredRows {
public:
    StoredRows(const TgaLayout& layout, PictureBytes& picture)
        : layout_(layout),
          picture_(picture),
          at_(layout.pixelDataOffset),
          pixelBytes_(static_cast<std::size_t>(BytesPer(layout.pixelBits))),
          rowBytes_(layout.width * pixelBytes_),
          row_(rowBytes_) {}

    std::size_t RowBytes() const { return rowBytes_; }

    // The next row's stored pixels, until the next call; only those that are
    // there where the data end within the row.
    std::span<const unsigned char> Next() {
        if (!layout_.runLength) {
            if (const unsigned char* bytes = picture_.At(at_, rowBytes_)) {
                at_ += rowBytes_;
                return {bytes, rowBytes_};
            }
            return {row_.data(), CopyWhatIsThere(layout_.width, row_.data())};
        }
        std::size_t filled = 0;
        while (filled < rowBytes_ && (left_ > 0 || StartPacket())) {
            const std::size_t count = std::min<std::size_t>(left_, (rowBytes_ - filled) / pixelBytes_);
            unsigned char* to = row_.data() + filled;
            left_ -= static_cast<unsigned>(count);
            if (repeats_) {
                RepeatPixel(count, to);
            } else if (const unsigned char* bytes = picture_.At(at_, count * pixelBytes_)) {
                std::copy_n(bytes, count * pixelBytes_, to);
                at_ += count * pixelBytes_;
            } else {
                return {row_.data(), filled + CopyWhatIsThere(count, to)};
            }
            filled += count * pixelBytes_;
        }
        return {row_.data(), filled};
    }

    [[noreturn]] void RefuseEndedPixels() {
        if (HasDeeperTrueColourHeader(layout_) && layout_.runLength && PacketsHoldSixteenBitPixels())
            RefuseSixteenBitPixelsUnderDeeperHeader(layout_);
        RefuseEndedFile(layout_);
    }

private:
    // The repeated pixel count times from to on, copied in doubling stretches.
    void RepeatPixel(std::size_t count, unsigned char* to) const {
        if (count == 0) return;
        std::copy_n(repeated_.begin(), pixelBytes_, to);
        for (std::size_t done = pixelBytes_, all = count * pixelBytes_; done < all; done *= 2)
            std::copy_n(to, std::min(done, all - done), to + done);
    }

    // Up to count pixels, one at a time, as far as the data reach; gives the
    // bytes copied.
    std::size_t CopyWhatIsThere(std::size_t count, unsigned char* to) {
        std::size_t copied = 0;
        for (; copied < count * pixelBytes_; copied += pixelBytes_, at_ += pixelBytes_) {
            const unsigned char* pixel = picture_.At(at_, pixelBytes_);
            if (pixel == nullptr) break;
            std::copy_n(pixel, pixelBytes_, to + copied);
        }
        return copied;
    }

    // Reads the next packet's count byte, and its pixel if it repeats one;
    // false where the data end first.
    bool StartPacket() {
        const unsigned char* packet = picture_.At(at_, 1);
        if (packet == nullptr) return false;
        ++at_;
        const unsigned count = (*packet & kPacketCountBits) + 1;
        repeats_ = *packet & kRepeatPacket;
        if (repeats_) {
            const unsigned char* pixel = picture_.At(at_, pixelBytes_);
            if (pixel == nullptr) return false;
            std::copy_n(pixel, pixelBytes_, repeated_.begin());
            at_ += pixelBytes_;
        }
        left_ = count;
        return true;
    }

    // The run-length packets, read as packets of 16-bit pixels, hold all the
    // picture's pixels: ImageMagick's deeper header over compressed pixels.
    bool PacketsHoldSixteenBitPixels() {
        constexpr std::uint64_t kWordBytes = 2;
        std::uint64_t at = layout_.pixelDataOffset;
        for (std::uint64_t left = std::uint64_t{layout_.width} * layout_.height; left > 0;) {
            const unsigned char* packet = picture_.At(at, 1);
            if (packet == nullptr) return false;
            const std::uint64_t count = (*packet & kPacketCountBits) + 1;
            const std::uint64_t packetBytes = 1 + ((*packet & kRepeatPacket) ? kWordBytes : count * kWordBytes);
            if (picture_.At(at, packetBytes) == nullptr) return false;
            at += packetBytes;
            left -= std::min(left, count);
        }
        return true;
    }

    const TgaLayout& layout_;
    PictureBytes& picture_;
    std::uint64_t at_;
    std::size_t pixelBytes_;
    std::size_t rowBytes_;
    std::vector<unsigned char> row_;  // a row gathered from packets, or cut short
    unsigned left_ = 0;  // pixels of the current packet still to come
    bool repeats_ = false;  // the current packet repeats one pixel
    std::array<unsigned char, 4> repeated_{};  // that pixel
};

// A sink that puts each row in its place among words (2 x width x height bytes).
TgaRowSink RowsInto(const TgaLayout& layout, std::span<unsigned char> words) {
    return [words, rowBytes = 2 * std::size_t{layout.width}](std::size_t row, std::span<const unsigned char> rowWords) {
        std::copy(rowWords.begin(), rowWords.end(), words.begin() + static_cast<std::ptrdiff_t>(row * rowBytes));
    };
}

// A row's words turned around, for pictures stored right to left.
void TurnRow(std::span<unsigned char> words) {
    const std::size_t count = words.size() / 2;
    for (std::size_t i = 0; i < count / 2; ++i) {
        std::swap(words[2 * i], words[2 * (count - 1 - i)]);
        std::swap(words[2 * i + 1], words[2 * (count - 1 - i) + 1]);
    }
}

// Decodes the picture whose bytes come from picture a row at a time into
// sink; gives whether the words carry attribute bits of its own.
bool Decode(const TgaLayout& layout, PictureBytes& picture, const TgaRowSink& sink) {
    WordMaker maker(layout, picture);
    StoredRows rows(layout, picture);
    std::vector<unsigned char> words(2 * std::size_t{layout.width});
    for (std::size_t row = 0; row < layout.height; ++row) {
        const std::span<const unsigned char> stored = rows.Next();
        maker.Convert(stored, words.data());
        if (stored.size() < rows.RowBytes()) rows.RefuseEndedPixels();
        if (layout.rightToLeft) TurnRow(words);
        sink(layout.topFirst ? layout.height - 1 - row : row, words);
    }
    return maker.GaveOwnBits();
}

}  // namespace

bool TgaLayout::HoldsBlockWords() const {
    return colours == TgaColours::TrueColour && pixelBits == 16 && !runLength && !topFirst && !rightToLeft;
}

TgaBitSource TgaLayout::BitSource() const {
    if (colours == TgaColours::Grey) return pixelBits == 16 ? TgaBitSource::Alpha : TgaBitSource::None;
    switch (colours == TgaColours::Mapped ? mapEntryBits : pixelBits) {
        case 16: return attributeBits > 0 ? TgaBitSource::Declared : TgaBitSource::None;
        case 32: return TgaBitSource::Alpha;
        default: return TgaBitSource::None;
    }
}

std::uint64_t TgaLayout::SmallestFileSize() const { return SmallestFileSizeFor(BytesPer(pixelBits)); }

std::uint64_t TgaLayout::SmallestFileSizeFor(std::uint64_t pixelBytes) const {
    const std::uint64_t pixels = std::uint64_t{width} * height;
    if (!runLength) return pixelDataOffset + pixels * pixelBytes;
    const std::uint64_t packets = (pixels + kLargestPacket - 1) / kLargestPacket;
    return pixelDataOffset + packets * (1 + pixelBytes);
}

std::uint64_t TgaLayout::LargestUsefulSize() const {
    if (!runLength) return SmallestFileSize();
    return pixelDataOffset + std::uint64_t{width} * height * (1 + BytesPer(pixelBits));
}

TgaLayout CheckTgaHeader(const std::string& pictureName, std::span<const unsigned char> header,
                         std::uint64_t fileSize) {
    RefuseOtherFormats(pictureName, header);
    if (header.size() < kTgaHeaderSize)
        Refuse(pictureName, std::to_string(header.size()) + " bytes, too short for a TGA picture", kSaveAsTga);
    TgaLayout layout;
    layout.pictureName = pictureName;
    layout.fileSize = fileSize;
    TakeImageType(layout, header[kImageTypeAt]);
    const unsigned mapType = header[kMapTypeAt];
    if (mapType > 1)
        Refuse(pictureName, "colour-map type " + std::to_string(mapType) + ", not a TGA picture that Quelm reads",
               kSaveAs24Bit);
    layout.pixelBits = header[kPixelBitsAt];
    layout.mapEntryBits = mapType == 1 ? header[kMapEntryBitsAt] : 0;
    layout.mapFirstIndex = GetUint16(&header[kMapFirstIndexAt]);
    layout.mapLength = mapType == 1 ? GetUint16(&header[kMapLengthAt]) : 0;
    CheckDepths(layout);
    layout.width = GetUint16(&header[kWidthAt]);
    layout.height = GetUint16(&header[kHeightAt]);
    layout.attributeBits = header[kDescriptorAt] & kAttributeBitCount;
    layout.topFirst = header[kDescriptorAt] & kTopFirst;
    layout.rightToLeft = header[kDescriptorAt] & kRightToLeft;
    layout.mapOffset = kTgaHeaderSize + header[kIdLengthAt];
    layout.pixelDataOffset = layout.mapOffset + layout.mapLength * BytesPer(layout.mapEntryBits);
    if (!BlockCanHold(layout.width, layout.height))
        Refuse(pictureName, Dimensions(layout) + ", more than an image block can hold", "make the picture smaller");
    // Compressed 16-bit pixels under a deeper header can take less room than
    // its pixels would: the decoding tells them from a file cut short.
    const bool mayHoldCompressedWords =
        HasDeeperTrueColourHeader(layout) && layout.runLength && fileSize >= layout.SmallestFileSizeFor(2);
    if (fileSize < layout.SmallestFileSize() && !mayHoldCompressedWords) {
        RefuseUncompressedSixteenBitPixelsUnderDeeperHeader(layout, fileSize);
        RefuseEndedFile(layout);
    }
    return layout;
}

TgaLayout ReadTgaLayout(platform::File& picture, const std::string& pictureName) {
    std::array<unsigned char, kTgaHeaderSize> header{};
    const std::size_t got = picture.ReadAt(0, header.data(), header.size());
    return CheckTgaHeader(pictureName, std::span(header).first(got),
                          static_cast<std::uint64_t>(picture.SizeWhenOpened()));
}

bool DecodeTgaPixels(const TgaLayout& layout, std::span<const unsigned char> picture,
                     std::span<unsigned char> words) {
    PictureBytes bytes(picture);
    return Decode(layout, bytes, RowsInto(layout, words));
}

bool DecodeTgaRows(platform::File& picture, const TgaLayout& layout, std::vector<unsigned char>& buffer,
                   const TgaRowSink& sink) {
    PictureBytes bytes(picture, std::min(layout.fileSize, layout.LargestUsefulSize()),
                       static_cast<std::size_t>(layout.pixelDataOffset),
                       layout.width * static_cast<std::size_t>(BytesPer(layout.pixelBits)), buffer);
    return Decode(layout, bytes, sink);
}

bool ReadTgaPixels(platform::File& picture, const TgaLayout& layout, std::span<unsigned char> words,
                   std::vector<unsigned char>& buffer) {
    if (layout.HoldsBlockWords()) {
        if (picture.ReadAt(static_cast<std::int64_t>(layout.pixelDataOffset), words.data(), words.size()) <
            words.size())
            RefuseEndedFile(layout);
        return layout.BitSource() == TgaBitSource::Declared;
    }
    return DecodeTgaRows(picture, layout, buffer, RowsInto(layout, words));
}

bool HoldsBlockOfSize(std::span<const unsigned char> blockStart, std::uint16_t width, std::uint16_t height) {
    return blockStart.size() >= kBlockHeaderSize &&
           static_cast<std::uint32_t>(GetInt32(&blockStart[kSizeTableOffset])) == width &&
           static_cast<std::uint32_t>(GetInt32(&blockStart[kSizeTableOffset + 4])) == height;
}

void TakeAttributeBitsOf(std::span<const unsigned char> oldWords, std::span<unsigned char> words) {
    const std::size_t reach = std::min(words.size(), oldWords.size() / 2 * 2);
    for (std::size_t high = 1; high < reach; high += 2) {
        words[high] = static_cast<unsigned char>((words[high] & ~kAttributeBitOfHighByte) |
                                                 (oldWords[high] & kAttributeBitOfHighByte));
    }
    for (std::size_t high = reach + 1; high < words.size(); high += 2)
        words[high] = static_cast<unsigned char>(words[high] & ~kAttributeBitOfHighByte);
}

void SetAttributeBits(std::span<unsigned char> words) {
    for (std::size_t high = 1; high < words.size(); high += 2)
        words[high] = static_cast<unsigned char>(words[high] | kAttributeBitOfHighByte);
}

bool TakeAttributeBits(std::span<const unsigned char> oldBlock, std::uint16_t width, std::uint16_t height,
                       std::span<unsigned char> words) {
    if (!HoldsBlockOfSize(oldBlock.first(std::min(oldBlock.size(), kBlockHeaderSize)), width, height)) {
        SetAttributeBits(words);
        return false;
    }
    TakeAttributeBitsOf(oldBlock.subspan(kBlockHeaderSize), words);
    return true;
}

}  // namespace quelm::images

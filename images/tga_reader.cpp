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
std::uint16_t FiveBits(unsigned channel) { return static_cast<std::uint16_t>((channel * 31 + 127) / 255); }

std::uint16_t ColourWord(std::uint16_t red, std::uint16_t green, std::uint16_t blue) {
    return static_cast<std::uint16_t>(red << 10 | green << 5 | blue);
}

// The block word of a stored colour of 15, 16, 24 or 32 bits.
std::uint16_t TrueColourWord(const unsigned char* at, unsigned bits) {
    switch (bits) {
        case 15: return static_cast<std::uint16_t>(GetUint16(at) & kColourBits);
        case 16: return GetUint16(at);
        default: return ColourWord(FiveBits(at[2]), FiveBits(at[1]), FiveBits(at[0]));  // blue, green, red, alpha
    }
}

// A picture's bytes from its start on, as the decoding takes them: all of
// them in memory, or read from the file a piece at a time, so that a large
// picture never needs memory of its size besides the block's.
class PictureBytes {
public:
    explicit PictureBytes(std::span<const unsigned char> all) : window_(all), end_(all.size()) {}
    // The file's first `end` bytes through buffer, which is made large enough
    // for the first `leading` of them at once.
    PictureBytes(platform::File& file, std::uint64_t end, std::size_t leading, std::vector<unsigned char>& buffer)
        : file_(&file), buffer_(&buffer), end_(end) {
        buffer.resize(std::max(platform::kPieceSize, leading));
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
        file_->Seek(static_cast<std::int64_t>(from));
        window_ = std::span(buffer_->data(), file_->Read(buffer_->data(), wanted));
        base_ = from;
    }

    platform::File* file_ = nullptr;
    std::vector<unsigned char>* buffer_ = nullptr;
    std::span<const unsigned char> window_;
    std::uint64_t base_ = 0;  // where the window lies in the picture
    std::uint64_t end_;
};

// Turns the stored pixels of one picture into block words, an alpha channel
// into their attribute bits, and keeps the lowest and highest alpha seen.
class WordMaker {
public:
    WordMaker(const TgaLayout& layout, PictureBytes& picture) : layout_(layout) {
        if (layout.colours == TgaColours::Mapped) ReadMap(picture);
    }

    std::uint16_t Word(const unsigned char* pixel) {
        switch (layout_.colours) {
            case TgaColours::Mapped:
                if (layout_.mapEntryBits == 32) SeeAlpha(mapAlphas_[*pixel]);
                return MapWord(*pixel);
            case TgaColours::TrueColour:
                if (layout_.pixelBits == 32) return WithAlphaBit(TrueColourWord(pixel, 32), pixel[3]);
                return TrueColourWord(pixel, layout_.pixelBits);
            case TgaColours::Grey: {  // grey, then any alpha
                const std::uint16_t grey = FiveBits(*pixel);
                const std::uint16_t word = ColourWord(grey, grey, grey);
                return layout_.pixelBits == 16 ? WithAlphaBit(word, pixel[1]) : word;
            }
        }
        return 0;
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
    static std::uint16_t AlphaBit(unsigned alpha) { return alpha >= kHalfAlpha ? kAttributeBit : 0; }

    void SeeAlpha(unsigned char alpha) {
        lowestAlpha_ = std::min(lowestAlpha_, alpha);
        highestAlpha_ = std::max(highestAlpha_, alpha);
    }

    std::uint16_t WithAlphaBit(std::uint16_t word, unsigned char alpha) {
        SeeAlpha(alpha);
        return static_cast<std::uint16_t>(word | AlphaBit(alpha));
    }

    // The words of the map's entries for the indices 0 to 255 that it covers;
    // 32-bit entries give their alpha to the word and keep it for SeeAlpha.
    void ReadMap(PictureBytes& picture) {
        const std::uint64_t entryBytes = BytesPer(layout_.mapEntryBits);
        const unsigned char* lead = picture.At(0, layout_.pixelDataOffset);
        if (lead == nullptr) RefuseEndedFile(layout_);
        for (unsigned index = layout_.mapFirstIndex; index < MapEnd() && index < mapWords_.size(); ++index) {
            const unsigned char* entry = lead + layout_.mapOffset + (index - layout_.mapFirstIndex) * entryBytes;
            mapWords_[index] = TrueColourWord(entry, layout_.mapEntryBits);
            if (layout_.mapEntryBits != 32) continue;
            mapAlphas_[index] = entry[3];
            mapWords_[index] = static_cast<std::uint16_t>(mapWords_[index] | AlphaBit(entry[3]));
        }
    }

    unsigned MapEnd() const { return unsigned{layout_.mapFirstIndex} + layout_.mapLength; }

    std::uint16_t MapWord(unsigned index) const {
        if (index < layout_.mapFirstIndex || index >= MapEnd()) {
            Refuse(layout_.pictureName,
                   "colour index " + std::to_string(index) + " outside the colour map (entries " +
                       std::to_string(layout_.mapFirstIndex) + " to " + std::to_string(MapEnd() - 1) + ")",
                   kSaveAs24Bit);
        }
        return mapWords_[index];
    }

    const TgaLayout& layout_;
    std::array<std::uint16_t, 256> mapWords_{};
    std::array<unsigned char, 256> mapAlphas_{};
    unsigned char lowestAlpha_ = 255;
    unsigned char highestAlpha_ = 0;
};

// The stored pixels one by one in the order of the file, through the
// run-length packets where there are any; packets may run on into the next row.
class PixelStream {
public:
    PixelStream(const TgaLayout& layout, PictureBytes& picture)
        : layout_(layout), picture_(picture), at_(layout.pixelDataOffset), pixelBytes_(BytesPer(layout.pixelBits)) {}

    // The bytes of the next pixel, until the next call.
    const unsigned char* Next() {
        if (!layout_.runLength) return Take(pixelBytes_);
        if (left_ == 0) {
            const unsigned packet = *Take(1);
            left_ = (packet & kPacketCountBits) + 1;
            repeats_ = packet & kRepeatPacket;
            // Kept, as the picture's bytes may move on before the packet ends.
            if (repeats_) std::copy_n(Take(pixelBytes_), pixelBytes_, repeated_.begin());
        }
        --left_;
        return repeats_ ? repeated_.data() : Take(pixelBytes_);
    }

private:
    const unsigned char* Take(std::uint64_t count) {
        const unsigned char* bytes = picture_.At(at_, count);
        if (bytes == nullptr) RefuseEndedPixels();
        at_ += count;
        return bytes;
    }

    [[noreturn]] void RefuseEndedPixels() {
        if (HasDeeperTrueColourHeader(layout_) && layout_.runLength && PacketsHoldSixteenBitPixels())
            RefuseSixteenBitPixelsUnderDeeperHeader(layout_);
        RefuseEndedFile(layout_);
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
    std::uint64_t pixelBytes_;
    unsigned left_ = 0;  // pixels of the current packet still to come
    bool repeats_ = false;  // the current packet repeats one pixel
    std::array<unsigned char, 4> repeated_{};  // that pixel
};

// Decodes the picture whose bytes come from picture into words; gives
// whether they carry attribute bits of its own.
bool Decode(const TgaLayout& layout, PictureBytes& picture, std::span<unsigned char> words) {
    WordMaker maker(layout, picture);
    PixelStream stream(layout, picture);
    const std::size_t width = layout.width, height = layout.height;
    for (std::size_t row = 0; row < height; ++row) {
        const std::size_t blockRow = layout.topFirst ? height - 1 - row : row;
        for (std::size_t column = 0; column < width; ++column) {
            const std::size_t blockColumn = layout.rightToLeft ? width - 1 - column : column;
            PutUint16(&words[2 * (blockRow * width + blockColumn)], maker.Word(stream.Next()));
        }
    }
    return maker.GaveOwnBits();
}

// An image block of width x height begins with blockStart (the block header,
// or as much of the file as there is).
bool HoldsBlockOfSize(std::span<const unsigned char> blockStart, std::uint16_t width, std::uint16_t height) {
    return blockStart.size() >= kBlockHeaderSize &&
           static_cast<std::uint32_t>(GetInt32(&blockStart[kSizeTableOffset])) == width &&
           static_cast<std::uint32_t>(GetInt32(&blockStart[kSizeTableOffset + 4])) == height;
}

// Each word that oldWords reach takes the attribute bit of the old word.
void TakeAttributeBitsOfWords(std::span<const unsigned char> oldWords, std::span<unsigned char> words) {
    const std::size_t reach = std::min(words.size(), oldWords.size() / 2 * 2);
    for (std::size_t high = 1; high < reach; high += 2) {
        words[high] = static_cast<unsigned char>((words[high] & ~kAttributeBitOfHighByte) |
                                                 (oldWords[high] & kAttributeBitOfHighByte));
    }
}

void SetAttributeBits(std::span<unsigned char> words, bool set) {
    for (std::size_t high = 1; high < words.size(); high += 2) {
        words[high] = static_cast<unsigned char>(set ? words[high] | kAttributeBitOfHighByte
                                                     : words[high] & ~kAttributeBitOfHighByte);
    }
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
    picture.Seek(0);
    const std::size_t got = picture.Read(header.data(), header.size());
    return CheckTgaHeader(pictureName, std::span(header).first(got), static_cast<std::uint64_t>(picture.Size()));
}

bool DecodeTgaPixels(const TgaLayout& layout, std::span<const unsigned char> picture,
                     std::span<unsigned char> words) {
    PictureBytes bytes(picture);
    return Decode(layout, bytes, words);
}

bool ReadTgaPixels(platform::File& picture, const TgaLayout& layout, std::span<unsigned char> words,
                   std::vector<unsigned char>& buffer) {
    if (layout.HoldsBlockWords()) {
        picture.Seek(static_cast<std::int64_t>(layout.pixelDataOffset));
        if (picture.Read(words.data(), words.size()) < words.size()) RefuseEndedFile(layout);
        return layout.BitSource() == TgaBitSource::Declared;
    }
    const auto fileSize = static_cast<std::uint64_t>(picture.Size());
    PictureBytes bytes(picture, std::min(fileSize, layout.LargestUsefulSize()),
                       static_cast<std::size_t>(layout.pixelDataOffset), buffer);
    return Decode(layout, bytes, words);
}

bool TakeAttributeBits(std::span<const unsigned char> blockStart, std::uint16_t width, std::uint16_t height,
                       std::span<unsigned char> words, std::span<unsigned char> piece,
                       const OldWordsReader& readOldWords) {
    if (!HoldsBlockOfSize(blockStart, width, height)) {
        SetAttributeBits(words, true);
        return false;
    }
    for (std::size_t done = 0; done < words.size();) {
        const std::size_t wanted = std::min(piece.size(), words.size() - done);
        const std::size_t read = readOldWords(done, piece.first(wanted));
        TakeAttributeBitsOfWords(piece.first(read), words.subspan(done));
        if (read < wanted) {
            SetAttributeBits(words.subspan(done + read / 2 * 2), false);
            break;
        }
        done += read;
    }
    return true;
}

bool TakeAttributeBits(std::span<const unsigned char> oldBlock, std::uint16_t width, std::uint16_t height,
                       std::span<unsigned char> words) {
    const std::span<const unsigned char> oldWords = oldBlock.subspan(std::min(oldBlock.size(), kBlockHeaderSize));
    std::array<unsigned char, 4096> piece{};
    return TakeAttributeBits(oldBlock.first(oldBlock.size() - oldWords.size()), width, height, words, piece,
                             [&](std::size_t at, std::span<unsigned char> into) {
                                 const auto from = oldWords.subspan(std::min(at, oldWords.size()));
                                 const std::size_t count = std::min(into.size(), from.size());
                                 std::copy_n(from.begin(), count, into.begin());
                                 return count;
                             });
}

}  // namespace quelm::images

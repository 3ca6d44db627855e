#include "images/image_block.h"

#include <algorithm>
#include <memory>
#include <new>
#include <span>
#include <stdexcept>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/limits.h"
#include "core/little_endian.h"
#include "core/path_text.h"
#include "core/shown_name.h"
#include "images/block_writer.h"
#include "images/tga_reader.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace quelm::images {

namespace {

using platform::File;
using platform::OpenMode;

constexpr std::size_t kSizeSlotSize = 8;
constexpr std::size_t kTgaSizeOffset = 12;
constexpr unsigned char kTgaTrueColour = 2;
constexpr unsigned char kTgaPixelDepth = 16;
// One attribute bit: the pixel word's top bit is the picture's alpha, so that
// paint programs show the game's background (bit 15 clear) as transparent.
constexpr unsigned char kTgaOneAttributeBit = 1;

// Pixels that no entry could hold are refused as such, not as memory that ran out.
void RefusePixelsNoEntryHolds(std::uint64_t pixelBytes) {
    if (pixelBytes >= kPixelByteLimit)
        throw PixelBufferError(std::to_string(pixelBytes) + " pixel bytes, more than an entry can hold (2 GiB)");
}

// The first bytes of the entry file that a block of blockSize bytes
// replaces, read into buffer in one read: the whole file where the block is
// no larger than a piece, so that comparing the two reads it no more; else
// its header. Fewer where the file is shorter, none where there is none.
std::span<const unsigned char> ReadReplacedStart(platform::ReplacementFile& entry, std::uint64_t blockSize,
                                                 std::vector<unsigned char>& buffer) {
    const std::int64_t fileSize = entry.TargetSize();
    if (fileSize <= 0) return {};
    const std::uint64_t wanted = blockSize <= platform::kPieceSize ? blockSize : kBlockHeaderSize;
    buffer.resize(static_cast<std::size_t>(std::min(wanted, static_cast<std::uint64_t>(fileSize))));
    return std::span(buffer).first(entry.ReadTarget(0, buffer.data(), buffer.size()));
}

// The note for a picture of another size than the block it replaces.
void NoteOtherSize(std::span<const unsigned char> replaced, const TgaLayout& layout,
                   std::vector<std::string>& notes) {
    if (replaced.size() < kBlockHeaderSize) return;  // no block, or none whose size could be told
    const auto width = static_cast<std::uint32_t>(GetInt32(&replaced[kSizeTableOffset]));
    const auto height = static_cast<std::uint32_t>(GetInt32(&replaced[kSizeTableOffset + 4]));
    if (width != layout.width || height != layout.height)
        notes.push_back(layout.pictureName + ": " + SizeDiffersText(layout.width, layout.height, width, height) + ".");
}

// The other spellings of the picture's extension, as Windows programs may
// save it: NAME.TGA, NAME.Tga and the rest.
std::vector<std::string> OtherCasesOfExtension() {
    const std::string extension = kPictureExtension;
    std::vector<std::string> others;
    for (unsigned capitals = 1; capitals < 1U << (extension.size() - 1); ++capitals) {
        std::string other = extension;
        for (std::size_t letter = 1; letter < other.size(); ++letter) {
            if (capitals & (1U << (letter - 1))) other[letter] = static_cast<char>(other[letter] - 'a' + 'A');
        }
        others.push_back(other);
    }
    return others;
}

// Where the folder tells case apart, a NAME.TGA beside NAME.tga is likely the
// picture the modder saved, while the repack reads NAME.tga.
void NoteOtherCase(const std::string& entryPath, const std::string& name,
                   const std::unordered_set<std::string>& otherCasePictures, std::vector<std::string>& notes) {
    static const std::vector<std::string> kOtherCases = OtherCasesOfExtension();
    if (otherCasePictures.empty()) return;
    const std::string shown = ShownName(name);
    const std::string fileName = entryPath.substr(platform::FolderPart(entryPath).size());
    for (const std::string& extension : kOtherCases) {
        if (otherCasePictures.contains(fileName + extension))
            notes.push_back(shown + extension + " lies beside " + shown + kPictureExtension +
                            ", and the repack reads " + shown + kPictureExtension + ".");
    }
}

std::string NoBitsOfItsOwn(const TgaLayout& layout) {
    return layout.pictureName + " has no attribute bits of its own (no alpha channel, or the same alpha everywhere)";
}

// Rules 3 and 4 for a picture with no attribute bits of its own: the
// replaced block's where it is one of the picture's size, else set everywhere.
BitsFrom BorrowedBits(std::span<const unsigned char> replacedStart, const TgaLayout& layout) {
    return HoldsBlockOfSize(replacedStart, layout.width, layout.height) ? BitsFrom::ReplacedBlock
                                                                        : BitsFrom::Everywhere;
}

// What the modder should know of bits that did not come from the picture.
std::string BitsNote(BitsFrom bits, const TgaLayout& layout) {
    if (bits == BitsFrom::ReplacedBlock)
        return NoBitsOfItsOwn(layout) + ": its pixels keep the attribute bits of the block it replaces.";
    return NoBitsOfItsOwn(layout) + " and replaces no block of its size: every pixel's attribute bit is set, "
                                    "the whole picture is tank.";
}

// The picture's header, then the block's pixels copied across, those past
// the end of the entry as zeros. Pictures no block could hold are refused as
// before, although the copy needs no memory of their size.
void WritePicture(const EntryBytes& entry, File& picture, std::uint16_t width, std::uint16_t height,
                  std::span<unsigned char> piece) {
    const std::uint64_t pixelBytes = PixelByteCount(width, height);
    RefusePixelsNoEntryHolds(pixelBytes);
    const auto header = EncodeTgaHeader(width, height);
    picture.Write(header.data(), header.size());
    const auto held = std::clamp<std::int64_t>(entry.size - static_cast<std::int64_t>(kBlockHeaderSize), 0,
                                               static_cast<std::int64_t>(pixelBytes));
    entry.source.Seek(entry.offset + static_cast<std::int64_t>(kBlockHeaderSize));
    picture.CopyFrom(entry.source, held, piece);
    // Zeros only where the entry ends before its pixels do: clearing the
    // whole piece for every picture would cost more than small ones' copies.
    const auto missing = static_cast<std::int64_t>(pixelBytes) - held;
    std::fill_n(piece.begin(), std::min<std::int64_t>(missing, std::ssize(piece)), 0);
    for (auto left = missing; left > 0;) {
        const auto count = static_cast<std::size_t>(std::min<std::int64_t>(left, static_cast<std::int64_t>(piece.size())));
        picture.Write(piece.data(), count);
        left -= static_cast<std::int64_t>(count);
    }
}

// A failure's text that names the picture: the file layer's texts name it
// already, the others do not.
std::string PictureFailureText(const std::string& picturePath, const std::exception& failure) {
    if (dynamic_cast<const platform::FileError*>(&failure)) return platform::TextWithReason(failure);
    return picturePath + ": " + failure.what();
}

}  // namespace

std::string SizeDiffersText(std::uint16_t pictureWidth, std::uint16_t pictureHeight, std::uint32_t blockWidth,
                            std::uint32_t blockHeight) {
    return "the picture's " + std::to_string(pictureWidth) + " x " + std::to_string(pictureHeight) +
           " pixels differ from the " + std::to_string(blockWidth) + " x " + std::to_string(blockHeight) +
           " of the block it replaces";
}

std::uint64_t PixelByteCount(std::uint16_t width, std::uint16_t height) {
    return 2 * std::uint64_t{width} * std::uint64_t{height};
}

bool BlockCanHold(std::uint16_t width, std::uint16_t height) { return PixelByteCount(width, height) < kPixelByteLimit; }

std::array<unsigned char, kTgaHeaderSize> EncodeTgaHeader(std::uint16_t width, std::uint16_t height) {
    std::array<unsigned char, kTgaHeaderSize> header{};
    header[2] = kTgaTrueColour;
    PutUint16(&header[kTgaSizeOffset], width);
    PutUint16(&header[kTgaSizeOffset + 2], height);
    header[16] = kTgaPixelDepth;
    header[17] = kTgaOneAttributeBit;
    return header;
}

std::array<unsigned char, kBlockHeaderSize> EncodeBlockHeader(const AnchorRecord& anchors, std::uint16_t width,
                                                              std::uint16_t height) {
    std::array<unsigned char, kBlockHeaderSize> header{};
    // The lead word and the zero table stay 0. Blocks are never built from
    // 2^31 pixel bytes or more, so the block size fits its 32 bits.
    PutUint32(&header[4], static_cast<std::uint32_t>(kBlockHeaderSize + PixelByteCount(width, height)));
    const std::int32_t anchorValues[] = {anchors.hullX, anchors.hullY, anchors.turretX, anchors.turretY};
    for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
        unsigned char* anchorSlot = &header[kAnchorTableOffset + slot * kAnchorSlotSize];
        for (std::size_t i = 0; i < std::size(anchorValues); ++i) PutInt32(anchorSlot + 4 * i, anchorValues[i]);
        unsigned char* sizeSlot = &header[kSizeTableOffset + slot * kSizeSlotSize];
        PutUint32(sizeSlot, width);
        PutUint32(sizeSlot + 4, height);
    }
    return header;
}

AnchorRecord DecodeAnchors(const unsigned char* slot) {
    return {GetInt32(slot), GetInt32(slot + 4), GetInt32(slot + 8), GetInt32(slot + 12)};
}

EntryHead ReadEntryHead(const EntryBytes& entry) {
    std::array<unsigned char, kSizeTableOffset + kSizeSlotSize> head{};
    entry.source.ReadPaddedAt(entry.offset, head.data(), head.size());
    const AnchorRecord anchors = DecodeAnchors(&head[kAnchorTableOffset]);
    const auto inside = static_cast<std::size_t>(std::clamp<std::int64_t>(entry.size, 0, std::ssize(head)));
    std::fill(head.begin() + static_cast<std::ptrdiff_t>(inside), head.end(), 0);
    // The low 16 bits of the 32-bit width and height are their first two bytes.
    return {anchors, GetUint16(&head[kSizeTableOffset]), GetUint16(&head[kSizeTableOffset + 4])};
}

void WritePictureOfEntry(const platform::Folder& folder, const std::string& name, const EntryBytes& entry,
                         const EntryHead& head, std::span<unsigned char> piece, platform::ReplacementFile::Place place) {
    // Pictures are working copies like entry files; an earlier picture stays
    // as it was until the new one is whole.
    platform::ReplacementFile picture(folder, name + kPictureExtension,
                                      platform::ReplacementFile::Durability::Unsynced, place);
    try {
        WritePicture(entry, picture.Stream(), head.width, head.height, piece);
        picture.Commit();
    } catch (const std::runtime_error& failure) {  // pixels that cannot be held, a failed read or write
        throw PixelCopyError(PictureFailureText(folder.Path() + ShownName(name) + kPictureExtension, failure));
    }
}

RebuiltEntry RebuildEntryFromPicture(const std::string& folder, const std::string& name,
                                     const AnchorRecord& anchors) {
    return EntryRebuilder().Rebuild(platform::Folder(folder), name, anchors);
}

RebuiltEntry EntryRebuilder::Rebuild(const platform::Folder& folder, const std::string& name,
                                     const AnchorRecord& anchors) {
    // Opened for writing too although only read: a read-only picture, or one
    // that another program holds, is refused before the entry file is touched.
    const std::string entryPath = EntryPath(folder.Path(), name);
    File picture(entryPath + kPictureExtension, OpenMode::ReadWriteExclusive);
    // Entry files are working copies: syncing each one would make a repack of
    // thousands of entries wait on the disk thousands of times. A name with a
    // folder part is followed through links there, as its picture's path is.
    constexpr auto kUnsynced = platform::ReplacementFile::Durability::Unsynced;
    std::optional<platform::ReplacementFile> entry;
    const auto replaceEntry = [&] {
        if (std::ranges::any_of(name, platform::IsPathSeparator)) entry.emplace(entryPath, kUnsynced);
        else entry.emplace(folder, name, kUnsynced);
    };
    replaceEntry();
    const TgaLayout layout = ReadTgaLayout(picture, ShownName(name) + kPictureExtension);
    const std::uint64_t blockSize = kBlockHeaderSize + PixelByteCount(layout.width, layout.height);
    const std::span<const unsigned char> replaced = ReadReplacedStart(*entry, blockSize, replaced_);
    RebuiltEntry rebuilt{static_cast<std::int64_t>(blockSize), {}};
    NoteOtherCase(entryPath, name, OtherCasePictures(platform::FolderPart(entryPath)), rebuilt.notes);
    NoteOtherSize(replaced, layout, rebuilt.notes);
    const BitsFrom borrowed = BorrowedBits(replaced, layout);
    BitsFrom bits = layout.BitSource() == TgaBitSource::None ? borrowed : BitsFrom::Picture;
    lastWords_.reset();
    Written written = WriteBlock(*entry, picture, layout, anchors, replaced, bits);
    if (bits == BitsFrom::Picture && !written.ownBits) {
        // An alpha channel of one value everywhere tells nothing: the block is
        // made again, its bits borrowed, over a fresh replacement.
        entry.reset();
        replaceEntry();
        bits = borrowed;
        written = WriteBlock(*entry, picture, layout, anchors, replaced, bits);
    }
    const bool changed = written.changed;
    lastHeader_ = EncodeBlockHeader(anchors, layout.width, layout.height);
    lastWords_ = written.oneBandWords;
    if (bits == BitsFrom::Everywhere) rebuilt.notes.push_back(BitsNote(bits, layout));
    // An entry whose picture was not edited comes out as it was: its file is
    // left in place, which spares a repack rewriting every untouched entry,
    // and there is nothing new to tell of its bits.
    if (!changed) return rebuilt;
    entry->Commit();
    if (bits == BitsFrom::ReplacedBlock) rebuilt.notes.push_back(BitsNote(bits, layout));
    return rebuilt;
}

BuiltBlock EntryRebuilder::Build(File& picture, const std::string& pictureName, const AnchorRecord& anchors,
                                 const ReplacedBlock& replaced) {
    const TgaLayout layout = ReadTgaLayout(picture, pictureName);
    const std::uint64_t pixelBytes = PixelByteCount(layout.width, layout.height);
    RefusePixelsNoEntryHolds(pixelBytes);
    block_.resize(kBlockHeaderSize + static_cast<std::size_t>(pixelBytes));
    const auto header = EncodeBlockHeader(anchors, layout.width, layout.height);
    std::copy(header.begin(), header.end(), block_.begin());
    const std::span<unsigned char> words = std::span(block_).subspan(kBlockHeaderSize);
    const bool ownBits = ReadTgaPixels(picture, layout, words, pictureBytes_);
    BuiltBlock built{block_, {}, {}};
    NoteOtherSize(replaced.start, layout, built.notes);
    const BitsFrom bits = ownBits ? BitsFrom::Picture : BorrowedBits(replaced.start, layout);
    if (bits == BitsFrom::Everywhere) {
        SetAttributeBits(words);
        built.notes.push_back(BitsNote(bits, layout));
    } else if (bits == BitsFrom::ReplacedBlock) {
        // The replaced block's words, a piece at a time; those it lacks give a clear bit.
        old_.resize(platform::kPieceSize);
        for (std::size_t done = 0; done < words.size(); done += old_.size()) {
            const std::size_t wanted = std::min(old_.size(), words.size() - done);
            const std::size_t got = replaced.readWords(done, std::span(old_).first(wanted));
            TakeAttributeBitsOf(std::span(old_).first(got),
                                got < wanted ? words.subspan(done) : words.subspan(done, wanted));
            if (got < wanted) break;
        }
        built.keptBitsNote = BitsNote(bits, layout);
    }
    return built;
}

EntryRebuilder::Written EntryRebuilder::WriteBlock(platform::ReplacementFile& entry, File& picture,
                                                   const TgaLayout& layout, const AnchorRecord& anchors,
                                                   std::span<const unsigned char> replacedStart, BitsFrom bits) {
    const auto header = EncodeBlockHeader(anchors, layout.width, layout.height);
    BandedBlockWriter writer(entry, header, replacedStart, 2 * std::size_t{layout.width}, layout.height,
                             layout.topFirst, bits, band_, old_);
    const bool ownBits = DecodeTgaRows(picture, layout, pictureBytes_,
                                       [&](std::size_t row, std::span<const unsigned char> words) { writer.Row(row, words); });
    const bool changed = writer.Finish();
    return {ownBits, changed, writer.OneBandWords()};
}

std::optional<std::array<std::span<const unsigned char>, 2>> EntryRebuilder::LastEntryBytes() const {
    if (!lastWords_) return std::nullopt;
    return std::array<std::span<const unsigned char>, 2>{lastHeader_, *lastWords_};
}

const std::unordered_set<std::string>& EntryRebuilder::OtherCasePictures(const std::string& folder) {
    if (listedFolder_ == folder) return otherCasePictures_;
    otherCasePictures_.clear();
    listedFolder_ = folder;
    if (platform::Folder(folder).IgnoresCase()) return otherCasePictures_;
    const std::string_view extension = kPictureExtension;
    platform::ForEachNameInFolder(folder, [&](std::string_view name) {
        const std::string_view ending = name.substr(name.size() - std::min(name.size(), extension.size()));
        if (ending != extension && SameIgnoringCase(ending, extension)) otherCasePictures_.emplace(name);
    });
    return otherCasePictures_;
}

}  // namespace quelm::images

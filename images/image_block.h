// Image blocks (the entries that are not sprites) and their 16-bit TGA pictures.
//
// An image block is a 484-byte header (lead word, block size, 17 anchor slots,
// 17 size slots, 17 zero slots) followed by width x height 16-bit pixels. Its
// picture is an 18-byte uncompressed true-colour TGA header and the same pixels,
// declaring one attribute bit (the words' bit 15) as its alpha.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "images/block_writer.h"
#include "images/tga_reader.h"
#include "platform/file.h"

namespace quelm::images {

inline constexpr std::size_t kSlotCount = 17;
inline constexpr std::size_t kBlockHeaderSize = 484;
inline constexpr std::size_t kAnchorTableOffset = 8;
inline constexpr std::size_t kAnchorSlotSize = 16;
inline constexpr std::size_t kSizeTableOffset = 280;
inline constexpr std::size_t kTgaHeaderSize = 18;
inline constexpr const char* kPictureExtension = ".tga";

// Hull x, hull y, turret x, turret y.
struct AnchorRecord {
    std::int32_t hullX = 0;
    std::int32_t hullY = 0;
    std::int32_t turretX = 0;
    std::int32_t turretY = 0;
    bool operator==(const AnchorRecord&) const = default;
};

// The anchor record of one 16-byte slot of the anchor table.
AnchorRecord DecodeAnchors(const unsigned char* slot);

// 2 x width x height for the 16-bit width and height of a picture.
std::uint64_t PixelByteCount(std::uint16_t width, std::uint16_t height);

// True when an image block can hold the pixels of a width x height picture:
// fewer than 2^31 pixel bytes, so that the block size fits its 32 bits.
bool BlockCanHold(std::uint16_t width, std::uint16_t height);

// A picture's pixels cannot be held: their byte count is 2^31 or more, which
// no entry holds, or the memory for them ran out; the text says which.
class PixelBufferError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::array<unsigned char, kTgaHeaderSize> EncodeTgaHeader(std::uint16_t width, std::uint16_t height);
std::array<unsigned char, kBlockHeaderSize> EncodeBlockHeader(const AnchorRecord& anchors, std::uint16_t width,
                                                              std::uint16_t height);

// The pixels of a picture could not be copied: their buffer cannot be had, or
// a read or write failed part way.
class PixelCopyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An entry's bytes: size bytes of source from offset on, those past the end
// of source read as zeros (as the unpack writes the entry file).
struct EntryBytes {
    platform::File& source;
    std::int64_t offset = 0;
    std::int64_t size = 0;
};

// What the unpack takes from an entry's first bytes, read once: the anchor
// record of slot 0, read from the source even past the entry's end (as the
// manifest has always had it), and the width and height of its picture,
// those of its bytes past the entry's size read as zeros.
struct EntryHead {
    AnchorRecord anchors;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
};
EntryHead ReadEntryHead(const EntryBytes& entry);

// Writes the picture NAME.tga in FOLDER from the image block that the entry's
// bytes hold, those past its size read as zeros, replacing an earlier picture
// only once the new one is whole. The unpack gives the archive's range, so
// that the entry file it has just written is not read again, and the head it
// read from there; PLACE says whether NAME.tga may stand in FOLDER already.
// Failures to create the picture throw FileError; a failure while the pixels
// are copied throws PixelCopyError, whose text names the picture. The system
// copies the pixels itself where it can; piece (kPieceSize bytes, say)
// carries the rest.
void WritePictureOfEntry(const platform::Folder& folder, const std::string& name, const EntryBytes& entry,
                         const EntryHead& head, std::span<unsigned char> piece,
                         platform::ReplacementFile::Place place = platform::ReplacementFile::Place::Unknown);

// "the picture's W x H pixels differ from the W x H of the block it replaces"
std::string SizeDiffersText(std::uint16_t pictureWidth, std::uint16_t pictureHeight, std::uint32_t blockWidth,
                            std::uint32_t blockHeight);

// One entry file as rebuilt: its size as it now stands, and what the modder
// should know about its picture, each note a whole sentence naming it: a size
// other than the replaced block's, attribute bits that did not come from the
// picture, a picture of the same name in another case beside it.
struct RebuiltEntry {
    std::int64_t size = 0;
    std::vector<std::string> notes;
};

// Rebuilds the entry file FOLDER NAME as an image block from the picture
// FOLDER NAME.tga and the anchor record. Every failure propagates, a name
// that would leave the folder among them, and the entry file is replaced only
// once the new block is whole.
RebuiltEntry RebuildEntryFromPicture(const std::string& folder, const std::string& name,
                                     const AnchorRecord& anchors);

// The entry that a picture's new block replaces: its first bytes, up to a
// block header's worth (fewer where it is shorter, none where there is no
// such entry), and a reader of the pixel words behind them: it reads from
// byte `at` of the words into piece, as many as there are up to the block's
// size, and gives how many bytes arrived.
struct ReplacedBlock {
    std::span<const unsigned char> start;
    std::function<std::size_t(std::size_t at, std::span<unsigned char> piece)> readWords;
};

// An image block built from a picture, held by the rebuilder until its next
// build, and what the modder should know about it.
struct BuiltBlock {
    std::span<const unsigned char> bytes;
    // A size other than the replaced block's; attribute bits set everywhere.
    std::vector<std::string> notes;
    // For attribute bits taken from the replaced block: the note to add once
    // the new block takes its place.
    std::optional<std::string> keptBitsNote;
};

// Rebuilds entry files as RebuildEntryFromPicture does, one after another,
// through memory that it keeps from one to the next: a repack of thousands
// of entries takes its memory once, not once for every entry, and a large
// block takes a band of rows at a time, never its whole size.
class EntryRebuilder {
public:
    // FOLDER stays open for the repack's length: the entry files named in it
    // are replaced through it, not each through a folder opened anew.
    RebuiltEntry Rebuild(const platform::Folder& folder, const std::string& name, const AnchorRecord& anchors);
    // The bytes of the entry file as the last Rebuild left it, its header and
    // its pixel words, where the words came as one band of rows: they stay
    // until the next Rebuild. Nothing for a larger block.
    std::optional<std::array<std::span<const unsigned char>, 2>> LastEntryBytes() const;

    // Builds the image block of the open picture (named pictureName in the
    // refusals and notes) with the anchor record, its attribute bits by the
    // rules of the picture reader, the replaced entry standing for rules 3
    // and 4. Throws PictureError for a picture that cannot become a block.
    BuiltBlock Build(platform::File& picture, const std::string& pictureName, const AnchorRecord& anchors,
                     const ReplacedBlock& replaced);

private:
    // The names in FOLDER that end in another case of ".tga" (NAME.TGA, ...);
    // none where the folder ignores case. The folder is listed once, not
    // asked for seven spellings of every picture.
    const std::unordered_set<std::string>& OtherCasePictures(const std::string& folder);

    struct Written {
        bool ownBits;  // the words carry attribute bits of the picture's own
        bool changed;  // the block differs from the entry file's, whose replacement waits for Commit()
        std::optional<std::span<const unsigned char>> oneBandWords;  // in band_, where they came as one band
    };
    // The entry's new block from the picture, its bits from where bits says;
    // replacedStart: the first bytes of the file it replaces.
    Written WriteBlock(platform::ReplacementFile& entry, platform::File& picture, const TgaLayout& layout,
                       const AnchorRecord& anchors, std::span<const unsigned char> replacedStart, BitsFrom bits);

    // Kept from one entry to the next: a piece of a picture, a band of the
    // new block's rows, the replaced block's bytes at the same place and
    // its first bytes.
    std::vector<unsigned char> pictureBytes_;
    std::vector<unsigned char> band_;
    std::vector<unsigned char> old_;
    std::vector<unsigned char> replaced_;
    std::vector<unsigned char> block_;  // the last block that Build built, whole
    // The header and the words of the last block that Rebuild wrote.
    std::array<unsigned char, kBlockHeaderSize> lastHeader_{};
    std::optional<std::span<const unsigned char>> lastWords_;
    std::optional<std::string> listedFolder_;  // the folder that otherCasePictures_ is of
    std::unordered_set<std::string> otherCasePictures_;
};

}  // namespace quelm::images

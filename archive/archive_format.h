// The archive file: entry count, directory of 264-byte entries, data area.
// Every number is a signed 32-bit little-endian integer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/directory.h"
#include "core/little_endian.h"
#include "platform/file.h"

namespace quelm::archive {

inline constexpr std::size_t kCountSize = 4;
inline constexpr std::size_t kNameFieldSize = 256;
inline constexpr std::size_t kDirectoryEntrySize = 264;
inline constexpr std::size_t kMaximumNameLength = kNameFieldSize - 1;
// Offsets are signed 32-bit fields, so no byte of an archive may lie beyond
// this many bytes from its start.
inline constexpr std::int64_t kLargestArchiveSize = 0x7FFFFFFF;

// The directory entries that fit in about 128 KiB, the processor's cache: the
// block in which a large directory is best read.
inline constexpr std::size_t kEntriesPerBlock = (128 << 10) / kDirectoryEntrySize;

// What the file dialogs offer for archives.
inline constexpr const char* kArchiveExtension = "*.azp";
inline constexpr const char* kArchiveFilter = "*.azp|*.azp";

// The byte position of directory entry `index`.
std::int64_t DirectoryEntryPosition(std::int64_t index);
// The byte position of entry 0's data: the first byte after the directory.
std::int64_t DataAreaStart(std::int64_t entryCount);

// Directory entries as read from the file: a view of whole entries.
class DirectoryBlock {
public:
    explicit DirectoryBlock(std::span<const unsigned char> bytes) : bytes_(bytes) {}

    std::size_t Count() const { return bytes_.size() / kDirectoryEntrySize; }
    // The bytes of the name field before its first NUL (all 256 without one).
    // Inline, as the listing of a million entries calls them for each.
    std::string_view Name(std::size_t index) const {
        const auto* field = reinterpret_cast<const char*>(Entry(index));
        const void* nul = std::memchr(field, 0, kNameFieldSize);
        return {field, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - field) : kNameFieldSize};
    }
    std::int32_t Offset(std::size_t index) const { return GetInt32(Entry(index) + kNameFieldSize); }
    std::int32_t Size(std::size_t index) const { return GetInt32(Entry(index) + kNameFieldSize + 4); }

private:
    const unsigned char* Entry(std::size_t index) const { return bytes_.data() + index * kDirectoryEntrySize; }
    std::span<const unsigned char> bytes_;
};

// Reads the directory of an open archive, from just after its entry count,
// in blocks of whole entries into one buffer: the directory is never held
// whole.
class DirectoryReader {
public:
    DirectoryReader(platform::File& archive, std::size_t count) : archive_(archive), left_(count) {}

    // The next block of entries, empty after the last. Valid until the next
    // call. Throws FileError when the file ends before the count's entries.
    DirectoryBlock Next();

private:
    platform::File& archive_;
    std::size_t left_;
    std::vector<unsigned char> buffer_;
};

// Reads the entry count of an open archive: 0 for a count of 0 or less.
// Throws FileError when the file is too short to hold the directory that the
// count announces, so a damaged count never leads to a large allocation.
std::size_t ReadEntryCount(platform::File& archive);

// Writes the entry count and the directory: each name in a zero-filled
// 256-byte field, then its offset and size. The entries are encoded into
// piece (kPieceSize bytes, say) as many at a time as it holds, so the
// directory is never held whole. Throws std::length_error for a name of 256
// bytes or more, before anything is written.
void WriteDirectory(platform::File& archive, std::span<const DirectoryEntry> entries, std::span<unsigned char> piece);

}  // namespace quelm::archive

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
#include "core/limits.h"
#include "core/little_endian.h"
#include "platform/file.h"

namespace quelm::archive {

inline constexpr std::size_t kCountSize = 4;
inline constexpr std::size_t kNameFieldSize = kLongestEntryName + 1;  // the name and its NUL
inline constexpr std::size_t kDirectoryEntrySize = kNameFieldSize + 8;

// The directory entries of one block as a large directory is read.
inline constexpr std::size_t kEntriesPerBlock = kDirectoryBlockSize / kDirectoryEntrySize;

// What the file dialogs offer for archives.
inline constexpr const char* kArchiveExtension = "*.azp";
inline constexpr const char* kArchiveFilter = "*.azp|*.azp";

// The byte position of directory entry `index`.
std::int64_t DirectoryEntryPosition(std::int64_t index);
// The byte position of entry 0's data: the first byte after the directory.
std::int64_t DataAreaStart(std::int64_t entryCount);

// Places entries one after another behind a directory of entryCount entries,
// as a written archive holds them. Refuses an entry that would end past
// 2 GiB, which the directory's signed 32-bit fields cannot hold.
class PackedPlacement {
public:
    explicit PackedPlacement(std::size_t entryCount) : next_(DataAreaStart(static_cast<std::int64_t>(entryCount))) {}
    DirectoryEntry Place(std::string_view name, std::int64_t size);

private:
    std::int64_t next_;
};

// Directory entries as read from the file: a view of whole entries.
class DirectoryBlock {
public:
    explicit DirectoryBlock(std::span<const unsigned char> bytes) : bytes_(bytes) {}

    std::size_t Count() const { return bytes_.size() / kDirectoryEntrySize; }
    // The bytes of the name field before its first NUL (all 256 without one).
    // Inline, as the listing of a million entries calls them for each.
    std::string_view Name(std::size_t index) const {
        const std::string_view field = NameField(index);
        const auto* nul = static_cast<const char*>(std::memchr(field.data(), 0, field.size()));
        return field.substr(0, nul ? static_cast<std::size_t>(nul - field.data()) : field.size());
    }
    // The whole name field: the name, and the NUL that ends it and what
    // follows, where it has one.
    std::string_view NameField(std::size_t index) const {
        return {reinterpret_cast<const char*>(Entry(index)), kNameFieldSize};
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

// An archive's entry count as its first four bytes give it, against the size
// of the file: what the listing makes of it, and what it would need.
struct EntryCount {
    std::int32_t announced = 0;  // bytes that the file lacks read as zero
    std::int64_t fileSize = 0;

    bool Truncated() const { return fileSize < static_cast<std::int64_t>(kCountSize); }
    // A negative count lists no entries.
    bool Negative() const { return announced < 0; }
    // The entries to list: none for a count of 0 or less.
    std::size_t Entries() const { return Negative() ? 0 : static_cast<std::size_t>(announced); }
    // The bytes that the count and the directory of the entries take.
    std::int64_t DirectorySize() const { return DataAreaStart(static_cast<std::int64_t>(Entries())); }
    // No entries need no directory, even in a file too short for the count.
    bool DirectoryFits() const { return Entries() == 0 || DirectorySize() <= fileSize; }
};

// Reads the entry count of an archive just opened.
EntryCount ReadAnnouncedCount(platform::File& archive);

// Reads the entry count of an open archive: 0 for a count of 0 or less.
// Throws FileError when the file is too short to hold the directory that the
// count announces, so a damaged count never leads to a large allocation.
std::size_t ReadEntryCount(platform::File& archive);

// Reads the whole directory of an open archive (ReadEntryCount, then every
// entry); throws FileError as they do.
DirectoryEntries ReadDirectoryEntries(platform::File& archive);

// Writes the entry count and the directory: each name in a zero-filled
// 256-byte field, then its offset and size. The entries are encoded into
// piece (kPieceSize bytes, say) as many at a time as it holds, so the
// directory is never held whole. Throws std::length_error for a name of 256
// bytes or more, before anything is written.
void WriteDirectory(platform::File& archive, std::span<const DirectoryEntry> entries, std::span<unsigned char> piece);

}  // namespace quelm::archive

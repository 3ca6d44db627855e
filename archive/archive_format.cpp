/*
 * Reads and writes the archive's entry count and its fixed-size directory entries, and works out
 * where entries and their data sit. Writing checks every name first, then encodes entries a block
 * at a time into the caller's piece buffer. Reading takes the count, checks it against the file
 * size, then pulls directory blocks through DirectoryReader into one reused buffer.
 * PackedPlacement gives out data offsets one after another behind the directory.
 */
#include "archive/archive_format.h"

#include <algorithm>
#include <stdexcept>

#include "core/little_endian.h"
#include "core/shown_name.h"

namespace quelm::archive {

// For example, index 2 with 264-byte entries lies at 4 + 2 * 264 = 532.
std::int64_t DirectoryEntryPosition(std::int64_t index) {
    return static_cast<std::int64_t>(kCountSize) + static_cast<std::int64_t>(kDirectoryEntrySize) * index;
}

std::int64_t DataAreaStart(std::int64_t entryCount) { return DirectoryEntryPosition(entryCount); }

DirectoryEntry PackedPlacement::Place(std::string_view name, std::int64_t size) {
    // The check is done in 64 bits, before the casts below narrow next_ and size to the
    // directory's 32-bit fields.
    if (next_ + size > kLargestArchiveSize) throw std::overflow_error("The archive would reach 2 GiB");
    const DirectoryEntry placed{name, static_cast<std::int32_t>(next_), static_cast<std::int32_t>(size)};
    next_ += size;
    return placed;
}

DirectoryBlock DirectoryReader::Next() {
    // Once left_ reaches 0, count is 0 and the empty block returned ends the loop in
    // ReadDirectoryEntries.
    const std::size_t count = std::min(left_, kEntriesPerBlock);
    buffer_.resize(count * kDirectoryEntrySize);
    if (archive_.Read(buffer_.data(), buffer_.size()) != buffer_.size())
        throw platform::FileError("Cannot read the directory of " + archive_.Path());
    left_ -= count;
    return DirectoryBlock(buffer_);
}

EntryCount ReadAnnouncedCount(platform::File& archive) {
    unsigned char countBytes[kCountSize] = {};
    archive.Read(countBytes, kCountSize);
    return {GetInt32(countBytes), archive.Size()};
}

std::size_t ReadEntryCount(platform::File& archive) {
    const EntryCount count = ReadAnnouncedCount(archive);
    if (!count.DirectoryFits())
        throw platform::FileError("The directory of " + std::to_string(count.announced) + " entries does not fit in " +
                                  archive.Path());
    return count.Entries();
}

void WriteDirectory(platform::File& archive, std::span<const DirectoryEntry> entries, std::span<unsigned char> piece) {
    // All names are checked before the count is written, so a long name leaves nothing half
    // written.
    for (const DirectoryEntry& entry : entries)
        if (entry.name.size() > kLongestEntryName)
            throw std::length_error("The entry name " + ShownName(entry.name) + " is longer than " +
                                    std::to_string(kLongestEntryName) + " bytes");
    unsigned char count[kCountSize];
    PutInt32(count, static_cast<std::int32_t>(entries.size()));
    archive.Write(count, kCountSize);
    // For example, a 65536-byte piece holds 248 entries of 264 bytes.
    const std::size_t perPiece = piece.size() / kDirectoryEntrySize;
    for (std::size_t first = 0; first < entries.size(); first += perPiece) {
        const std::span<const DirectoryEntry> block = entries.subspan(first, std::min(perPiece, entries.size() - first));
        const std::span<unsigned char> bytes = piece.first(block.size() * kDirectoryEntrySize);
        // Zero-filling gives each name its NUL and clears bytes left in the piece by the block
        // before.
        std::fill(bytes.begin(), bytes.end(), 0);
        for (std::size_t i = 0; i < block.size(); ++i) {
            unsigned char* field = bytes.data() + i * kDirectoryEntrySize;
            std::copy(block[i].name.begin(), block[i].name.end(), field);
            PutInt32(field + kNameFieldSize, block[i].offset);
            PutInt32(field + kNameFieldSize + 4, block[i].size);
        }
        archive.Write(bytes.data(), bytes.size());
    }
}

DirectoryEntries ReadDirectoryEntries(platform::File& archive) {
    DirectoryReader reader(archive, ReadEntryCount(archive));
    DirectoryEntries entries;
    for (DirectoryBlock block = reader.Next(); block.Count() > 0; block = reader.Next()) {
        for (std::size_t i = 0; i < block.Count(); ++i)
            entries.push_back({block.Name(i), block.Offset(i), block.Size(i)});
    }
    return entries;
}

}  // namespace quelm::archive

#include "archive/archive_format.h"

#include <algorithm>
#include <stdexcept>

#include "core/little_endian.h"

namespace quelm::archive {

std::int64_t DirectoryEntryPosition(std::int64_t index) {
    return static_cast<std::int64_t>(kCountSize) + static_cast<std::int64_t>(kDirectoryEntrySize) * index;
}

std::int64_t DataAreaStart(std::int64_t entryCount) { return DirectoryEntryPosition(entryCount); }

DirectoryBlock DirectoryReader::Next() {
    const std::size_t count = std::min(left_, kEntriesPerBlock);
    buffer_.resize(count * kDirectoryEntrySize);
    if (archive_.Read(buffer_.data(), buffer_.size()) != buffer_.size())
        throw platform::FileError("Cannot read the directory of " + archive_.Path());
    left_ -= count;
    return DirectoryBlock(buffer_);
}

std::size_t ReadEntryCount(platform::File& archive) {
    unsigned char countBytes[kCountSize] = {};
    archive.Read(countBytes, kCountSize);
    std::int32_t count = GetInt32(countBytes);
    if (count <= 0) return 0;
    if (archive.Size() < DataAreaStart(count))
        throw platform::FileError("The directory of " + std::to_string(count) + " entries does not fit in " +
                                  archive.Path());
    return static_cast<std::size_t>(count);
}

std::vector<unsigned char> EncodeDirectory(const std::vector<DirectoryEntry>& entries) {
    const auto count = static_cast<std::int64_t>(entries.size());
    std::vector<unsigned char> bytes(static_cast<std::size_t>(DataAreaStart(count)));  // zero-filled
    PutInt32(bytes.data(), static_cast<std::int32_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        const DirectoryEntry& entry = entries[static_cast<std::size_t>(i)];
        if (entry.name.size() > kMaximumNameLength)
            throw std::length_error("The entry name " + std::string(entry.name) + " is longer than 255 bytes");
        unsigned char* field = bytes.data() + DirectoryEntryPosition(i);
        std::copy(entry.name.begin(), entry.name.end(), field);
        PutInt32(field + kNameFieldSize, entry.offset);
        PutInt32(field + kNameFieldSize + 4, entry.size);
    }
    return bytes;
}

}  // namespace quelm::archive

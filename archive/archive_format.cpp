#include "archive/archive_format.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace quelm::archive {

std::int32_t ReadInt32(const unsigned char* bytes) {
    std::uint32_t value = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
                          std::uint32_t{bytes[3]} << 24;
    return static_cast<std::int32_t>(value);
}

void WriteInt32(unsigned char* bytes, std::int32_t value) {
    auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
}

std::int64_t DataAreaStart(std::int64_t entryCount) {
    return static_cast<std::int64_t>(kCountSize) + static_cast<std::int64_t>(kDirectoryEntrySize) * entryCount;
}

Directory::Directory(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}

std::string_view Directory::Name(std::size_t index) const {
    const auto* field = reinterpret_cast<const char*>(Entry(index));
    const void* nul = std::memchr(field, 0, kNameFieldSize);
    std::size_t length = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - field) : kNameFieldSize;
    return {field, length};
}

std::int32_t Directory::Offset(std::size_t index) const { return ReadInt32(Entry(index) + kNameFieldSize); }

std::int32_t Directory::Size(std::size_t index) const { return ReadInt32(Entry(index) + kNameFieldSize + 4); }

Directory ReadDirectory(platform::File& archive) {
    unsigned char countBytes[kCountSize] = {};
    archive.Read(countBytes, kCountSize);
    std::int32_t count = ReadInt32(countBytes);
    if (count <= 0) return {};
    // The count is checked against the file before anything is allocated, so
    // a damaged count never asks for more memory than the file holds.
    if (archive.Size() < DataAreaStart(count))
        throw platform::FileError("The directory of " + std::to_string(count) + " entries does not fit in " +
                                  archive.Path());
    std::vector<unsigned char> bytes(static_cast<std::size_t>(count) * kDirectoryEntrySize);
    if (archive.Read(bytes.data(), bytes.size()) != bytes.size())
        throw platform::FileError("Cannot read the directory of " + archive.Path());
    return Directory(std::move(bytes));
}

void EncodeDirectoryEntry(unsigned char* out, std::string_view name, std::int32_t offset, std::int32_t size) {
    if (name.size() > kMaximumNameLength)
        throw std::length_error("The entry name " + std::string(name) + " is longer than 255 bytes");
    std::fill_n(out, kNameFieldSize, static_cast<unsigned char>(0));
    std::copy(name.begin(), name.end(), out);
    WriteInt32(out + kNameFieldSize, offset);
    WriteInt32(out + kNameFieldSize + 4, size);
}

}  // namespace quelm::archive

// Archives built byte by byte for tests, and the table rows they list as.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/directory.h"
#include "support/test_support.h"

namespace quelm::testing {

// A 256-byte name field: the name, then zeros.
inline std::string NameField(std::string_view name) { return std::string(name) + std::string(256 - name.size(), '\0'); }

// The entry count and the directory of the given entries, nothing more.
inline std::string DirectoryBytes(std::int32_t count, const std::vector<DirectoryEntry>& entries) {
    std::string bytes = Int32Bytes(count);
    for (const DirectoryEntry& entry : entries)
        bytes += NameField(entry.name) + Int32Bytes(entry.offset) + Int32Bytes(entry.size);
    return bytes;
}

// The two-entry example archive: "a" of 10 bytes and "bb" of 20, 562 bytes.
inline std::string ExampleArchive() {
    return DirectoryBytes(2, {{"a", 532, 10}, {"bb", 542, 20}}) + std::string(10, 'A') + std::string(20, 'B');
}

// The entries packed after the directory, in order.
inline std::string PackedArchive(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::vector<DirectoryEntry> directory;
    std::string data;
    const auto firstOffset = static_cast<std::int32_t>(4 + 264 * entries.size());
    for (const auto& [name, bytes] : entries) {
        directory.push_back({name, firstOffset + static_cast<std::int32_t>(data.size()),
                             static_cast<std::int32_t>(bytes.size())});
        data += bytes;
    }
    return DirectoryBytes(static_cast<std::int32_t>(entries.size()), directory) + data;
}

// Name, Offset and Size of each entry as the grid shows them, then an empty
// row for each entry left unfilled.
using Row = std::vector<std::string>;
inline std::vector<Row> Rows(const Directory& directory) {
    std::vector<Row> rows;
    for (const DirectoryEntry& entry : directory.Entries())
        rows.push_back({std::string(entry.name), std::to_string(entry.offset), std::to_string(entry.size)});
    rows.resize(rows.size() + directory.Unfilled(), Row(3));
    return rows;
}

}  // namespace quelm::testing

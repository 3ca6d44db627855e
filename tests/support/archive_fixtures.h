// Archives built byte by byte for tests, and the table rows they list as.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/directory_table.h"
#include "support/test_support.h"

namespace quelm::testing {

struct FixtureEntry {
    std::string name;
    std::int32_t offset;
    std::int32_t size;
};

// A 256-byte name field: the name, then zeros.
inline std::string NameField(const std::string& name) { return name + std::string(256 - name.size(), '\0'); }

// The entry count and the directory of the given entries, nothing more.
inline std::string DirectoryBytes(std::int32_t count, const std::vector<FixtureEntry>& entries) {
    std::string bytes = Int32Bytes(count);
    for (const FixtureEntry& entry : entries)
        bytes += NameField(entry.name) + Int32Bytes(entry.offset) + Int32Bytes(entry.size);
    return bytes;
}

// The two-entry example archive: "a" of 10 bytes and "bb" of 20, 562 bytes.
inline std::string ExampleArchive() {
    return DirectoryBytes(2, {{"a", 532, 10}, {"bb", 542, 20}}) + std::string(10, 'A') + std::string(20, 'B');
}

// The entries packed after the directory, in order.
inline std::string PackedArchive(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::vector<FixtureEntry> directory;
    std::string data;
    const auto firstOffset = static_cast<std::int32_t>(4 + 264 * entries.size());
    for (const auto& [name, bytes] : entries) {
        directory.push_back({name, firstOffset + static_cast<std::int32_t>(data.size()),
                             static_cast<std::int32_t>(bytes.size())});
        data += bytes;
    }
    return DirectoryBytes(static_cast<std::int32_t>(entries.size()), directory) + data;
}

// Name, Offset and Size of each row below the table's header row.
using Row = std::vector<std::string>;
inline std::vector<Row> Rows(const DirectoryTable& table) {
    std::vector<Row> rows;
    for (int row = 1; row < table.RowCount(); ++row)
        rows.push_back({table.Cell(0, row), table.Cell(1, row), table.Cell(2, row)});
    return rows;
}

}  // namespace quelm::testing

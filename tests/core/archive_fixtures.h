// Archives built byte by byte for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/test_support.h"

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

}  // namespace quelm::testing

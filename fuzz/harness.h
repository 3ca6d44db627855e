// What the fuzz targets share: the input as text, a scratch folder around
// each run, and the end of a run that found a fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "support/test_support.h"

namespace quelm::fuzzing {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Ends the run as a finding when a property of the code under test fails.
inline void Expect(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "Finding: %s\n", property);
    std::abort();
}

// The scratch folder around one run: empty at its start, emptied at its end.
// One folder serves every run of the process and goes with it: the file layer
// keeps a record of each folder it replaced files in, and a record more in
// every run would have libFuzzer look for leaks after each.
class ScratchRun {
public:
    ScratchRun() = default;
    ~ScratchRun() {
        std::error_code ignored;
        for (const auto& item : std::filesystem::directory_iterator(Folder().Path(), ignored))
            std::filesystem::remove_all(item.path(), ignored);
    }
    ScratchRun(const ScratchRun&) = delete;
    ScratchRun& operator=(const ScratchRun&) = delete;

    // The path of NAME in the scratch folder.
    std::string operator/(std::string_view name) const { return Folder() / name; }
    // Writes BYTES as the file NAME in the scratch folder and gives its path.
    std::string Write(std::string_view name, std::string_view bytes) const {
        std::string path = *this / name;
        testing::WriteWholeFile(path, bytes);
        return path;
    }

private:
    static const testing::TempFolder& Folder() {
        static const testing::TempFolder folder;
        return folder;
    }
};

}  // namespace quelm::fuzzing

// Feeds any bytes to the manifest reader: lines, fields, numbers, switches.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "images/manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (std::string_view line : quelm::images::SplitLines(quelm::images::ManifestText(bytes))) {
        for (const std::string& field : quelm::images::SplitFields(line)) {
            (void)quelm::images::ParseNumber(field);
            (void)quelm::images::KeepsEntryFile(field);
        }
    }
    return 0;
}

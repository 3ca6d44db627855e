// Feeds any bytes to the manifest reader: lines, fields, numbers, switches.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "images/manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    quelm::images::ManifestLines lines(bytes);
    (void)lines.Count();
    while (std::optional<std::string_view> line = lines.Next()) {
        for (const std::string& field : quelm::images::SplitFields(*line)) {
            (void)quelm::images::ParseNumber(field);
            (void)quelm::images::KeepsEntryFile(field);
        }
    }
    return 0;
}

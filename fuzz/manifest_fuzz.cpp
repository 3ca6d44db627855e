// Feeds any bytes to the manifest reader: lines, fields, numbers, switches;
// the lines read in small pieces must be those of the whole text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "images/manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    quelm::images::ManifestLines lines(bytes);
    // The first byte sets the reader's window between 1 and 16 bytes: a first byte of 0x25 (37)
    // gives 1 + 37 % 16 = 6, and empty input gives 1.
    const std::size_t window = bytes.empty() ? 1 : 1 + static_cast<unsigned char>(bytes.front()) % 16;
    quelm::images::ManifestLines pieces(
        [bytes](std::int64_t position, char* buffer, std::size_t count) {
            // The position is clamped so that substr never throws past the end; copy answers the
            // bytes copied, 0 once the text is used up.
            return bytes.substr(std::min(static_cast<std::size_t>(position), bytes.size())).copy(buffer, count);
        },
        window);
    if (lines.Count() != pieces.Count()) std::abort();
    while (std::optional<std::string_view> line = lines.Next()) {
        const std::optional<std::string_view> piece = pieces.Next();
        if (!piece || *piece != *line || pieces.Passed() != lines.Passed()) std::abort();
        // Field parsing runs only to reach crashes; its results are discarded.
        for (const std::string& field : quelm::images::SplitFields(*line)) {
            (void)quelm::images::ParseNumber(field);
            (void)quelm::images::KeepsEntryFile(field);
        }
    }
    // The windowed reader must run out exactly where the whole-text reader did.
    if (pieces.Next()) std::abort();
    return 0;
}

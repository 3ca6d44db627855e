/*
 * Reads signed 32-bit decimal text strictly and builds the error for text that is not such a
 * number.
 */
#include "core/cell_numbers.h"

#include <charconv>

namespace quelm {

std::optional<std::int32_t> ParseInt32(std::string_view text) {
    // std::from_chars takes '-' but not '+', so a leading '+' is dropped here; "+-5" is refused,
    // and a lone "+" fails as empty.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) return std::nullopt;
    }
    std::int32_t value = 0;
    const char* last = text.data() + text.size();
    auto [end, error] = std::from_chars(text.data(), last, value);
    if (text.empty() || error != std::errc() || end != last) return std::nullopt;
    return value;
}

std::invalid_argument InvalidIntegerValue(std::string_view text) {
    std::string message = "'";
    message.append(text).append("' is not a valid integer value");
    return std::invalid_argument(message);
}

}  // namespace quelm

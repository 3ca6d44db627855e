// Signed 32-bit decimal numbers as text: the anchor values of manifest lines.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quelm {

// An optional "-" or "+" and one or more decimal digits within the signed
// 32-bit range; nothing else.
std::optional<std::int32_t> ParseInt32(std::string_view text);

// The failure of a text that is no such number: "'TEXT' is not a valid integer value".
std::invalid_argument InvalidIntegerValue(std::string_view text);

}  // namespace quelm

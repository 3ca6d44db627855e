// The directory table's Offset and Size cells as numbers.
#pragma once

#include <cstdint>
#include <string>

namespace quelm {

// A signed 32-bit decimal with an optional sign. Throws std::invalid_argument
// "'TEXT' is not a valid integer value" for anything else.
std::int32_t CellToInt32(const std::string& text);

}  // namespace quelm

#include "core/cell_numbers.h"

#include <charconv>
#include <stdexcept>

namespace quelm {

std::int32_t CellToInt32(const std::string& text) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-') ++first;
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || first == last)
        throw std::invalid_argument("'" + text + "' is not a valid integer value");
    return value;
}

}  // namespace quelm

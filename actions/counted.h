// A count in words for the messages: "1 picture", "3 pictures".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quelm::actions {

inline std::string Counted(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace quelm::actions

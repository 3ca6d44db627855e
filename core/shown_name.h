// Entry names as messages and listings show them: one line whatever the name
// holds, and no byte that a terminal would take as a command.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace quelm {

// The most bytes that one byte of a name takes when shown ("\033").
constexpr std::size_t kLongestShownByte = 4;

namespace shown_name_detail {

constexpr std::uint64_t kEachByte = 0x0101010101010101;
constexpr std::uint64_t kLowBits = 0x7F * kEachByte;
constexpr std::uint64_t kTopBits = 0x80 * kEachByte;

// The top bit of each byte of the word that is below 0x20, 0x7F or a
// backslash, and of no other. No sum carries into the next byte.
constexpr std::uint64_t BytesToLookAt(std::uint64_t word) {
    // Of the ASCII bytes, those below 0x20 and 0x7F are below 0x21 once one
    // is added to their low seven bits, 0x7F wrapping round to 0.
    const std::uint64_t plusOne = ((word & kLowBits) + kEachByte) & kLowBits;
    const std::uint64_t notControl = (plusOne + (0x80 - 0x21) * kEachByte) | word;
    const std::uint64_t backslash = word ^ ('\\' * kEachByte);
    const std::uint64_t notBackslash = ((backslash & kLowBits) + kLowBits) | backslash;
    return ~(notControl & notBackslash) & kTopBits;
}

}  // namespace shown_name_detail

// How many bytes of the text come before the first one below 0x20 (NUL
// too), 0x7F or a backslash: the part shown as it stands for certain. Eight
// bytes a step and inline: the listing runs it over every name field, where
// it finds the NUL that ends a name too.
inline std::size_t PlainLength(std::string_view text) noexcept {
    using namespace shown_name_detail;
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, sizeof word);
        if (const std::uint64_t found = BytesToLookAt(word)) {
            const int bit =
                std::endian::native == std::endian::little ? std::countr_zero(found) : std::countl_zero(found);
            return at + static_cast<std::size_t>(bit / 8);
        }
    }
    while (at < text.size() && (BytesToLookAt(static_cast<unsigned char>(text[at])) & 0x80) == 0) ++at;
    return at;
}

// True when the name is shown as it stands. A name with a backslash answers
// false even where the backslash is shown as it stands.
inline bool ShownAsIs(std::string_view name) noexcept { return PlainLength(name) == name.size(); }

// Writes the name as shown at out, at most kLongestShownByte bytes for each
// of its bytes, and answers the end. Bytes below 0x20 and 0x7F become C
// escapes (\t, \n, \r, \a, \b, \v, \f by their letters, the others as three
// octal digits such as \033); a backslash that would start such an escape,
// or that stands before one, is doubled. Other bytes, plain non-ASCII ones
// too, stay as they are.
char* PutShownName(char* out, std::string_view name) noexcept;

// The name as shown, for a message.
std::string ShownName(std::string_view name);

}  // namespace quelm

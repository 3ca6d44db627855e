#include "core/shown_name.h"

namespace quelm {

namespace {

bool IsControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// The letter of a control byte's short escape, or 0 where it has none.
char EscapeLetter(unsigned char byte) {
    switch (byte) {
        case '\a': return 'a';
        case '\b': return 'b';
        case '\t': return 't';
        case '\n': return 'n';
        case '\v': return 'v';
        case '\f': return 'f';
        case '\r': return 'r';
        default: return 0;
    }
}

// A backslash before this byte would read as the start of an escape; one
// before a control byte would read as one with the control byte's escape.
bool StartsEscapeAfterBackslash(unsigned char byte) {
    constexpr std::string_view kEscapeLetters = "\\abtnvfr";
    return (byte >= '0' && byte <= '7') || kEscapeLetters.find(static_cast<char>(byte)) != std::string_view::npos ||
           IsControl(byte);
}

char* PutControl(char* out, unsigned char byte) {
    *out++ = '\\';
    if (const char letter = EscapeLetter(byte)) {
        *out++ = letter;
        return out;
    }
    *out++ = static_cast<char>('0' + (byte >> 6));
    *out++ = static_cast<char>('0' + ((byte >> 3) & 7));
    *out++ = static_cast<char>('0' + (byte & 7));
    return out;
}

}  // namespace

char* PutShownName(char* out, std::string_view name) noexcept {
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (IsControl(byte)) {
            out = PutControl(out, byte);
            continue;
        }
        *out++ = static_cast<char>(byte);
        if (byte == '\\' && i + 1 < name.size() && StartsEscapeAfterBackslash(static_cast<unsigned char>(name[i + 1])))
            *out++ = '\\';
    }
    return out;
}

std::string ShownName(std::string_view name) {
    std::string shown(name.size() * kLongestShownByte, '\0');
    shown.resize(static_cast<std::size_t>(PutShownName(shown.data(), name) - shown.data()));
    return shown;
}

}  // namespace quelm

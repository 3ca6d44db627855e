// Entry names as messages and listings show them: one line whatever the name
// holds, and no byte that a terminal would take as a command.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quelm {

// The most bytes that one byte of a name takes when shown ("\033").
constexpr std::size_t kLongestShownByte = 4;

// True when the name is shown as it stands. A cheap test, made for every
// entry of a listing; a name with a backslash answers false even where the
// backslash is shown as it stands.
bool ShownAsIs(std::string_view name) noexcept;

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

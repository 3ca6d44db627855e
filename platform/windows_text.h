// Paths between the program's text, in the system's ANSI code page, and the
// UTF-16 text of the Windows API. Windows side of platform/ only.
#pragma once

#include <optional>
#include <string>

namespace quelm::platform::internal {

// PATH in UTF-16; empty when PATH is empty or not valid in the code page, so
// that the Windows call it goes to fails as for a missing file.
std::wstring WidePath(const std::string& path);
// PATH in the ANSI code page; nothing when one of its characters has no
// place there, since a path with a stand-in character names another file.
std::optional<std::string> AnsiPath(const std::wstring& path);

}  // namespace quelm::platform::internal

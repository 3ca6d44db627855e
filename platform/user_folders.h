// The folders that belong to the user who runs the program.
#pragma once

#include <string>

namespace quelm::platform {

// The folder where programs keep the user's own data, with its trailing
// separator: $XDG_DATA_HOME, or ~/.local/share/ when that is unset or not an
// absolute path; %LOCALAPPDATA% on Windows. Throws FileError when the system
// names no such folder.
std::string UserDataFolder();

}  // namespace quelm::platform

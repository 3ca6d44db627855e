// Start-up checks: the graphics folder beside the executable.
#pragma once

#include <string>
#include <vector>

#include "core/user_interface.h"

namespace quelm {

inline constexpr const char* kApplicationTitle = "Quelm Version " QUELM_VERSION;

enum class InitialiseMode : unsigned char { Files = 0, Folders = 1 };

// Mode 0 checks that each path is an existing file, mode 1 an existing folder;
// any other mode checks nothing. Missing paths are listed in one message box.
// True when nothing is missing.
bool InitialiseFiles(UserInterface& ui, const std::vector<std::string>& paths, unsigned char mode);

// The folder of the executable followed by "graphics" and a separator.
std::string GraphicsFolder();

// Where the Open dialog starts: the fixed install folder on Windows, the
// graphics folder elsewhere (the same place for a program in its install folder).
std::string OpenDialogInitialFolder(const std::string& graphicsFolder);

}  // namespace quelm

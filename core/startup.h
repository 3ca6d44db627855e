// Start-up checks: where the graphics folder is, and that it exists.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/user_interface.h"

namespace quelm {

inline constexpr const char* kApplicationTitle = "Quelm Version " QUELM_VERSION;

enum class InitialiseMode : unsigned char { Files = 0, Folders = 1 };

// Mode 0 checks that each path is an existing file, mode 1 an existing folder;
// any other mode checks nothing. Missing paths are listed in one message box.
// True when nothing is missing.
bool InitialiseFiles(UserInterface& ui, const std::vector<std::string>& paths, unsigned char mode);

enum class GraphicsFolderPlace : unsigned char { BesideProgram, UserData };

// An installed program, one in a folder named "bin" without a graphics folder
// beside it, cannot keep its graphics in a system folder such as /usr/bin: it
// keeps them in the user's data folder. A build or a copy of the program with
// its own graphics folder keeps them beside itself.
GraphicsFolderPlace ChooseGraphicsFolderPlace(std::string_view executableFolder, bool graphicsFolderBeside);

// USER_DATA quelm/graphics/, made on the first start, while USER_DATA quelm
// does not exist yet. Once it exists the folder is left as the user left it,
// so that the start-up check reports a removed graphics folder; a folder that
// cannot be made is reported by that check too.
std::string UserGraphicsFolder(const std::string& userDataFolder);

// The graphics folder, with its trailing separator: the folder of the
// executable followed by "graphics", or the user's one for an installed program.
std::string GraphicsFolder();

// Where the Open dialog starts: the fixed install folder on Windows, the
// graphics folder elsewhere (the same place for a program in its install folder).
std::string OpenDialogInitialFolder(const std::string& graphicsFolder);

}  // namespace quelm

// Where the graphics folder is, and the start-up check that it exists.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "actions/user_interface.h"

namespace quelm {

enum class PathKind { Files, Folders };

// Checks that each path is an existing file or folder, as the kind says, and
// lists the missing ones in one message box. True when nothing is missing.
// A failure of the check itself shows "Error initialise files." and counts
// as missing.
bool ReportMissingPaths(UserInterface& ui, const std::vector<std::string>& paths, PathKind kind);

// The windows' start-up check of the graphics folder: a missing one is
// reported as ReportMissingPaths does, with what to do about it, as a
// question; when askToCreate answers yes, the folder is made. True when the
// program goes on; a folder that cannot be made is reported.
bool CheckGraphicsFolder(UserInterface& ui, const std::string& folder,
                         const std::function<bool(const std::string& question)>& askToCreate);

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

}  // namespace quelm

// The graphics folder beside the executable, and the start-up check that it exists.
#pragma once

#include <string>
#include <vector>

#include "actions/user_interface.h"

namespace quelm {

enum class PathKind { Files, Folders };

// Checks that each path is an existing file or folder, as the kind says, and
// lists the missing ones in one message box. True when nothing is missing.
// A failure of the check itself shows "Error initialise files." and counts
// as missing.
bool ReportMissingPaths(UserInterface& ui, const std::vector<std::string>& paths, PathKind kind);

// The folder of the executable followed by "graphics" and a separator.
std::string GraphicsFolder();

// Where the Open dialog starts: the fixed install folder on Windows, the
// graphics folder elsewhere (the same place for a program in its install folder).
std::string OpenDialogInitialFolder(const std::string& graphicsFolder);

}  // namespace quelm

// What the toolbar's actions share for the whole run: the directory, the
// archive last chosen and the settings of the two file dialogs.
#pragma once

#include <string>

#include "actions/user_interface.h"
#include "core/directory.h"

namespace quelm {

struct Workspace {
    Directory directory;
    // The archive last chosen to be opened or written.
    std::string archivePath;
    DialogSettings openDialog;  // its initial folder never changes
    DialogSettings saveDialog;  // the unpack sets its initial folder
    std::string graphicsFolder;  // with its trailing separator
};

}  // namespace quelm

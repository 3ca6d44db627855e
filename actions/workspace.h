// What the toolbar's actions share for the whole run: the directory, the
// archive last chosen, the settings of the two file dialogs and the folders
// where each kind of file was last chosen.
#pragma once

#include <string>

#include "actions/user_interface.h"
#include "core/directory.h"

namespace quelm {

struct Workspace {
    Directory directory;
    // The archive last chosen to be opened or written.
    std::string archivePath;
    DialogSettings openDialog;
    DialogSettings saveDialog;
    std::string graphicsFolder;  // with its trailing separator
    // Where an archive or a manifest was last chosen, opened or saved; empty
    // before the first. Each question for such a file starts there.
    std::string lastArchiveFolder;
    std::string lastManifestFolder;
};

}  // namespace quelm

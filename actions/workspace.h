// What the toolbar's actions share for the whole run: the directory table,
// the archive it describes and the settings of the two file dialogs.
#pragma once

#include <string>

#include "actions/user_interface.h"
#include "core/directory_table.h"

namespace quelm {

struct Workspace {
    DirectoryTable table;
    // The archive last chosen to be opened or written.
    std::string archivePath;
    // The archive whose directory the table holds: set by a complete listing
    // and by a complete writing, cleared when the table is refilled. The
    // unpack works only on it, so that it never reads one archive's bytes by
    // another archive's directory.
    std::string listedArchivePath;
    DialogSettings openDialog;  // its initial folder never changes
    DialogSettings saveDialog;  // the unpack sets its initial folder
    std::string graphicsFolder;  // with its trailing separator
};

}  // namespace quelm

// Opening an archive chosen by the user and listing its directory into the
// directory table.
//
// Failures: any failure to open or read the archive shows
// "Error opening Azp file PATH" (or the name of the row being filled) and is
// not passed on; a cancelled question does nothing.
#pragma once

#include "actions/outcome.h"
#include "actions/user_interface.h"
#include "actions/workspace.h"

namespace quelm::actions {

// Asks for an archive through the open dialog and lists it: archivePath takes
// the chosen path, the table one row per directory entry. Done when the table
// holds the chosen archive's directory; cancelled when nothing was chosen and
// nothing changed; failed when reported, archivePath naming the file.
Outcome ListChosenArchive(Workspace& workspace, UserInterface& ui);

}  // namespace quelm::actions

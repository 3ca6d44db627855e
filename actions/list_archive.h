// Opening an archive chosen by the user and reading its directory into the
// workspace's.
//
// Failures: any failure to open or read the archive shows
// "Error opening Azp file PATH" (or the name of the entry being read) and is
// not passed on; a cancelled question does nothing.
#pragma once

#include "actions/outcome.h"
#include "actions/user_interface.h"
#include "actions/workspace.h"

namespace quelm::actions {

// Asks for an archive through the open dialog and lists it: archivePath takes
// the chosen path, the directory its entries. Done when the directory is the
// chosen archive's; cancelled when nothing was chosen and nothing changed;
// failed when reported, archivePath naming the file.
Outcome ListChosenArchive(Workspace& workspace, UserInterface& ui);

}  // namespace quelm::actions

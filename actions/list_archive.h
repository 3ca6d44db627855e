// Opening an archive chosen by the user and reading its directory into the
// workspace's.
//
// Failures: any failure to open or read the archive shows
// "Error opening Azp file PATH" (or the name of the entry being read) and is
// not passed on; a cancelled question does nothing.
#pragma once

#include "actions/user_interface.h"
#include "actions/workspace.h"

namespace quelm::actions {

enum class ListingOutcome {
    Listed,     // the directory is the chosen archive's
    Cancelled,  // nothing was chosen; nothing changed
    Failed,     // reported; archivePath names the file that failed
};

// Asks for an archive through the open dialog and lists it: archivePath takes
// the chosen path, the directory its entries.
ListingOutcome ListChosenArchive(Workspace& workspace, UserInterface& ui);

}  // namespace quelm::actions

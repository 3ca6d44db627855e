// Opening an archive and listing its directory into the directory table.
#pragma once

#include "core/main_state.h"
#include "core/user_interface.h"

namespace quelm::archive {

// Asks for an archive through the Open dialog and lists it: CurrentArchivePath
// takes the chosen path, the table one row per directory entry. A failure is
// shown as "Error opening Azp file ..." and not passed on.
void ListArchive(MainState& state, UserInterface& ui);

}  // namespace quelm::archive

// Repacking: rebuilding the marked entries from their pictures and writing a
// new archive from a manifest.
#pragma once

#include "core/main_state.h"
#include "core/user_interface.h"

namespace quelm::images {

// The repack button. Reports its own failures as "Error Building Azp file."
// followed by the manifest's path.
void ToolButton8Click(MainState& state, UserInterface& ui);

}  // namespace quelm::images

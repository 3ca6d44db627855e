// Writing a new archive from the directory table and the entry files.
#pragma once

#include <string>

#include "core/main_state.h"
#include "core/user_interface.h"

namespace quelm::archive {

// Asks through the Save dialog where to write, then writes the entry count,
// the table's directory and every entry file of the manifest's folder. A
// failure shows "Error building Azp MANIFEST" and leaves any earlier file at
// the chosen path as it was.
void BuildAzp(MainState& state, UserInterface& ui, const std::string& manifestPath);

}  // namespace quelm::archive

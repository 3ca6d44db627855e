// Laying out a new archive's directory in the directory table: entries packed
// one after another behind the directory, in manifest order.
//
// Failures: an entry file that cannot be opened for reading and writing, or an
// archive that would reach 2 GiB, shows "Error Calculating nnt size with NAME"
// and ends the layout there; nothing is passed on.
#pragma once

#include <string>
#include <vector>

#include "actions/user_interface.h"
#include "core/directory_table.h"

namespace quelm::actions {

struct Layout {
    bool complete = false;  // every row was filled; otherwise the rest are empty
};

// One row per name, in order, with the packed offsets and the sizes of the
// entry files in the manifest's folder.
Layout LayOutDirectory(DirectoryTable& table, UserInterface& ui, const std::vector<std::string>& names,
                       const std::string& manifestPath);

}  // namespace quelm::actions

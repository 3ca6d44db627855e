// Laying out a new archive's directory in the directory table.
#pragma once

#include <string>
#include <vector>

#include "core/directory_table.h"
#include "core/user_interface.h"

namespace quelm::archive {

// One row per name, in order, with the packed layout's offsets and the sizes of
// the entry files in the manifest's folder. A failure shows "Error Calculating
// nnt size with NAME" and leaves that row and the rows after it empty.
void BuildNNt(DirectoryTable& table, UserInterface& ui, const std::vector<std::string>& names,
              const std::string& manifestPath);

}  // namespace quelm::archive

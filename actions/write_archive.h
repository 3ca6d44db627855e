// Writing a new archive from the laid-out directory and the entry files.
//
// Failures: a cancelled question does nothing; an incomplete layout, a target
// that cannot be replaced, or an entry file that cannot be read or whose size
// is no longer the one laid out shows "Error building Azp MANIFEST" and leaves
// any earlier file at the chosen path as it was; nothing is passed on.
#pragma once

#include <string>

#include "actions/entry_spool.h"
#include "actions/lay_out_directory.h"
#include "actions/outcome.h"
#include "actions/user_interface.h"
#include "actions/workspace.h"

namespace quelm::actions {

// Asks through the save dialog where to write, then writes the entry count,
// the laid-out directory and every entry file of the manifest's folder, each
// exactly as long as the layout found it: those that spool holds from there,
// as they were when the repack read them, the others read from their files.
Outcome WriteArchiveAs(Workspace& workspace, UserInterface& ui, const Layout& layout, const std::string& manifestPath,
                       EntrySpool* spool = nullptr);

}  // namespace quelm::actions

// Repacking: rebuilding the marked entries from their pictures and writing a
// new archive from a manifest.
//
// Failures of RepackFromManifest, each also in its outcome:
// - a cancelled question: nothing happens;
// - a manifest under 128 bytes: "No image data found in text file.";
// - a manifest, line, entry file or picture that cannot be read or rebuilt:
//   "Error Building Azp file. " followed by the manifest's path; no archive;
// - the layout's and the writing's own failures, as they report them.
#pragma once

#include "actions/outcome.h"
#include "actions/user_interface.h"
#include "actions/workspace.h"

namespace quelm::actions {

// The repack button: asks for a manifest, rebuilds, lays out and writes.
Outcome RepackFromManifest(Workspace& workspace, UserInterface& ui);

}  // namespace quelm::actions

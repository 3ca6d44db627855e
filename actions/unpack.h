// Unpacking a listed archive into entry files, TGA pictures and a manifest.
//
// Entry files and pictures in the folder that differ from what the unpack
// would write in their place are asked about once, before anything is
// written: replaced, kept with their manifest lines, or nothing written.
// Those that hold exactly what it would write are left as they are, so that
// an unpack over an unchanged earlier one writes only the manifest.
//
// Failures of UnpackListedArchive, each also in its outcome:
// - a cancelled question: nothing happens;
// - a manifest that cannot be created: "File PATH is locked by another
//   application" when another program holds it, otherwise "Cannot write
//   PATH: REASON"; the unpack stops;
// - an entry that cannot be saved: "Error saving image block NAME", and the
//   next entry follows; so is an entry whose name the manifest cannot hold,
//   whose files another entry of this unpack already wrote, that is named
//   like the manifest or the program's temporary files, or whose picture's
//   name would be longer than a file name may be;
// - pixels that cannot be copied into a picture: "Image error", and the next
//   entry follows;
// - anything else (the archive or a picture cannot be opened, the manifest
//   cannot be written, an archive that the directory does not describe): passed
//   on to the general error report; an earlier manifest then stays as it was.
// Stopped by the user through the progress window, it ends after the entry in
// hand and keeps the earlier manifest too.
#pragma once

#include <string>

#include "actions/outcome.h"
#include "actions/user_interface.h"
#include "actions/workspace.h"

namespace quelm::actions {

// The save question's title and its note, "Unpack Tanks.azp into..." and
// what the manifest will be named.
std::string UnpackQuestionTitle(const std::string& archiveName);
std::string UnpackQuestionNote(const std::string& manifestName);

// The open button: lists an archive, shows what the archive check finds in
// it, then hands over to the unpack of the archive whose directory the
// workspace holds; after a failed listing it ends.
Outcome OpenAndUnpack(Workspace& workspace, UserInterface& ui);

// Unpacks the archive at archivePath as the directory lists it into the folder
// chosen through the save dialog; the manifest is BASENAME.txt.
Outcome UnpackListedArchive(Workspace& workspace, UserInterface& ui, const std::string& baseName);

}  // namespace quelm::actions

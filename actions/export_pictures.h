// Exporting entries' pictures as PNG files, as the picture window shows them.
//
// Failures: an entry whose picture cannot be viewed (too short, no pixels),
// a name the archive does not hold, or a file that cannot be written shows
// "Cannot export NAME" with the reason; the other entries are exported.
// Sprites have no picture and are passed over with a note.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "actions/outcome.h"
#include "actions/user_interface.h"
#include "actions/workspace.h"
#include "core/directory.h"

namespace quelm::actions {

// Writes NAME.png into the folder for each of the archive's entries given,
// each file replaced only once its new version is whole, with a progress
// window that can cancel between entries.
Outcome ExportPictures(UserInterface& ui, const std::string& archivePath, std::span<const DirectoryEntry> entries,
                       const std::string& folder);

// The same for the named entries of the archive, or every entry when no
// name is given.
Outcome ExportNamedPictures(UserInterface& ui, const std::string& archivePath, const std::vector<std::string>& names,
                            const std::string& folder);

// A window's "Export pictures..." on the selected entries of the listed
// archive: asks through the save dialog for the folder (the file name, the
// first entry's NAME.png proposed, does not matter), then exports them.
Outcome ExportChosenPictures(Workspace& workspace, UserInterface& ui, std::span<const DirectoryEntry> entries);

// A picture window's "Export PNG...": asks through the save dialog for the
// file, NAME.png proposed, and writes the picture of the archive's entry
// there.
Outcome ExportChosenPicture(Workspace& workspace, UserInterface& ui, const std::string& archivePath,
                            const DirectoryEntry& entry);

// Writes one entry's picture as the PNG file at pngPath.
Outcome ExportPicture(UserInterface& ui, const std::string& archivePath, const DirectoryEntry& entry,
                      const std::string& pngPath);

}  // namespace quelm::actions

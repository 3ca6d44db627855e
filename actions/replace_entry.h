// Replacing one entry of an archive: its new bytes come from a picture (or,
// for a sprite, from a file as it is), every other entry's bytes stay as
// they were, and the archive is written again.
//
// Failures: an archive that cannot be read whole, a name it does not hold
// once, a picture that cannot become an image block, an archive that would
// reach 2 GiB, or an output that cannot be replaced shows "Cannot replace
// NAME in ARCHIVE" with the reason; the output stays as it was.
#pragma once

#include <optional>
#include <string>

#include "actions/outcome.h"
#include "actions/user_interface.h"
#include "actions/workspace.h"
#include "images/image_block.h"

namespace quelm::actions {

struct EntryReplacement {
    std::string archivePath;
    std::string entryName;
    // The picture that the new image block is built from; for a sprite, the
    // file whose bytes become the entry.
    std::string picturePath;
    // The replaced block's slot-0 anchors are kept when none are given.
    std::optional<images::AnchorRecord> anchors;
    // Where the new archive goes: the archive's own path replaces it.
    std::string outputPath;
};

// Writes the archive with the one entry replaced, packed in directory
// order, through a replacement of the output that is synced before it takes
// the output's place. On success the workspace's directory holds the new
// archive's entries and names it.
Outcome ReplaceEntry(Workspace& workspace, UserInterface& ui, const EntryReplacement& replacement);

// A window's "Replace from picture...": asks through the open dialog for the
// entry's picture (any file for a sprite), then replaces the entry in the
// listed archive in its place, keeping its anchors. The entry must be one of
// the workspace's directory, and that directory an archive's on disk.
Outcome ReplaceFromChosenPicture(Workspace& workspace, UserInterface& ui, const DirectoryEntry& entry);

}  // namespace quelm::actions

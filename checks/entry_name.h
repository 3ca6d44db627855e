// Whether an entry's name can become the unpack's files and manifest line:
// the one rule that the unpack refuses names by and the checks report
// them by.
#pragma once

#include <string_view>

namespace quelm::checks {

// How an entry's name meets the manifest that the unpack writes beside it.
enum class ManifestClash {
    None,
    Same,        // the manifest would replace the entry file
    SameButCase,  // the same file where the folder ignores case
};

struct EntryNameFaults {
    bool empty = false;
    // A leading separator, a ".." part or a drive: the files would lie
    // outside the folder they are written to.
    bool leavesFolder = false;
    // Line breaks, commas, blanks, quotes and control characters: the name's
    // manifest line would not read back as written.
    bool breaksManifestLine = false;
    // A part of the name cannot be a file name on this system. Judged only
    // for names that stay in their folder.
    bool notAFileName = false;

    // The rest are judged only for names free of the faults above.

    // Ends in a separator or ".": the name is a folder's, not a file's.
    bool namesFolder = false;
    // Has a folder part ("sub/x"): its files go into that folder, which the
    // unpack does not make.
    bool hasFolderPart = false;
    // An image entry whose picture, the name followed by ".tga", would have
    // a name longer than a file name may be.
    bool pictureNameTooLong = false;
    // Named like the program's temporary files, which a later replacement in
    // that folder would remove.
    bool namesTemporaryFile = false;
    ManifestClash manifest = ManifestClash::None;
};

// MANIFEST_NAME is the manifest that the unpack writes beside the entries
// (BASENAME.txt); empty where none is written, and then no clash is judged.
EntryNameFaults JudgeEntryName(std::string_view name, std::string_view manifestName = {});

}  // namespace quelm::checks

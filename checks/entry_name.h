// Whether an entry's name can become the unpack's files and manifest line:
// the one rule that the unpack refuses names by and the checks report
// them by.
#pragma once

#include <string_view>

namespace quelm::checks {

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
};

EntryNameFaults JudgeEntryName(std::string_view name);

}  // namespace quelm::checks

#include "checks/entry_name.h"

#include "core/path_text.h"
#include "images/manifest.h"

namespace quelm::checks {

EntryNameFaults JudgeEntryName(std::string_view name) {
    EntryNameFaults faults;
    faults.empty = name.empty();
    faults.leavesFolder = EscapesFolder(name);
    faults.breaksManifestLine = !images::ManifestReadsBack(name);
    faults.notAFileName = !faults.leavesFolder && !EveryPartCanBeAFileName(name);
    return faults;
}

}  // namespace quelm::checks

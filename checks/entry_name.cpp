#include "checks/entry_name.h"

#include <string>
#include <vector>

#include "core/path_text.h"
#include "images/image_block.h"
#include "images/manifest.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace quelm::checks {

namespace {

// The text after the name's last separator: the file it names in the end.
std::string_view FinalPart(std::string_view name) {
    std::size_t start = name.size();
    while (start > 0 && !platform::IsPathSeparator(name[start - 1])) --start;
    return name.substr(start);
}

ManifestClash ClashWithManifest(const std::vector<std::string_view>& parts, std::string_view manifestName) {
    if (manifestName.empty() || parts.size() != 1) return ManifestClash::None;
    if (parts[0] == manifestName) return ManifestClash::Same;
    return SameIgnoringCase(parts[0], manifestName) ? ManifestClash::SameButCase : ManifestClash::None;
}

// The faults of a name that stays in its folder, can be a file name there
// and reads back from the manifest: those of the files it becomes.
void JudgeFiles(std::string_view name, std::string_view manifestName, EntryNameFaults& faults) {
    const std::string_view final = FinalPart(name);
    faults.namesFolder = final.empty() || final == ".";
    if (faults.namesFolder) return;
    const std::vector<std::string_view> parts = PlaceParts(name);
    faults.hasFolderPart = parts.size() > 1;
    faults.pictureNameTooLong =
        !IsSpriteEntry(name) && !platform::CanBeFileName(std::string(final) + images::kPictureExtension);
    faults.namesTemporaryFile = platform::IsTemporaryName(final);
    faults.manifest = ClashWithManifest(parts, manifestName);
}

}  // namespace

EntryNameFaults JudgeEntryName(std::string_view name, std::string_view manifestName) {
    EntryNameFaults faults;
    faults.empty = name.empty();
    faults.leavesFolder = EscapesFolder(name);
    faults.breaksManifestLine = !images::ManifestReadsBack(name);
    faults.notAFileName = !faults.leavesFolder && !EveryPartCanBeAFileName(name);
    if (!faults.empty && !faults.leavesFolder && !faults.breaksManifestLine && !faults.notAFileName)
        JudgeFiles(name, manifestName, faults);
    return faults;
}

}  // namespace quelm::checks

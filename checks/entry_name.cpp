#include "checks/entry_name.h"

#include <optional>
#include <string>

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

// ONLY_PART is the name's one place part, if it has no folder part.
ManifestClash ClashWithManifest(std::optional<std::string_view> onlyPart, std::string_view manifestName) {
    if (manifestName.empty() || !onlyPart) return ManifestClash::None;
    if (*onlyPart == manifestName) return ManifestClash::Same;
    return SameIgnoringCase(*onlyPart, manifestName) ? ManifestClash::SameButCase : ManifestClash::None;
}

// The faults of a name that stays in its folder, can be a file name there
// and reads back from the manifest: those of the files it becomes.
void JudgeFiles(std::string_view name, std::string_view manifestName, EntryNameFaults& faults) {
    const std::string_view final = FinalPart(name);
    faults.namesFolder = final.empty() || final == ".";
    if (faults.namesFolder) return;
    // The final part is a place part (neither empty nor "."), the only one
    // when there is no folder part.
    faults.hasFolderPart = PlacePartCount(name) > 1;
    faults.pictureNameTooLong =
        !IsSpriteEntry(name) && !platform::CanBeFileName(std::string(final) + images::kPictureExtension);
    faults.namesTemporaryFile = platform::IsTemporaryName(final);
    faults.manifest = ClashWithManifest(faults.hasFolderPart ? std::nullopt : std::optional(final), manifestName);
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

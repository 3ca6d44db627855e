/*
 * Runs the archive check over the archive that a directory was listed from and turns what it finds
 * into one failure box. FindDamage keeps each finding as a line, counts those that run past the
 * end, and builds the summary from both counts. ShowDamage calls it and puts at most
 * kFindingsInDetails lines in the box's details, then one line for the rest. No archive path, a
 * file error during the check, or no findings at all yield nothing, so no box is shown.
 */
#include "actions/archive_damage.h"

#include "actions/counted.h"
#include "checks/archive_check.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace quelm::actions {

namespace {

// A box's details hold this many findings; quelm-cli check lists the rest.
constexpr std::size_t kFindingsInDetails = 1000;

std::string Summary(const std::string& archivePath, std::size_t findings, std::size_t entriesPastEnd) {
    // The name is the path with the length of its folder part cut from the front.
    const std::string archiveName = archivePath.substr(platform::FolderPart(archivePath).size());
    // Cannot wrap below zero: every past-end finding is also pushed as a finding line, so
    // entriesPastEnd never exceeds findings.
    const std::size_t others = findings - entriesPastEnd;
    std::string summary = archiveName + " is damaged: ";
    if (entriesPastEnd > 0)
        summary += Counted(entriesPastEnd, "entry runs", "entries run") +
                   " past the end of the file and would be written as zeros";
    // With both kinds, 5 findings of which 2 run past the end read "... 2 entries run past the end
    // of the file and would be written as zeros, and the check found 3 more faults".
    if (entriesPastEnd > 0 && others > 0)
        return summary + ", and the check found " + Counted(others, "more fault", "more faults");
    if (others > 0) summary += "the check found " + Counted(others, "fault", "faults");
    return summary;
}

}  // namespace

std::optional<ArchiveDamage> FindDamage(const Directory& directory) {
    const std::string& archivePath = directory.ArchivePath();
    if (archivePath.empty()) return std::nullopt;
    ArchiveDamage damage;
    std::size_t entriesPastEnd = 0;  // one such finding at most for each entry
    try {
        checks::CheckListedArchive(archivePath, directory.Entries(), [&](const Finding& finding) {
            damage.findings.push_back(FindingLine(finding));
            if (finding.pastEnd) ++entriesPastEnd;
        });
    } catch (const platform::FileError&) {
        return std::nullopt;
    }
    // A sound archive gives no summary at all.
    if (damage.findings.empty()) return std::nullopt;
    damage.summary = Summary(archivePath, damage.findings.size(), entriesPastEnd);
    return damage;
}

void ShowDamage(UserInterface& ui, const Directory& directory) {
    const std::optional<ArchiveDamage> damage = FindDamage(directory);
    if (!damage) return;
    std::string details;
    for (std::size_t i = 0; i < damage->findings.size() && i < kFindingsInDetails; ++i)
        details += damage->findings[i] + "\n";
    if (damage->findings.size() > kFindingsInDetails)
        details += "... and " + std::to_string(damage->findings.size() - kFindingsInDetails) +
                   " more: quelm-cli check lists them all\n";
    ui.ShowFailure(damage->summary, details);
}

}  // namespace quelm::actions

// What the archive check finds in a listed archive, told before its unpack:
// the modder learns that entries would come out as zeros, or be refused,
// before choosing where to unpack them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "actions/user_interface.h"
#include "core/directory.h"

namespace quelm::actions {

struct ArchiveDamage {
    // "Tanks.azp is damaged: 2 entries run past the end of the file and would be written as zeros"
    std::string summary;
    // Every finding as `quelm-cli check` prints it: "ENTRY: what is wrong".
    std::vector<std::string> findings;
};

// The check of the archive that a listing has just read whole into
// DIRECTORY, its entries taken as listed instead of read again. Nothing for a
// sound archive, for one that the check cannot read, whose unpack says why
// itself, and for a directory that no archive was read whole into.
std::optional<ArchiveDamage> FindDamage(const Directory& directory);

// One box: the summary, and the findings as its details.
void ShowDamage(UserInterface& ui, const Directory& directory);

}  // namespace quelm::actions

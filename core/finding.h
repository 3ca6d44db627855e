// What a check of a file found: the entry, line or file it concerns, and
// what is wrong there, in words for the modder.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace quelm {

struct Finding {
    std::string subject;  // "hull", "LINE 4 (hull)" or the file's path
    std::string text;
    bool note = false;  // worth knowing, but nothing goes wrong because of it
    bool operator==(const Finding&) const = default;
};

using Findings = std::vector<Finding>;
// Takes each finding as a check makes it.
using FindingSink = std::function<void(const Finding&)>;

// True when a finding is more than a note.
inline bool AnythingWrong(const Findings& findings) {
    for (const Finding& finding : findings)
        if (!finding.note) return true;
    return false;
}

}  // namespace quelm

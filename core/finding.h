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
    // An entry whose bytes lie or run past the end of its archive, which the
    // unpack writes as zeros.
    bool pastEnd = false;
    bool operator==(const Finding&) const = default;
};

using Findings = std::vector<Finding>;
// Takes each finding as a check makes it.
using FindingSink = std::function<void(const Finding&)>;

// "SUBJECT: TEXT", or "SUBJECT: note: TEXT", without a line end: a check's
// line. The checks show entry names escaped, so that it is one line.
inline std::string FindingLine(const Finding& finding) {
    return finding.subject + ": " + (finding.note ? "note: " : "") + finding.text;
}

// True when a finding is more than a note.
inline bool AnythingWrong(const Findings& findings) {
    for (const Finding& finding : findings)
        if (!finding.note) return true;
    return false;
}

}  // namespace quelm

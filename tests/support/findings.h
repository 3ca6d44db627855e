// Findings as GoogleTest prints them when a comparison fails, and as a check
// reports them.
#pragma once

#include <ostream>
#include <string>

#include "core/finding.h"

namespace quelm {

inline void PrintTo(const Finding& finding, std::ostream* out) {
    *out << '"' << finding.subject << ": " << (finding.note ? "note: " : "") << finding.text << '"';
}

namespace testing {

// Every finding that a check reports, in its order.
template <typename Check>
Findings Collected(Check check, const std::string& path) {
    Findings findings;
    check(path, [&](const Finding& finding) { findings.push_back(finding); });
    return findings;
}

}  // namespace testing
}  // namespace quelm

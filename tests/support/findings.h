// Findings as GoogleTest prints them when a comparison fails.
#pragma once

#include <ostream>

#include "core/finding.h"

namespace quelm {

inline void PrintTo(const Finding& finding, std::ostream* out) {
    *out << '"' << finding.subject << ": " << (finding.note ? "note: " : "") << finding.text << '"';
}

}  // namespace quelm

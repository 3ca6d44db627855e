// Checking an archive for what the listing and the unpack would refuse or
// silently make up: a directory that the file cannot hold, entries outside
// the file or on top of each other or of the directory, names that cannot
// become files, and image blocks whose header does not fit their entry.
#pragma once

#include <cstddef>
#include <string>

#include "core/finding.h"

namespace quelm::checks {

// The findings entry by entry, in directory order, each under the entry's name
// ("entry N", counted from 1, for an empty name). An entry count that cannot
// be read or whose directory the file cannot hold gives one finding under the
// path instead. Only reads the archive; throws FileError when it cannot.
Findings CheckArchive(const std::string& path);

// The findings as CheckArchive gives them, with how many entries lie or run
// past the end of the file: the bytes that the file lacks, the unpack writes
// as zeros.
struct ArchiveFindings {
    Findings findings;
    std::size_t entriesPastEnd = 0;
};
ArchiveFindings CheckArchiveCountingPastEnd(const std::string& path);

}  // namespace quelm::checks

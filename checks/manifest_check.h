// Checking a manifest as the repack reads it, every line to the end rather
// than stopping at the first fault: lines that would stop the repack, files
// that the repack or the layout could not open, pictures that the picture
// reader refuses, and an archive that would pass 2 GiB.
#pragma once

#include <string>

#include "core/finding.h"

namespace quelm::checks {

// The findings line by line under "LINE N (NAME)", lines counted from 1 with
// the header line as line 1 ("LINE N" for a line without a name). A picture
// whose size differs from the block it replaces gives a note. A manifest too
// short for the repack gives one finding under its path. Entry files and
// pictures are looked up in the manifest's folder; of a picture only its
// header and length are read, and its pixels only where they are compressed
// or colour indices, which can still be refused. Reports each finding as it
// makes it, line by line. Only reads; throws FileError when the manifest
// cannot be read.
void CheckManifest(const std::string& path, const FindingSink& report);

}  // namespace quelm::checks

// Checking an archive for what the listing and the unpack would refuse or
// silently make up: a directory that the file cannot hold, entries outside
// the file or on top of each other or of the directory, names that cannot
// become files, and image blocks whose header does not fit their entry.
#pragma once

#include <span>
#include <string>

#include "core/directory.h"
#include "core/finding.h"

namespace quelm::checks {

// Reports the findings as it makes them, each under the entry's name ("entry
// N", counted from 1, for an empty name): first those of each entry on its
// own, in directory order as the directory is read a block at a time; then
// repeated names and overlapping bytes, which need every entry, in directory
// order. Of every entry it keeps only a few numbers, never the directory
// whole. An entry count that cannot be read or whose directory the file
// cannot hold gives one finding under the path instead. Only reads the
// archive; throws FileError when it cannot.
void CheckArchive(const std::string& path, const FindingSink& report);

// CheckArchive of the archive at PATH whose whole directory a listing has
// read as ENTRIES: the entries are taken as listed, not read again; the
// entry count, the file's size and the image blocks' headers are read from
// the file. A file whose count no longer matches the entries, changed since
// the listing, is checked as CheckArchive checks it.
void CheckListedArchive(const std::string& path, std::span<const DirectoryEntry> entries, const FindingSink& report);

}  // namespace quelm::checks

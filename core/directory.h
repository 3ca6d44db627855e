// The directory the actions share: the entries of the archive last listed or
// of a new archive as laid out, and the archive on disk that they describe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/entry_name.h"
#include "platform/large_memory.h"

namespace quelm {

// One entry as an archive's directory holds it.
struct DirectoryEntry {
    EntryName name;  // the bytes of the name field before its first NUL
    std::int32_t offset;
    std::int32_t size;
};
static_assert(sizeof(DirectoryEntry) <= 40, "a listing of a million entries holds every one");

// A listing of a million entries takes tens of megabytes: in the system's
// large pages, so that first touching them costs no trap every 4 KiB.
using DirectoryEntries = std::vector<DirectoryEntry, platform::LargeBlockAllocator<DirectoryEntry>>;

class Directory {
public:
    const DirectoryEntries& Entries() const { return entries_; }
    // The entries that a listing or a layout announced but did not reach
    // before it failed: the window shows them as empty rows after the others.
    std::size_t Unfilled() const { return unfilled_; }
    // The archive whose whole directory this is; empty while the entries
    // describe no archive on disk (one not yet written, or not read whole).
    // The unpack works only on it, so that it never reads one archive's bytes
    // by another archive's directory.
    const std::string& ArchivePath() const { return archivePath_; }

    // Takes the entries of a new listing or layout and forgets the archive
    // they came from; tells the listener.
    void Replace(DirectoryEntries entries, std::size_t unfilled = 0);
    // Names the archive once it is known to hold exactly these entries.
    void SetArchivePath(std::string path) { archivePath_ = std::move(path); }

    // Called after every Replace, so that a view can read the entries anew.
    void SetChangeListener(std::function<void()> listener) { changeListener_ = std::move(listener); }

private:
    DirectoryEntries entries_;
    std::size_t unfilled_ = 0;
    std::string archivePath_;
    std::function<void()> changeListener_;
};

}  // namespace quelm

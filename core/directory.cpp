/*
 * Replace clears the archive path before the listener runs, so listeners never see a stale path.
 */
#include "core/directory.h"

#include <utility>

namespace quelm {

void Directory::Replace(DirectoryEntries entries, std::size_t unfilled) {
    entries_ = std::move(entries);
    unfilled_ = unfilled;
    archivePath_.clear();
    if (changeListener_) changeListener_();
}

}  // namespace quelm

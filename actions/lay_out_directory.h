// Laying out a new archive's directory: entries packed one after another
// behind the directory, in manifest order.
//
// Failures: an entry file that cannot be opened for reading and writing, or an
// archive that would reach 2 GiB, shows "Error Calculating nnt size with NAME"
// and ends the layout there; nothing is passed on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "actions/outcome.h"
#include "actions/user_interface.h"
#include "core/directory.h"

namespace quelm::actions {

struct Layout {
    // What stopped the layout, as shown; the entries it did not reach are
    // unfilled. Nothing when every entry was laid out.
    std::optional<Failure> failure;
    bool Complete() const { return !failure; }
};

// The size of an entry that the layout looks up in its entry file.
inline constexpr std::int32_t kSizeOfEntryFile = -1;

// An entry of a data line before the layout, named: its size is that of the
// entry file that the caller has just written or compared whole, where given,
// else kSizeOfEntryFile. A size that no archive can hold stays one.
DirectoryEntry EntryToLayOut(std::string_view name, std::optional<std::int64_t> size = std::nullopt);

// Every entry in order, its offset packed and its size that of its entry file
// in the manifest's folder unless the caller knew it. An entry file whose
// size is known is not opened again: it was open for writing a moment ago.
// The directory then holds the entries.
Layout LayOutDirectory(Directory& directory, UserInterface& ui, DirectoryEntries entries,
                       const std::string& manifestPath);

}  // namespace quelm::actions

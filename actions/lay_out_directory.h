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
#include <vector>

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

// The sizes of the entry files that the caller has just written or compared
// whole, by the index of their names; none for the others.
using KnownSizes = std::vector<std::optional<std::int64_t>>;

// One entry per name, in order, with the packed offsets and the sizes of the
// entry files in the manifest's folder. An entry file whose size is known is
// not opened again: it was open for writing a moment ago.
Layout LayOutDirectory(Directory& directory, UserInterface& ui, const std::vector<std::string>& names,
                       const std::string& manifestPath, const KnownSizes& knownSizes = {});

}  // namespace quelm::actions

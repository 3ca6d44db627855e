// Which of the directory's entries the windows' tables show, and in which
// order: a filter on the name and a sort by a column, both toolkits alike.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/directory.h"

namespace quelm::window_rules {

inline constexpr const char* kFilterPlaceholder = "Filter names (Ctrl+F)";
inline constexpr const char* kExportPng = "Export PNG...";

// The column that the rows are sorted by; Directory keeps the directory's
// order.
enum class SortKey { Directory, Name, Offset, Size };

struct RowOrder {
    SortKey key = SortKey::Directory;
    bool descending = false;

    // The order after a click on the header of column 0 (Name), 1 (Offset)
    // or 2 (Size): ascending by it, then descending, then the directory's
    // order; a click on another column starts it ascending.
    RowOrder AfterHeaderClick(int column) const;
    bool operator==(const RowOrder&) const = default;
};

// True when the name contains the filter, letters A to Z compared without
// their case; every name contains the empty filter.
bool MatchesFilter(std::string_view name, std::string_view filter);

// The indices of the entries to show, in the order to show them: those whose
// name matches the filter, sorted by the order's column; entries that tie
// keep their directory order, whichever the direction. Names sort by their
// bytes with A to Z taken as a to z.
std::vector<std::uint32_t> ShownEntries(const DirectoryEntries& entries, std::string_view filter, RowOrder order);

}  // namespace quelm::window_rules

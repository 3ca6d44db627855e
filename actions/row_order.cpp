/*
 * Chooses which directory entries a table shows and in what order. MatchesFilter looks for the
 * filter anywhere in a name with A to Z folded, ShownEntries keeps the indices of matching entries
 * and stable-sorts them by the chosen column, and AfterHeaderClick cycles a column through
 * ascending, descending and back to directory order. Filtering and name sorting share one folding
 * table built at compile time.
 */
#include "actions/row_order.h"

#include <algorithm>
#include <array>

namespace quelm::window_rules {

namespace {

// Each byte with A to Z folded to a to z, from a table: the filter meets a
// million names at every key typed.
constexpr std::array<unsigned char, 256> kFolded = [] {
    std::array<unsigned char, 256> folded{};
    for (std::size_t byte = 0; byte < folded.size(); ++byte)
        folded[byte] = static_cast<unsigned char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
    return folded;
}();

// The cast keeps bytes above 127, negative where char is signed, inside the table's 0 to 255
// range.
unsigned char Folded(char byte) { return kFolded[static_cast<unsigned char>(byte)]; }

bool FoldedLess(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Folded(x) < Folded(y); });
}

// True when the column's values of a come before those of b.
bool Before(const DirectoryEntry& a, const DirectoryEntry& b, SortKey key) {
    switch (key) {
        case SortKey::Name:
            return FoldedLess(a.name, b.name);
        case SortKey::Offset:
            return a.offset < b.offset;
        case SortKey::Size:
            return a.size < b.size;
        case SortKey::Directory:
            break;
    }
    return false;
}

}  // namespace

RowOrder RowOrder::AfterHeaderClick(int column) const {
    // Any column other than 0 or 1, negative ones included, counts as Size.
    const SortKey clicked = column == 0 ? SortKey::Name : column == 1 ? SortKey::Offset : SortKey::Size;
    if (clicked != key) return {clicked, false};
    if (!descending) return {clicked, true};
    // A third click on one column gives the default, directory order: Name ascending, Name
    // descending, then Directory.
    return {};
}

bool MatchesFilter(std::string_view name, std::string_view filter) {
    if (filter.size() > name.size()) return false;
    // For example, the filter "K.T" matches "tank.tga" at start 3.
    for (std::size_t start = 0; start + filter.size() <= name.size(); ++start) {
        std::size_t i = 0;
        while (i < filter.size() && Folded(name[start + i]) == Folded(filter[i])) ++i;
        if (i == filter.size()) return true;
    }
    return false;
}

std::vector<std::uint32_t> ShownEntries(const DirectoryEntries& entries, std::string_view filter, RowOrder order) {
    std::vector<std::uint32_t> shown;
    // Only an empty filter is known to keep every entry.
    shown.reserve(filter.empty() ? entries.size() : 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (MatchesFilter(entries[i].name, filter)) shown.push_back(static_cast<std::uint32_t>(i));
    }
    if (order.key == SortKey::Directory) return shown;
    std::stable_sort(shown.begin(), shown.end(), [&](std::uint32_t a, std::uint32_t b) {
        // Descending swaps the arguments rather than negating the result, so tied entries compare
        // false both ways and stable_sort keeps their directory order.
        return order.descending ? Before(entries[b], entries[a], order.key) : Before(entries[a], entries[b], order.key);
    });
    return shown;
}

}  // namespace quelm::window_rules

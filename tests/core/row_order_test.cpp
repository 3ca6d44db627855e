/*
 * Checks three things: the name filter, the sort state that a column header click steps through,
 * and ShownEntries, which filters a directory's entries and then sorts the indices of those that
 * are left by name, offset or size.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "actions/row_order.h"

namespace quelm::window_rules {
namespace {

TEST(RowOrder, TheFilterIsAContainsThatIgnoresTheCaseOfLetters) {
    struct Case {
        const char* name;
        const char* filter;
        bool matches;
    };
    // Only ASCII letters fold: '@' and '`' differ by 0x20 as 'A' and 'a' do, yet they do not
    // match, and neither do the bytes 0xC4 and 0xE4. An empty filter matches every name.
    const Case cases[] = {
        {"hull_Olive", "", true},         {"hull_Olive", "OLIVE", true}, {"hull_Olive", "l_o", true},
        {"hull_Olive", "olives", false},  {"hull", "hull_", false},      {"h\xC4ll", "\xE4", false},
        {"turret_spr", "SPR", true},      {"a[b", "[", true},            {"a@b", "`", false},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchesFilter(c.name, c.filter), c.matches) << c.name << " " << c.filter;
}

// Column 2 sorts by size. Clicking it sorts up, then down, then gives back the default RowOrder. A
// click on another column (0, by name) starts again from up.
TEST(RowOrder, AHeaderClickSortsUpThenDownThenGivesTheDirectoryOrderBack) {
    RowOrder order;
    order = order.AfterHeaderClick(2);
    EXPECT_EQ(order, (RowOrder{SortKey::Size, false}));
    order = order.AfterHeaderClick(2);
    EXPECT_EQ(order, (RowOrder{SortKey::Size, true}));
    EXPECT_EQ(order.AfterHeaderClick(0), (RowOrder{SortKey::Name, false}));
    EXPECT_EQ(order.AfterHeaderClick(2), RowOrder{});
}

TEST(RowOrder, ShownEntriesAreFilteredThenSortedWithTiesInDirectoryOrder) {
    const DirectoryEntries entries = {
        {"b_hull", 100, 30}, {"A_turret", 130, 10}, {"c_hull", 140, 30}, {"a_hull", 170, 20}, {"track_spr", 190, 5}};
    struct Case {
        const char* filter;
        RowOrder order;
        std::vector<std::uint32_t> shown;
    };
    // Each entry is name, offset, size. The sizes 30, 10, 30, 20, 5 sort up as 4, 1, 3, 0, 2 and
    // down as 0, 2, 3, 1, 4, so the tie of entries 0 and 2 keeps directory order both ways. Names
    // compare without case, so a_hull comes before A_turret.
    const Case cases[] = {
        {"", {}, {0, 1, 2, 3, 4}},
        {"HULL", {}, {0, 2, 3}},
        {"", {SortKey::Name, false}, {3, 1, 0, 2, 4}},
        {"", {SortKey::Name, true}, {4, 2, 0, 1, 3}},
        {"", {SortKey::Offset, true}, {4, 3, 2, 1, 0}},
        {"", {SortKey::Size, false}, {4, 1, 3, 0, 2}},
        {"", {SortKey::Size, true}, {0, 2, 3, 1, 4}},
        {"hull", {SortKey::Size, true}, {0, 2, 3}},
        {"none", {SortKey::Name, false}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShownEntries(entries, c.filter, c.order), c.shown)
            << c.filter << " " << static_cast<int>(c.order.key) << " " << c.order.descending;
    }
}

}  // namespace
}  // namespace quelm::window_rules

// What both windows compute alike: the column rule, the files opened by a drop
// or at start, which row holds which entry, the picture's zoom and where a
// picture window opens.
#include <gtest/gtest.h>

#include "actions/window_rules.h"

namespace quelm::testing {
namespace {

using namespace window_rules;

TEST(WindowRules, TheLastColumnTakesTheRestOfTheView) {
    EXPECT_EQ(LastColumnWidth(356), 86);
    EXPECT_EQ(LastColumnWidth(270), 0);
    EXPECT_EQ(LastColumnWidth(100), 0) << "never negative";
}

TEST(WindowRules, AManifestIsAFileEndingInTxtInAnyCase) {
    for (const char* path : {"Tanks.txt", "C:\\a.b\\Tanks.TXT", "/x/y.Txt"}) EXPECT_TRUE(IsManifestPath(path)) << path;
    for (const char* path : {"Tanks.azp", "txt", "a.txt\\Tanks", "a.txt/b", "Tanks.txt2", "Tanks."})
        EXPECT_FALSE(IsManifestPath(path)) << path;
}

TEST(WindowRules, AShownRowNamesItsEntryOnlyInAListedArchive) {
    Workspace workspace;
    workspace.table.SetRowCount(3);
    workspace.table.SetRow(1, "hull", 532, 10);
    workspace.table.SetRow(2, "tank_spr", 542, 20);
    EXPECT_FALSE(ListedEntry(workspace, 0)) << "no archive listed";
    workspace.listedArchivePath = "Tanks.azp";
    const auto entry = ListedEntry(workspace, 1);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "tank_spr");
    EXPECT_EQ(entry->offset, "542");
    EXPECT_EQ(entry->size, "20");
    EXPECT_FALSE(ListedEntry(workspace, 2));
    EXPECT_FALSE(ListedEntry(workspace, -1));
    // Without its header row the table's row 0 is shown first, and is no entry.
    workspace.table.SetRowCount(0);
    EXPECT_EQ(ShownRowCount(workspace.table), 1);
    EXPECT_FALSE(ListedEntry(workspace, 0));
}

TEST(WindowRules, APictureIsShownAtItsZoomOrFittedToTheView) {
    struct Case {
        Size picture, view;
        int zoom;
        Size shown;
    };
    for (const Case& c : std::initializer_list<Case>{
             {{64, 32}, {100, 100}, 2, {128, 64}},   // a factor, whatever the view
             {{64, 32}, {200, 100}, kFit, {192, 96}}, // the largest whole factor that fits
             {{64, 32}, {32, 100}, kFit, {32, 16}},   // reduced, its shape kept
             {{64, 32}, {100, 10}, kFit, {20, 10}},
             {{0, 0}, {100, 100}, kFit, {0, 0}},
         }) {
        const Size shown = ShownPictureSize(c.picture, c.view, c.zoom);
        EXPECT_EQ(shown.width, c.shown.width) << c.picture.width << "x" << c.picture.height << " zoom " << c.zoom;
        EXPECT_EQ(shown.height, c.shown.height) << c.picture.width << "x" << c.picture.height << " zoom " << c.zoom;
    }
}

TEST(WindowRules, PictureWindowsOpenBesideTheOwnerAndStayOnTheScreen) {
    const Rect screen{0, 0, 1000, 800};
    const Rect owner{100, 50, 360, 480};
    const Rect first = PlaceBesideOwner(owner, {330, 480}, 0, screen);
    EXPECT_EQ(first.left, 468);
    EXPECT_EQ(first.top, 50);
    const Rect third = PlaceBesideOwner(owner, {330, 480}, 2, screen);
    EXPECT_EQ(third.left, 516);
    EXPECT_EQ(third.top, 98);
    EXPECT_EQ(PlaceBesideOwner(owner, {330, 480}, 8, screen).left, 468) << "the cascade starts again";
    const Rect pushed = PlaceBesideOwner({600, 500, 360, 480}, {330, 480}, 0, screen);
    EXPECT_EQ(pushed.left, 670);
    EXPECT_EQ(pushed.top, 320);
}

}  // namespace
}  // namespace quelm::testing

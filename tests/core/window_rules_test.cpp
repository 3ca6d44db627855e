// What both windows compute alike: the column rule, names cut and wrapped,
// the table's rows, the files opened by a drop or at start and those opened
// last, the picture's zoom and where windows open, the summary of failures
// and the status line.
#include <gtest/gtest.h>

#include "actions/made_texts.h"
#include "actions/window_rules.h"
#include "core/shown_name.h"
#include "platform/paths.h"
#include "support/scripted_ui.h"

#include "support/archive_fixtures.h"
#include "support/test_support.h"

namespace quelm::testing {
namespace {

using namespace window_rules;

// The name column is the view width less the other two columns: 356 - 80 - 80 = 196, and 1000 - 80
// - 120 = 800. The third case, 100 - 80 - 80, comes out negative, so kFewestNamePixels is used
// instead.
TEST(WindowRules, TheNameColumnTakesTheRestOfTheView) {
    EXPECT_EQ(NameColumnWidth(356, 80, 80), 196);
    EXPECT_EQ(NameColumnWidth(1000, 80, 120), 800);
    EXPECT_EQ(NameColumnWidth(100, 80, 80), kFewestNamePixels) << "never too narrow to read";
}

// One pixel per character, the ellipsis three.
int Measured(int length, int front, int back) {
    // A negative back asks for the whole name. Otherwise the width is the kept characters plus the
    // ellipsis, so each width in the cases below counts characters.
    return back < 0 ? length : front + 3 + back;
}

TEST(WindowRules, ANameThatDoesNotFitIsCutInTheMiddle) {
    struct Case {
        int length;
        int width;
        MiddleCut expected;
    };
    // For length 21 in width 20, 20 - 3 leaves 17 characters for the two ends. At width 2 even the
    // ellipsis is too wide, and the cut flag still reports a cut.
    const Case cases[] = {
        {20, 20, {20, 0, false}},  // fits exactly
        {21, 20, {9, 8, true}},    // 17 kept: the front takes the odd one
        {21, 4, {1, 0, true}},     // "x..."
        {21, 2, {0, 0, true}},     // not even the ellipsis fits
        {0, 0, {0, 0, false}},
    };
    for (const Case& c : cases) {
        const MiddleCut cut =
            CutInTheMiddle(c.length, c.width, [&](int front, int back) { return Measured(c.length, front, back); });
        EXPECT_EQ(cut.front, c.expected.front) << c.length << " in " << c.width;
        EXPECT_EQ(cut.back, c.expected.back) << c.length << " in " << c.width;
        EXPECT_EQ(cut.cut, c.expected.cut) << c.length << " in " << c.width;
    }
}

TEST(WindowRules, ALongTooltipBreaksWhereItsLinesAreFull) {
    const auto width = [](int from, int to) { return to - from; };
    // Each line spans to - from pixels, so 255 in a width of 100 breaks at 100 and 200, giving
    // lines of 100, 100 and 55. A length of 100 in a width of 100 fits on one line with no break.
    EXPECT_EQ(LineBreaks(255, 100, width), (std::vector<int>{100, 200}));
    EXPECT_TRUE(LineBreaks(100, 100, width).empty());
    EXPECT_EQ(LineBreaks(3, 0, width), (std::vector<int>{1, 2})) << "a character a line at least";
    // The tooltip gets half the given width: 1024 gives 512.
    EXPECT_EQ(TooltipWidth(1024), 512);
}

TEST(WindowRules, RecentFilesKeepTheLastFiveNewestFirstWithoutRepeats) {
    // Loading drops the empty path and the second /a.azp.
    RecentFiles recent({"/a.azp", "", "/b.txt", "/a.azp"});
    EXPECT_EQ(recent.Paths(), (std::vector<std::string>{"/a.azp", "/b.txt"}));
    for (const char* path : {"/c.azp", "/d.azp", "/e.azp", "/b.txt", "/f.azp"}) recent.Add(path);
    // Adding puts a path first and moves a repeat there. After c, d and e the list is e, d, c, a,
    // b; adding b gives b, e, d, c, a. Adding f then pushes out a, the oldest, to keep five.
    EXPECT_EQ(recent.Paths(), (std::vector<std::string>{"/f.azp", "/b.txt", "/e.azp", "/d.azp", "/c.azp"}));
    // The zero-based index 1 shows as the mnemonic &2. The path's own & is doubled so it reads as
    // a literal ampersand.
    EXPECT_EQ(RecentFiles::MenuText(1, "/R&D/Tanks.azp"), "&2 /R&&D/Tanks.azp");
}

TEST(WindowRules, CommandsTellTheirKeys) {
    EXPECT_EQ(HintWithKeys(kOpenButton), "Open an archive (Ctrl+O)");
    EXPECT_EQ(HintWithKeys(kRepackButton), "Convert a manifest's Tga's to a CC4 azp (Ctrl+R)");
    EXPECT_EQ(HintWithKeys(kAboutButton), "About Quelm (F1)");
}

TEST(WindowRules, AWindowIsKeptOnItsScreenAndShrinksOnlyWithIt) {
    // 1024 x 768 at scale 2, a panel of 20 at the top.
    const Rect small{0, 10, 512, 374};
    // The minimum height is capped at the 374 the screen offers. The width of 372 fits on the
    // 512-wide screen and stays.
    EXPECT_EQ(MinimumSize({372, 500}, {small.width, small.height}), (Size{372, 374}));
    EXPECT_EQ(MinimumSize({372, 500}, {1280, 1000}), (Size{372, 500}));
    // A window larger than the screen takes the screen's whole rectangle, top 10 under the panel.
    EXPECT_EQ(KeepOnScreen({-40, -46, 712, 902}, small), (Rect{0, 10, 512, 374}));
    // This window overhangs both the right and bottom edges. Left becomes 512 - 372 = 140 and top
    // becomes 10 + 374 - 300 = 84, with its size kept.
    EXPECT_EQ(KeepOnScreen({400, 300, 372, 300}, small), (Rect{140, 84, 372, 300}));
    EXPECT_EQ(KeepOnScreen({100, 20, 372, 300}, small), (Rect{100, 20, 372, 300})) << "inside: left where it is";
}

TEST(WindowRules, AManifestIsAFileEndingInTxtInAnyCase) {
    // Only the text after the last slash or backslash counts, and it has to end in a dot and txt,
    // in any case.
    for (const char* path : {"Tanks.txt", "C:\\a.b\\Tanks.TXT", "/x/y.Txt"}) EXPECT_TRUE(IsManifestPath(path)) << path;
    for (const char* path : {"Tanks.azp", "txt", "a.txt\\Tanks", "a.txt/b", "Tanks.txt2", "Tanks."})
        EXPECT_FALSE(IsManifestPath(path)) << path;
}

TEST(WindowRules, TheTableShowsEntriesUnderTheHeaderUntilADirectoryOfNoEntries) {
    Directory directory;
    DirectoryRows rows(directory);
    EXPECT_TRUE(rows.HasHeader());
    EXPECT_EQ(rows.RowCount(), 1) << "one empty row at start";
    EXPECT_EQ(rows.CellText(NameColumn, 0), "");

    DirectoryEntries entries;
    entries.push_back({"hull", 532, 10});
    directory.Replace(std::move(entries), 1);  // one entry not reached
    rows.DirectoryChanged();
    // The entry not reached adds a row with empty cells and no entry behind it.
    EXPECT_EQ(rows.RowCount(), 2);
    EXPECT_EQ(rows.CellText(NameColumn, 0), "hull");
    EXPECT_EQ(rows.CellText(OffsetColumn, 0), "532");
    EXPECT_EQ(rows.CellText(SizeColumn, 0), "10");
    EXPECT_EQ(rows.EntryAt(1), nullptr) << "an unfilled row is no entry";
    EXPECT_EQ(rows.CellText(NameColumn, 1), "");

    directory.Replace({});
    rows.DirectoryChanged();
    // A directory of no entries removes the header row for good. From then on the column titles
    // are drawn as row 0, which has no entry, and entries start at row 1.
    EXPECT_FALSE(rows.HasHeader());
    directory.Replace(DirectoryEntries{{"turret", 542, 20}});
    rows.DirectoryChanged();
    EXPECT_FALSE(rows.HasHeader()) << "for the rest of the run";
    EXPECT_EQ(rows.RowCount(), 2);
    EXPECT_EQ(rows.CellText(SizeColumn, 0), "Size");
    ASSERT_NE(rows.EntryAt(1), nullptr);
    EXPECT_EQ(rows.EntryAt(1)->name, "turret");
    EXPECT_EQ(rows.EntryAt(0), nullptr);
}

TEST(WindowRules, TheTableShowsTheFilteredAndSortedEntriesAndKeepsThemThroughANewDirectory) {
    Directory directory;
    DirectoryRows rows(directory);
    directory.Replace(DirectoryEntries{{"hull_b", 532, 30}, {"turret", 562, 10}, {"hull_a", 572, 20}}, 1);
    rows.DirectoryChanged();
    // The filter matches regardless of case, and the rows follow ascending size: hull_a at 20
    // before hull_b at 30. The unfilled row for the entry not reached is left out.
    rows.ShowOnly("HULL", RowOrder{SortKey::Size, false});
    EXPECT_EQ(rows.RowCount(), 2) << "no row for the entry not reached";
    EXPECT_EQ(rows.CellText(NameColumn, 0), "hull_a");
    EXPECT_EQ(rows.CellText(NameColumn, 1), "hull_b");
    EXPECT_EQ(rows.EntryAt(2), nullptr);

    directory.Replace(DirectoryEntries{{"hull_c", 532, 5}, {"hull_b", 537, 30}});
    // A new directory keeps both the filter and the order, so hull_c at size 5 comes first.
    rows.DirectoryChanged();
    EXPECT_EQ(rows.CellText(NameColumn, 0), "hull_c");
    rows.ShowOnly("", RowOrder{SortKey::Name, false});
    EXPECT_EQ(rows.CellText(NameColumn, 0), "hull_b");
    // An empty RowOrder returns the rows to the directory's order.
    rows.ShowOnly("", {});
    EXPECT_EQ(rows.CellText(NameColumn, 0), "hull_c") << "the directory's order back";
}

TEST(WindowRules, ASpritePastTheEndOfTheArchiveSaysSoBesideWhyItHasNoPicture) {
    TempFolder folder;
    const std::string archive = folder / "Tanks.azp";
    // The archive is 536 bytes: the directory, then abcd. whole_spr ends at 532 + 4 = 536, inside
    // it, while cut_spr ends at 534 + 64 = 598, past it, so only cut_spr's text gets the second
    // line.
    WriteWholeFile(archive, DirectoryBytes(2, {{"whole_spr", 532, 4}, {"cut_spr", 534, 64}}) + "abcd");
    const std::string noPicture = "A sprite entry: its bytes are kept as they are and never made a picture.";
    EXPECT_EQ(ReadEntryFacts(archive, {"whole_spr", 532, 4}).instead, noPicture);
    EXPECT_EQ(ReadEntryFacts(archive, {"cut_spr", 534, 64}).instead,
              noPicture + "\nThe archive ends at byte 536, before the entry's end at byte 598.");
}

TEST(WindowRules, APictureIsShownAtItsZoomOrFittedToTheView) {
    struct Case {
        Size picture, view;
        int zoom;
        Size shown;
    };
    // For kFit the whole factor is the smaller of view over picture on each side: 200 / 64 and 100
    // / 32 both give 3, so 192 by 96. When that factor is 0, the picture shrinks to the limiting
    // side and keeps its 2 : 1 shape: 32 wide gives 16 high, and 10 high gives 20 wide.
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
    // The first window starts 8 pixels right of the owner's right edge at 100 + 360 = 460, level
    // with the owner's top.
    EXPECT_EQ(first.left, 468);
    EXPECT_EQ(first.top, 50);
    const Rect third = PlaceBesideOwner(owner, {330, 480}, 2, screen);
    // Each further window steps 24 right and 24 down, so index 2 gives 468 + 48 and 50 + 48. Index
    // 8 comes back to where index 0 stands.
    EXPECT_EQ(third.left, 516);
    EXPECT_EQ(third.top, 98);
    EXPECT_EQ(PlaceBesideOwner(owner, {330, 480}, 8, screen).left, 468) << "the cascade starts again";
    const Rect pushed = PlaceBesideOwner({600, 500, 360, 480}, {330, 480}, 0, screen);
    // Here 968 + 330 would pass 1000, so left becomes 1000 - 330 = 670. Likewise 500 + 480 passes
    // 800, so top becomes 800 - 480 = 320.
    EXPECT_EQ(pushed.left, 670);
    EXPECT_EQ(pushed.top, 320);
}

TEST(WindowRules, FailuresOfSingleEntriesAreSummedUpInOneBox) {
    actions::Outcome outcome;
    // This failure's last field is false, and it is left out of the count, which is 30 and not 31.
    outcome.failures.push_back({"Tanks.txt", "not one entry's", "", false});
    for (int i = 0; i < 30; ++i) {
        const std::string name = "bad\t" + std::to_string(i);
        outcome.failures.push_back({name, "Error saving image block " + ShownName(name), "cause " + std::to_string(i),
                                    true});
    }
    ScriptedUi ui;
    window_rules::ShowFailureSummary(ui, outcome);
    ASSERT_EQ(ui.messages.size(), 1u);
    // The message takes the first counted failure's text, where ShownName writes the tab as a
    // backslash and t.
    EXPECT_EQ(ui.messages[0], "30 entries failed. The first: Error saving image block bad\\t0");
    std::vector<std::string> details;
    // Splits causes[0] at each newline. The last pass finds npos, and substr then takes the rest
    // of the string.
    for (std::size_t from = 0, end = 0; end != std::string::npos; from = end + 1) {
        end = ui.causes[0].find('\n', from);
        details.push_back(ui.causes[0].substr(from, end - from));
    }
    ASSERT_EQ(details.size(), 30u);
    EXPECT_EQ(details[0], "bad\\t0: cause 0");
    EXPECT_EQ(details[29], "bad\\t29: cause 29");

    // One failure stands as it is; none shows nothing.
    outcome.failures.resize(2);
    ui = ScriptedUi{};
    window_rules::ShowFailureSummary(ui, outcome);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Error saving image block bad\\t0"});
    EXPECT_EQ(ui.causes, std::vector<std::string>{"cause 0"});
    outcome.failures.resize(1);
    ui = ScriptedUi{};
    window_rules::ShowFailureSummary(ui, outcome);
    EXPECT_TRUE(ui.messages.empty());
}

TEST(WindowRules, TheStatusLineSaysWhatTheOperationMadeOrWhatIsShown) {
    Directory directory;
    actions::Outcome outcome = actions::Outcome::Cancelled();
    EXPECT_EQ(window_rules::StatusText(outcome, directory), "");
    directory.Replace({{"a", 532, 4}, {"b", 536, 4}});
    // Without an archive path, the status reports a new directory that is not yet written.
    EXPECT_EQ(window_rules::StatusText(outcome, directory), "A new directory of 2 entries, not written");
    directory.SetArchivePath(std::string("mods") + platform::kPathSeparator + "Tanks.azp");
    // With a path, only its last part is shown beside the count. kPathSeparator builds the path as
    // the platform would.
    EXPECT_EQ(window_rules::StatusText(outcome, directory), "Tanks.azp: 2 entries");
    outcome.made = "Unpacked 2 entries into mods";
    // A made text takes the place of the directory's status.
    EXPECT_EQ(window_rules::StatusText(outcome, directory), "Unpacked 2 entries into mods");
    outcome = {};
    outcome.ending = actions::Ending::Failed;
    outcome.failures.push_back({"x", "Error opening Azp file x", "", false});
    // A failed outcome shows its first failure's message.
    EXPECT_EQ(window_rules::StatusText(outcome, directory), "Error opening Azp file x");
}

TEST(WindowRules, SizesAreShownInBytesKilobytesOrMegabytes) {
    EXPECT_EQ(actions::SizeText(1), "1 byte");
    EXPECT_EQ(actions::SizeText(1023), "1023 bytes");
    // 36 * 1024 + 100 is 36964 bytes, shown as a whole 36 KB. 5 * 1048576 + 204800 is 5447680,
    // about 5.195 MB, shown with one decimal as 5.2 MB.
    EXPECT_EQ(actions::SizeText(36 * 1024 + 100), "36 KB");
    EXPECT_EQ(actions::SizeText(5 * 1024 * 1024 + 200 * 1024), "5.2 MB");
}

}  // namespace
}  // namespace quelm::testing

// What the program's windows show and compute alike, whatever toolkit draws
// them: their titles and fixed texts, the directory table's column rule, which
// row holds which entry, what a picture window says about an entry, how a
// picture is zoomed and where a picture window opens.
//
// Texts are UTF-8 unless they say otherwise; names and paths are the program's
// own text (the system's code page on Windows).
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "actions/outcome.h"
#include "actions/workspace.h"
#include "core/directory_table.h"
#include "images/block_view.h"

namespace quelm::window_rules {

inline constexpr const char* kMainTitle = "Quelm";
inline constexpr const char* kProgressTitle = "Progress";
inline constexpr const char* kAboutTitle = "Quelm V2.0.1";
inline constexpr const char* kCancel = "Cancel";
inline constexpr const char* kWebAddress = "https://quelm.example/";
inline constexpr const char* kSupportAddress = "support@quelm.example";

// The long operations behind the open and the repack buttons.
struct ToolbarActions {
    using Action = std::function<actions::Outcome(Workspace&, UserInterface&)>;
    Action open;
    Action repack;
};
ToolbarActions StandardToolbarActions();

// An operation's notes, in one box after it: the first few in the box's text
// and, when there are more, every one behind it as its details, since a
// repack of thousands of pictures may note each. Nothing for no notes.
void ShowNotes(UserInterface& ui, const std::vector<std::string>& notes);

// The toolbar's buttons, left to right, with their hints; the picture of a
// button is its place in the toolbar's image list.
struct ToolbarButton {
    const char* hint;
    int picture;
};
inline constexpr ToolbarButton kOpenButton{"Open Tanks.azp", 0};
inline constexpr ToolbarButton kRepackButton{"Convert Tga's to CC4 azp", 1};
inline constexpr ToolbarButton kAboutButton{"About", 2};

// The main window's client area and the directory table's rows, in pixels
// at 96 dots per inch.
inline constexpr int kMainWidth = 356;
inline constexpr int kMainHeight = 451;
inline constexpr int kRowHeight = 20;
inline constexpr std::array<const char*, DirectoryTable::kColumnCount> kColumnTitles = {"Name", "Offset", "Size"};
// The last column, Size, takes the width left beside the vertical scroll bar,
// so that nothing hides under the bar and nothing scrolls sideways.
inline constexpr std::array<int, DirectoryTable::kColumnCount - 1> kColumnWidths = {190, 80};
int LastColumnWidth(int viewWidth);
// Writes the column titles into the table's row 0, as every change of the
// main window's size does; no other writer touches row 0.
void WriteColumnTitles(DirectoryTable& table);

// The table's rows that a view shows: all but the fixed header row, which is
// shown as the view's header while the table has it.
int ShownRowCount(const DirectoryTable& table);
int TableRow(const DirectoryTable& table, int shownRow);

// A file opened at start or dropped on a window: a manifest (".txt", any case)
// is repacked, anything else is opened as an archive.
bool IsManifestPath(std::string_view path);

// Where an entry lies, as the listing wrote its cells.
struct EntryCells {
    std::string name;
    std::string offset;
    std::string size;
};

// The entry in a shown row of a listed archive; nothing for any other row, and
// nothing while the table describes no archive that can be read.
std::optional<EntryCells> ListedEntry(const Workspace& workspace, int shownRow);

// The picture window of an entry.
inline constexpr int kPreviewWidth = 320;
inline constexpr int kPreviewHeight = 451;
inline constexpr const char* kShowAttribute = "Show transparency";
inline constexpr const char* kShowAttributeHint =
    "A checkerboard where the attribute bit (bit 15) is 0: the game's background, which paint programs show as "
    "transparent";
inline constexpr int kFit = 0;  // the zoom that fits the picture into its view
struct ZoomChoice {
    const char* label;
    int zoom;
};
inline constexpr std::array<ZoomChoice, 4> kZoomChoices = {
    {{"Fit", kFit}, {"1\u00D7", 1}, {"2\u00D7", 2}, {"4\u00D7", 4}}};

// What a picture window knows of its entry: the view, or why it has none.
struct EntryFacts {
    images::EntryView view;
    std::string sizes;    // "Size: N bytes, picture W × H pixels"
    std::string anchors;  // empty without a block header
    // In place of the picture, in the program's own text; empty with one.
    std::string instead;
};
// Reads the entry from the archive; an entry that cannot be read says why.
EntryFacts ReadEntryFacts(const std::string& archivePath, const EntryCells& entry);

struct Size {
    int width = 0;
    int height = 0;
};
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The size a picture is drawn at in a view: at a whole factor; or, fitted, at
// the largest whole factor that fits, or reduced with its shape kept where
// even 1x does not.
Size ShownPictureSize(Size picture, Size view, int zoom);

// Where a picture window of the given framed size opens: beside the owner's
// frame, one step down and right for each other picture window open, kept
// on the screen's work area.
Rect PlaceBesideOwner(Rect ownerFrame, Size framed, int othersOpen, Rect workArea);

}  // namespace quelm::window_rules

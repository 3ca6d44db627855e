// What the program's windows show and compute alike, whatever toolkit draws
// them: their titles and fixed texts, the directory table's columns and rows,
// what a picture window says about an entry, how a picture is zoomed and where
// a picture window opens.
//
// Texts are UTF-8 unless they say otherwise; names and paths are the program's
// own text (the system's code page on Windows).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "actions/outcome.h"
#include "actions/row_order.h"
#include "actions/workspace.h"
#include "core/directory.h"
#include "images/block_view.h"

namespace quelm::window_rules {

inline constexpr const char* kMainTitle = "Quelm";
inline constexpr const char* kProgressTitle = "Progress";
inline constexpr const char* kAboutTitle = "Quelm V2.0.1";
inline constexpr const char* kCancel = "Cancel";
// The answers to the offer to create a missing graphics folder.
inline constexpr const char* kCreateFolder = "Create the folder";
inline constexpr const char* kQuit = "Quit";
// The buttons of the question before replacing files, left to right.
struct ReplaceButton {
    const char* label;
    ReplaceAnswer answer;
};
inline constexpr std::array<ReplaceButton, 3> kReplaceButtons = {{{"Replace them", ReplaceAnswer::Replace},
                                                                  {"Keep them", ReplaceAnswer::Keep},
                                                                  {kCancel, ReplaceAnswer::Cancel}}};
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

// The failures of single entries that an operation went past, in one box
// after it: how many, the first one's message, and each entry with its cause
// as the details. One such failure is shown as it stands. Nothing for none.
void ShowFailureSummary(UserInterface& ui, const actions::Outcome& outcome);

// The status line at the bottom of the main window after an operation: what
// it made or where the user stopped it, the message that stopped it, or else
// the directory shown.
std::string StatusText(const actions::Outcome& outcome, const Directory& directory);
// The directory shown: "Tanks.azp: 5 entries", a laid-out directory not yet
// written, or nothing before the first listing.
std::string ShownDirectoryText(const Directory& directory);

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
enum Column { NameColumn = 0, OffsetColumn = 1, SizeColumn = 2 };
inline constexpr int kColumnCount = 3;
inline constexpr std::array<const char*, kColumnCount> kColumnTitles = {"Name", "Offset", "Size"};
// The last column, Size, takes the width left beside the vertical scroll bar,
// so that nothing hides under the bar and nothing scrolls sideways.
inline constexpr std::array<int, kColumnCount - 1> kColumnWidths = {190, 80};
int LastColumnWidth(int viewWidth);

// The directory as both windows' tables show it: a row per entry, then an
// empty row per entry that a failed listing or layout did not reach.
// Under the header "Name", "Offset", "Size" the table starts with one empty
// row. Once a directory of no entries at all was shown, the header goes for
// the rest of the run: its titles become an ordinary first row, above the
// entries of every later directory.
class DirectoryRows {
public:
    explicit DirectoryRows(const Directory& directory) : directory_(directory) {}

    // Takes the directory's new shape; after every change of the directory.
    void DirectoryChanged();
    // Shows only the entries whose names match the filter, in the order
    // (row_order.h); an empty filter shows the entries not reached too.
    void ShowOnly(std::string filter, RowOrder order);
    const std::string& Filter() const { return filter_; }
    const RowOrder& Order() const { return order_; }
    bool HasHeader() const { return shape_ != Shape::TitlesAsRow; }
    // The listing and the layout keep the count within an int.
    int RowCount() const;
    // The entry shown in the row, or none.
    const DirectoryEntry* EntryAt(int row) const;
    // A cell as shown, in the program's own text; empty for an empty row.
    std::string CellText(int column, int row) const;

private:
    enum class Shape { Start, WithHeader, TitlesAsRow };
    int TitleRows() const { return shape_ == Shape::TitlesAsRow ? 1 : 0; }

    // The entries in the filter's and the order's rows; none while every
    // entry is shown in directory order, so that a listing costs nothing more.
    void ChooseShownEntries();

    const Directory& directory_;
    Shape shape_ = Shape::Start;
    std::string filter_;
    RowOrder order_;
    std::optional<std::vector<std::uint32_t>> shown_;
};

// A file opened at start or dropped on a window: a manifest (".txt", any case)
// is repacked, anything else is opened as an archive.
bool IsManifestPath(std::string_view path);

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
EntryFacts ReadEntryFacts(const std::string& archivePath, const DirectoryEntry& entry);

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

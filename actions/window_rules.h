// What the program's windows show and compute alike, whatever toolkit draws
// them: their titles and fixed texts, their commands with their keys and
// menus, the directory table's columns and rows, how a long name is cut or
// wrapped, what a picture window says about an entry, how a picture is zoomed,
// where a window opens and the files opened last.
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

// The commands of the toolbar and the menus: what they do, their keys (as
// the menus show them) and, for a toolbar button, its picture's place in the
// toolbar's image list; -1 for none.
struct Command {
    const char* hint;
    const char* menuText;  // with "&" before the letter that picks it
    const char* keys;
    int picture;
};
inline constexpr Command kOpenButton{"Open an archive", "&Open...", "Ctrl+O", 0};
inline constexpr Command kRepackButton{"Convert a manifest's Tga's to a CC4 azp", "&Convert...", "Ctrl+R", 1};
inline constexpr Command kAboutButton{"About Quelm", "&About", "F1", 2};
inline constexpr Command kKeysCommand{"The keys", "&Keys", "", -1};
inline constexpr Command kQuitCommand{"Quit", "&Quit", "Ctrl+Q", -1};
inline constexpr Command kFilterCommand{"Filter the names", "&Filter names", "Ctrl+F", -1};
inline constexpr Command kReplaceCommand{"Replace the chosen entry from a picture", "&Replace from picture...",
                                         "Ctrl+E", -1};
inline constexpr Command kExportPicturesCommand{"Export the pictures of the chosen entries", "&Export pictures...",
                                                "", -1};
// "Open an archive (Ctrl+O)": a tooltip that tells the keys.
std::string HintWithKeys(const Command& command);
inline constexpr const char* kFileMenu = "&File";
inline constexpr const char* kEntriesMenu = "&Entries";
inline constexpr const char* kHelpMenu = "&Help";
inline constexpr const char* kNoRecentFiles = "No recent files";
// What Help > Keys shows.
inline constexpr const char* kKeysText =
    "Ctrl+O\tOpen an archive, list it and unpack it\n"
    "Ctrl+R\tConvert the pictures of a manifest into a new archive\n"
    "F1\tAbout Quelm\n"
    "Ctrl+Q\tQuit\n"
    "Ctrl+F\tFilter the names in the table\n"
    "Ctrl+E\tReplace the chosen entry from a picture\n"
    "Enter\tShow the picture of the chosen entry\n"
    "Tab\tPut the focus in the table, where the arrow keys move; Shift and Ctrl choose several rows\n"
    "Esc\tStop a running operation, else empty the filter; close a picture window or the about window\n"
    "\n"
    "These keys work in every Quelm window. An archive or a manifest dropped on the window is opened.";

// What an empty directory table says.
inline constexpr const char* kEmptyTableHint = "Open an archive with Ctrl+O or drop one here";

// The archives and manifests opened last, the newest first, as the File menu
// lists them.
class RecentFiles {
public:
    static constexpr std::size_t kKept = 5;

    RecentFiles() = default;
    // Kept as given, the newest first; repeats and those beyond five dropped.
    explicit RecentFiles(const std::vector<std::string>& paths);
    // Puts the path first; an earlier place of it goes.
    void Add(const std::string& path);
    const std::vector<std::string>& Paths() const { return paths_; }
    // "&1 PATH", its "&"s doubled so that the menu shows them.
    static std::string MenuText(std::size_t index, const std::string& path);

private:
    std::vector<std::string> paths_;
};

// What both windows keep of the workspace between runs: the folder last used
// for each kind of file, and the files opened last.
struct KeptFiles {
    std::string lastArchiveFolder;
    std::string lastManifestFolder;
    std::vector<std::string> recentFiles;
};
KeptFiles TakeKeptFiles(const Workspace& workspace, const RecentFiles& recent);
// Puts the folders back into the workspace and answers the recent files.
RecentFiles RestoreKeptFiles(const KeptFiles& kept, Workspace& workspace);

// The main window's client area at start, in pixels at 96 dots per inch; the
// window may grow from it but is never made smaller (unless the screen is).
inline constexpr int kMainWidth = 356;
inline constexpr int kMainHeight = 451;
inline constexpr int kRowHeight = 20;
enum Column { NameColumn = 0, OffsetColumn = 1, SizeColumn = 2 };
inline constexpr int kColumnCount = 3;
inline constexpr std::array<const char*, kColumnCount> kColumnTitles = {"Name", "Offset", "Size"};
// The columns' widths at start. The Name column takes the width that the
// others leave beside the vertical scroll bar, so that nothing hides under
// the bar and nothing scrolls sideways; it never gets narrower than
// kFewestNamePixels.
inline constexpr std::array<int, kColumnCount> kColumnWidths = {190, 80, 80};
inline constexpr int kFewestNamePixels = 60;
int NameColumnWidth(int viewWidth, int offsetWidth, int sizeWidth);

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
    bool operator==(const Size&) const = default;
};
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

// A text of `length` characters cut in the middle to fit `width`: how many
// characters to keep at its front and at its back, with kEllipsis between
// them; the whole text when it fits. measure(front, back) is the width of the
// text so cut (back < 0: the whole text).
struct MiddleCut {
    int front = 0;
    int back = 0;
    bool cut = false;
};
inline constexpr const char* kEllipsis = "...";
MiddleCut CutInTheMiddle(int length, int width, const std::function<int(int front, int back)>& measure);

// Where a text of `length` characters breaks into lines no wider than
// `width`: the first character of each line after the first. A line breaks
// where it is full, so that a long name without blanks wraps too.
// measure(from, to) is the width of the characters from..to-1.
std::vector<int> LineBreaks(int length, int width, const std::function<int(int from, int to)>& measure);
// The width that a tooltip may take on a screen of the given width.
int TooltipWidth(int screenWidth);

// The smallest a window may be on a screen of the given work area: its size
// at start, or the work area where that is smaller.
Size MinimumSize(Size atStart, Size workArea);
// The window's frame moved and, where it must be, shrunk into the work area,
// so that its title bar and toolbar are always reachable.
Rect KeepOnScreen(Rect frame, Rect workArea);

// The size a picture is drawn at in a view: at a whole factor; or, fitted, at
// the largest whole factor that fits, or reduced with its shape kept where
// even 1x does not.
Size ShownPictureSize(Size picture, Size view, int zoom);

// Where a picture window of the given framed size opens: beside the owner's
// frame, one step down and right for each other picture window open, kept
// on the screen's work area.
Rect PlaceBesideOwner(Rect ownerFrame, Size framed, int othersOpen, Rect workArea);

}  // namespace quelm::window_rules

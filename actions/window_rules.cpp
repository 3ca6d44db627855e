/*
 * Computes the texts and geometry that every window shows alike, apart from any toolkit: the
 * summaries and status line after an operation, the recent-files list, the directory table's rows,
 * name cutting and wrapping, picture zoom and window placement. Most functions are pure and take
 * their measurements as arguments or callbacks. DirectoryRows holds a reference to the directory
 * and an optional list of shown entry indexes, so DirectoryChanged must run after every change of
 * that directory before its rows are read again.
 */
#include "actions/window_rules.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <utility>

#include "actions/made_texts.h"
#include "actions/repack.h"
#include "actions/unpack.h"
#include "core/path_text.h"
#include "core/shown_name.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace quelm::window_rules {
namespace {

constexpr int kGap = 8;       // between the owner and the first picture window
constexpr int kCascade = 24;  // between picture windows opened one after another
// After eight cascaded windows the step starts over: othersOpen 8 gives step 0 again, 9 gives 24.
constexpr int kCascadeSteps = 8;

std::string SizesText(const DirectoryEntry& entry, const images::EntryView& view) {
    std::string text = "Size: " + std::to_string(entry.size) + " bytes";
    if (view.hasHeader)
        text += ", picture " + std::to_string(view.width) + " \u00D7 " + std::to_string(view.height) + " pixels";
    return text;
}

std::string AnchorsText(const images::EntryView& view) {
    if (!view.hasHeader) return {};
    const images::AnchorRecord& anchors = view.anchors;
    return "Anchors of slot 0: hull x " + std::to_string(anchors.hullX) + ", y " + std::to_string(anchors.hullY) +
           ", turret x " + std::to_string(anchors.turretX) + ", y " + std::to_string(anchors.turretY);
}

// A sprite is never read for its picture: one that the archive does not hold
// whole says so beside why it has none.
std::string SpriteDamage(const std::string& archivePath, const DirectoryEntry& entry) {
    // Only sprite entries are checked, so the archive is opened just for them.
    if (!IsSpriteEntry(entry.name)) return {};
    const platform::File archive(archivePath, platform::OpenMode::ReadShared);
    const std::string fault = images::PlacementFault(entry.offset, entry.size, archive.Size());
    // The leading newline sets the fault apart from the noPicture text that ReadEntryFacts puts
    // before it.
    return fault.empty() ? fault : "\n" + fault;
}

// The lower bound wins when high falls below low: Clamp(5, 10, 3) is 10, so a window wider than
// the work area keeps its left edge on the area's left.
int Clamp(int at, int low, int high) {
    return std::max(low, std::min(at, high));
}

}  // namespace

ToolbarActions StandardToolbarActions() {
    return {actions::OpenAndUnpack, actions::RepackFromManifest};
}

void ShowNotes(UserInterface& ui, const std::vector<std::string>& notes) {
    // With 12 notes the box shows the first 10 and "... and 2 notes more", and all 12 go behind it
    // as the cause.
    constexpr std::size_t kNotesInText = 10;
    if (notes.empty()) return;
    std::string text;
    std::string all;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        all += (i == 0 ? "" : "\n") + notes[i];
        if (i < kNotesInText) text = all;
    }
    if (notes.size() <= kNotesInText) return ui.ShowMessage(text);
    ui.ShowFailure(text + "\n... and " + std::to_string(notes.size() - kNotesInText) + " notes more", all);
}

void ShowFailureSummary(UserInterface& ui, const actions::Outcome& outcome) {
    std::vector<const actions::Failure*> failed;
    // Failures not marked as one entry's are left to the outcome's own report.
    for (const actions::Failure& failure : outcome.failures)
        if (failure.ofOneEntry) failed.push_back(&failure);
    if (failed.empty()) return;
    const actions::Failure& first = *failed.front();
    if (failed.size() == 1) return ui.ShowFailure(first.message, first.cause);
    std::string details;
    for (const actions::Failure* failure : failed) {
        if (!details.empty()) details += '\n';
        // Each details line names the entry and its cause, or the message where there is no cause.
        details += ShownName(failure->subject) + ": " + (failure->cause.empty() ? failure->message : failure->cause);
    }
    ui.ShowFailure(actions::EntryCount(failed.size()) + " failed. The first: " + first.message, details);
}

std::string StatusText(const actions::Outcome& outcome, const Directory& directory) {
    // What the operation made comes first, then the last failure of a failed run, then the
    // directory.
    if (!outcome.made.empty()) return outcome.made;
    if (outcome.ending == actions::Ending::Failed && !outcome.failures.empty()) return outcome.failures.back().message;
    return ShownDirectoryText(directory);
}

std::string ShownDirectoryText(const Directory& directory) {
    const std::string& path = directory.ArchivePath();
    const std::size_t entries = directory.Entries().size();
    // Only the file name after the folder part is shown.
    if (!path.empty()) return path.substr(platform::FolderPart(path).size()) + ": " + actions::EntryCount(entries);
    if (entries > 0) return "A new directory of " + actions::EntryCount(entries) + ", not written";
    return {};
}

std::string HintWithKeys(const Command& command) {
    return std::string(command.hint) + " (" + command.keys + ")";
}

RecentFiles::RecentFiles(const std::vector<std::string>& paths) {
    // Walking from the oldest back to the newest, each Add puts its path first, so the given first
    // path ends up first; a repeat moves up to its newest place and empty paths are skipped.
    for (auto path = paths.rbegin(); path != paths.rend(); ++path)
        if (!path->empty()) Add(*path);
}

void RecentFiles::Add(const std::string& path) {
    // Removing before inserting keeps a single copy; anything past kKept falls off the end.
    std::erase(paths_, path);
    paths_.insert(paths_.begin(), path);
    if (paths_.size() > kKept) paths_.resize(kKept);
}

std::string RecentFiles::MenuText(std::size_t index, const std::string& path) {
    std::string text(1, '&');
    text.append(std::to_string(index + 1)).push_back(' ');
    // Index 0 and "A&B" give "&1 A&&B".
    for (const char c : path) {
        if (c == '&') text.push_back('&');
        text.push_back(c);
    }
    return text;
}

KeptFiles TakeKeptFiles(const Workspace& workspace, const RecentFiles& recent) {
    return {workspace.lastArchiveFolder, workspace.lastManifestFolder, recent.Paths()};
}

RecentFiles RestoreKeptFiles(const KeptFiles& kept, Workspace& workspace) {
    workspace.lastArchiveFolder = kept.lastArchiveFolder;
    workspace.lastManifestFolder = kept.lastManifestFolder;
    return RecentFiles(kept.recentFiles);
}

int NameColumnWidth(int viewWidth, int offsetWidth, int sizeWidth) {
    // With the start widths, a 356-pixel view leaves 196 for names; never fewer than 60.
    return std::max(viewWidth - offsetWidth - sizeWidth, kFewestNamePixels);
}

MiddleCut CutInTheMiddle(int length, int width, const std::function<int(int front, int back)>& measure) {
    if (length <= 0 || measure(length, -1) <= width) return {length, 0, false};
    // The most characters kept, a half at each end, whose cut text still fits.
    int fits = 0;
    int over = length;
    while (over - fits > 1) {
        const int kept = fits + (over - fits) / 2;
        (measure(kept - kept / 2, kept / 2) <= width ? fits : over) = kept;
    }
    // The front takes the odd character: fits 7 gives 4 at the front and 3 at the back.
    return {fits - fits / 2, fits / 2, true};
}

std::vector<int> LineBreaks(int length, int width, const std::function<int(int from, int to)>& measure) {
    std::vector<int> breaks;
    int from = 0;
    while (true) {
        int end = from + 1;  // every line holds a character, however narrow the width
        while (end < length && measure(from, end + 1) <= width) ++end;
        if (end >= length) return breaks;
        breaks.push_back(end);
        from = end;
    }
}

int TooltipWidth(int screenWidth) {
    // At least 1, so a zero-width screen still yields a usable width.
    return std::max(screenWidth / 2, 1);
}

Size MinimumSize(Size atStart, Size workArea) {
    return {std::min(atStart.width, workArea.width), std::min(atStart.height, workArea.height)};
}

Rect KeepOnScreen(Rect frame, Rect workArea) {
    // Shrinking first keeps Clamp's upper bound at or above its lower one, so the frame lies
    // wholly inside the area.
    const int width = std::min(frame.width, workArea.width);
    const int height = std::min(frame.height, workArea.height);
    return {Clamp(frame.left, workArea.left, workArea.left + workArea.width - width),
            Clamp(frame.top, workArea.top, workArea.top + workArea.height - height), width, height};
}

void DirectoryRows::DirectoryChanged() {
    const bool empty = directory_.Entries().empty() && directory_.Unfilled() == 0;
    // TitlesAsRow never changes back; from any other shape, an empty directory with no unfilled
    // rows turns to it.
    if (shape_ != Shape::TitlesAsRow) shape_ = empty ? Shape::TitlesAsRow : Shape::WithHeader;
    ChooseShownEntries();
}

void DirectoryRows::ShowOnly(std::string filter, RowOrder order) {
    filter_ = std::move(filter);
    order_ = order;
    ChooseShownEntries();
}

void DirectoryRows::ChooseShownEntries() {
    // The default order without a filter needs no index list: rows map straight to entries.
    if (filter_.empty() && order_ == RowOrder{})
        shown_.reset();
    else
        shown_ = ShownEntries(directory_.Entries(), filter_, order_);
}

int DirectoryRows::RowCount() const {
    // Before any directory the table shows a single empty row.
    if (shape_ == Shape::Start) return 1;
    // A filter shows only the matching entries, without the unfilled rows.
    if (shown_ && !filter_.empty()) return TitleRows() + static_cast<int>(shown_->size());
    return TitleRows() + static_cast<int>(directory_.Entries().size() + directory_.Unfilled());
}

const DirectoryEntry* DirectoryRows::EntryAt(int row) const {
    const int place = row - TitleRows();
    // Rows past the entries, such as unfilled ones, have no entry.
    if (place < 0 || static_cast<std::size_t>(place) >= directory_.Entries().size()) return nullptr;
    if (!shown_) return &directory_.Entries()[static_cast<std::size_t>(place)];
    if (static_cast<std::size_t>(place) >= shown_->size()) return nullptr;
    return &directory_.Entries()[(*shown_)[static_cast<std::size_t>(place)]];
}

std::string DirectoryRows::CellText(int column, int row) const {
    if (column < 0 || column >= kColumnCount) return {};
    if (row < TitleRows()) return kColumnTitles[static_cast<std::size_t>(column)];
    const DirectoryEntry* entry = EntryAt(row);
    if (entry == nullptr) return {};
    if (column == NameColumn) return std::string(entry->name);
    // Offset and size are shown as decimal numbers.
    return std::to_string(column == OffsetColumn ? entry->offset : entry->size);
}

bool IsManifestPath(std::string_view path) {
    const std::size_t dot = path.find_last_of('.');
    const std::size_t separator = path.find_last_of("/\\");
    // A dot before the last separator belongs to a folder, so "a.b/readme" is no manifest.
    if (dot == std::string_view::npos || (separator != std::string_view::npos && dot < separator)) return false;
    const std::string_view extension = path.substr(dot + 1);
    // Only the path's characters are lowered, so "X.TXT" matches.
    return extension.size() == 3 && std::equal(extension.begin(), extension.end(), "txt", [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

EntryFacts ReadEntryFacts(const std::string& archivePath, const DirectoryEntry& entry) {
    EntryFacts facts;
    try {
        facts.view = images::ReadEntryView(archivePath, entry.name, entry.offset, entry.size);
        facts.instead = facts.view.noPicture + SpriteDamage(archivePath, entry);
    } catch (const std::exception& failure) {
        // The view is reset so that the sizes text leaves out the picture part.
        facts.view = {};
        facts.instead = "This entry cannot be read: " + platform::TextWithReason(failure);
    }
    facts.sizes = SizesText(entry, facts.view);
    facts.anchors = AnchorsText(facts.view);
    return facts;
}

Size ShownPictureSize(Size picture, Size view, int zoom) {
    // A picture with no pixels is drawn at no size.
    if (picture.width <= 0 || picture.height <= 0) return {};
    if (zoom != kFit) return {picture.width * zoom, picture.height * zoom};
    // Fitting 100×50 into 300×120 gives factor min(3, 2) = 2, so 200×100.
    const int whole = std::min(view.width / picture.width, view.height / picture.height);
    if (whole >= 1) return {picture.width * whole, picture.height * whole};
    // Reduced: the side that limits takes the view's length, the other its share.
    const bool widthLimits = static_cast<long long>(view.width) * picture.height <=
                             static_cast<long long>(view.height) * picture.width;
    if (widthLimits)
        return {view.width, static_cast<int>(static_cast<long long>(picture.height) * view.width / picture.width)};
    return {static_cast<int>(static_cast<long long>(picture.width) * view.height / picture.height), view.height};
}

Rect PlaceBesideOwner(Rect ownerFrame, Size framed, int othersOpen, Rect workArea) {
    // Windows cascade down and right by 24 pixels each, 8 pixels right of the owner's frame, and
    // are then clamped into the work area.
    const int step = kCascade * (othersOpen % kCascadeSteps);
    const int left = ownerFrame.left + ownerFrame.width + kGap + step;
    const int top = ownerFrame.top + step;
    return {Clamp(left, workArea.left, workArea.left + workArea.width - framed.width),
            Clamp(top, workArea.top, workArea.top + workArea.height - framed.height), framed.width, framed.height};
}

}  // namespace quelm::window_rules

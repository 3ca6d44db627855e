/*
 * Feeds a virtual list view from window_rules::DirectoryRows: the view holds only a row count, and
 * every text it draws is asked for through AnswerTextRequest and CellText, which the owning window
 * calls on the view's notifications. The constructor sets a change listener on the directory, and
 * the destructor clears it, so each change runs through rows_ and then Refresh. Refresh sets the
 * header style, the row count, the hint's visibility and the column texts. Filter and SortByColumn
 * give rows_ a new filter or order and then Refresh; Place sizes the view and lays the hint over
 * the empty table.
 */
#include "shell_win32/directory_list.h"

#include <algorithm>

#include "actions/window_rules.h"
#include "shell_win32/text.h"

namespace quelm::win32 {

DirectoryList::DirectoryList(HWND parent, Directory& directory, int id) : directory_(directory), rows_(directory) {
    // Made with no size; Place gives it one. With LVS_OWNERDATA the view keeps no texts and asks
    // for each one it draws.
    view_ = AddControl(parent, WC_LISTVIEWW, L"",
                       WS_TABSTOP | WS_VSCROLL | WS_CLIPCHILDREN | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS |
                           LVS_SHAREIMAGELISTS,
                       {}, id, WS_EX_CLIENTEDGE);
    ListView_SetExtendedListViewStyle(view_, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP |
                                                 LVS_EX_DOUBLEBUFFER);
    // A list view's rows are as high as its small pictures: an empty list of
    // pictures one pixel wide and a row high sets the height. The list is
    // this object's (LVS_SHAREIMAGELISTS), not the view's.
    const int dpi = DpiOf(parent);
    rowHeight_ = ImageList_Create(1, Scaled(window_rules::kRowHeight, dpi), ILC_COLOR, 0, 1);
    ListView_SetImageList(view_, rowHeight_, LVSIL_SMALL);
    // One column for each width in kColumnWidths, scaled from 96 dots per inch; ApplyColumnLayout
    // writes their titles later.
    for (int column = 0; column < window_rules::kColumnCount; ++column) {
        LVCOLUMNW format{.mask = LVCF_FMT | LVCF_WIDTH, .fmt = LVCFMT_LEFT,
                         .cx = Scaled(window_rules::kColumnWidths[static_cast<std::size_t>(column)], dpi)};
        ListView_InsertColumn(view_, column, &format);
    }
    // Over the rows below the first, so that the empty row stays.
    hint_ = AddControl(view_, L"STATIC", FromUtf8(window_rules::kEmptyTableHint), SS_CENTER, {});
    // The listener holds this, so the destructor clears it before the object goes.
    directory_.SetChangeListener([this] {
        rows_.DirectoryChanged();
        Refresh();
        // The new rows are painted at once: the work that follows in the
        // same operation, such as the archive check before an unpack, must
        // not hold back the list.
        UpdateWindow(view_);
    });
    Refresh();
}

DirectoryList::~DirectoryList() {
    directory_.SetChangeListener(nullptr);
    // LVS_SHAREIMAGELISTS leaves the list to this object, so the view does not destroy it.
    if (rowHeight_ != nullptr) ImageList_Destroy(rowHeight_);
}

void DirectoryList::Place(RECT area) {
    SetWindowPos(view_, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top, SWP_NOZORDER);
    // After the resize, because the Name column fills what the client width leaves.
    ApplyColumnLayout();
    RECT client{};
    GetClientRect(view_, &client);
    RECT header{};
    GetWindowRect(ListView_GetHeader(view_), &header);
    const int dpi = DpiOf(view_);
    // Below the header and two rows: with a 24-pixel header and 20-pixel rows the hint starts at
    // 64 and is 60 high.
    const int top = static_cast<int>(header.bottom - header.top) + 2 * Scaled(window_rules::kRowHeight, dpi);
    SetWindowPos(hint_, nullptr, 0, top, client.right, 3 * Scaled(window_rules::kRowHeight, dpi), SWP_NOZORDER);
}

void DirectoryList::ApplyColumnLayout() {
    std::wstring title;
    for (int column = 0; column < window_rules::kColumnCount; ++column) {
        title = FromUtf8(window_rules::kColumnTitles[static_cast<std::size_t>(column)]);
        LVCOLUMNW header{.mask = LVCF_TEXT, .pszText = title.data()};
        ListView_SetColumn(view_, column, &header);
    }
    FitNameColumn();
}

void DirectoryList::FitNameColumn() {
    RECT client{};
    GetClientRect(view_, &client);
    ListView_SetColumnWidth(view_, window_rules::NameColumn,
                            window_rules::NameColumnWidth(client.right, ListView_GetColumnWidth(view_, 1),
                                                          ListView_GetColumnWidth(view_, 2)));
}

void DirectoryList::Refresh() {
    const bool header = rows_.HasHeader();
    const LONG_PTR style = GetWindowLongPtrW(view_, GWL_STYLE);
    // The header shows only when rows_ has one; otherwise LVS_NOCOLUMNHEADER hides it.
    SetWindowLongPtrW(view_, GWL_STYLE, header ? style & ~LVS_NOCOLUMNHEADER : style | LVS_NOCOLUMNHEADER);
    const int rows = rows_.RowCount();
    if (ListView_GetItemCount(view_) != rows) {
        // Every new listing or layout starts at its first row, which Enter opens.
        ListView_SetItemCountEx(view_, rows, 0);
        ListView_SetItemState(view_, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_EnsureVisible(view_, 0, FALSE);
    }
    // Decided by the directory's entries, not by the rows shown, so a filter that hides every row
    // leaves the hint hidden.
    ShowWindow(hint_, directory_.Entries().empty() ? SW_SHOW : SW_HIDE);
    ApplyColumnLayout();
    // An owner-data view has no texts to keep, so the repaint asks for every visible cell again.
    InvalidateRect(view_, nullptr, TRUE);
}

std::wstring DirectoryList::CellText(int column, int row) const {
    const std::wstring text = FromProgramText(rows_.CellText(column, row));
    // Only Name cells of rows with an entry are cut; every other cell is shown whole.
    return column == window_rules::NameColumn && EntryAt(row) != nullptr ? ShownName(text) : text;
}

std::wstring DirectoryList::ShownName(const std::wstring& name) const {
    constexpr int kTextPadding = 12;  // the view's room around a cell's text
    // For a 200-pixel column at 96 dots per inch the text has 188 pixels.
    const int room = ListView_GetColumnWidth(view_, window_rules::NameColumn) - Scaled(kTextPadding, DpiOf(view_));
    const std::wstring ellipsis = FromUtf8(window_rules::kEllipsis);
    // Keeps front characters, the ellipsis, then back characters: "abcdefgh" with front 2 and back
    // 3 gives "ab", the ellipsis, "fgh".
    const auto cut = [&](int front, int back) {
        return name.substr(0, static_cast<std::size_t>(front)) + ellipsis +
               name.substr(name.size() - static_cast<std::size_t>(back));
    };
    const TextMeasure measure(view_);
    const window_rules::MiddleCut kept =
        window_rules::CutInTheMiddle(static_cast<int>(name.size()), room, [&](int front, int back) {
            // A negative back asks for the width of the whole name.
            return measure.Width(back < 0 ? name : cut(front, back));
        });
    return kept.cut ? cut(kept.front, kept.back) : name;
}

void DirectoryList::AnswerTipRequest(NMLVGETINFOTIPW& request) const {
    const DirectoryEntry* entry = EntryAt(request.iItem);
    // Rows with no entry get no tip, and a buffer of no length is left untouched.
    if (entry == nullptr || request.cchTextMax <= 0) return;
    std::wstring tip = FromProgramText(entry->name);
    MONITORINFO screen{.cbSize = sizeof(MONITORINFO)};
    GetMonitorInfoW(MonitorFromWindow(view_, MONITOR_DEFAULTTONEAREST), &screen);
    const int width = window_rules::TooltipWidth(screen.rcWork.right - screen.rcWork.left);
    // The tooltip's own wrapping width is the width the breaks are worked out for, so it adds no
    // breaks of its own.
    SendMessageW(ListView_GetToolTips(view_), TTM_SETMAXTIPWIDTH, 0, width);
    const TextMeasure measure(view_);
    const std::vector<int> breaks =
        window_rules::LineBreaks(static_cast<int>(tip.size()), width, [&](int from, int to) {
            return measure.Width(std::wstring_view(tip).substr(static_cast<std::size_t>(from),
                                                              static_cast<std::size_t>(to - from)));
        });
    // From the last break to the first, so the offsets still to be used stay right: with breaks 10
    // and 20, inserting at 20 first leaves 10 in place.
    for (auto at = breaks.rbegin(); at != breaks.rend(); ++at) tip.insert(static_cast<std::size_t>(*at), L"\r\n");
    lstrcpynW(request.pszText, tip.c_str(), request.cchTextMax);
}

void DirectoryList::AnswerTextRequest(NMLVDISPINFOW& request) const {
    LVITEMW& item = request.item;
    if ((item.mask & LVIF_TEXT) == 0 || item.cchTextMax <= 0) return;
    const std::wstring text = CellText(item.iSubItem, item.iItem);
    // Room is kept for the terminator: a buffer of 5 takes at most 4 characters.
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(item.cchTextMax - 1));
    std::copy_n(text.data(), length, item.pszText);
    item.pszText[length] = L'\0';
}

std::vector<DirectoryEntry> DirectoryList::SelectedEntries() const {
    std::vector<DirectoryEntry> selected;
    // Searching on from each found row gives the rows top to bottom.
    for (int row = ListView_GetNextItem(view_, -1, LVNI_SELECTED); row != -1;
         row = ListView_GetNextItem(view_, row, LVNI_SELECTED)) {
        if (const DirectoryEntry* entry = EntryAt(row)) selected.push_back(*entry);
    }
    return selected;
}

void DirectoryList::Filter(const std::string& filter) {
    // The order so far is kept.
    rows_.ShowOnly(filter, rows_.Order());
    Refresh();
}

void DirectoryList::SortByColumn(int column) {
    // The filter so far is kept.
    rows_.ShowOnly(rows_.Filter(), rows_.Order().AfterHeaderClick(column));
    ShowSortArrow();
    Refresh();
}

void DirectoryList::ShowSortArrow() {
    const window_rules::RowOrder& order = rows_.Order();
    // The column is the key's distance from SortKey::Name, so the Name key marks column 0; a key
    // whose distance is no column index marks none.
    const int sorted = static_cast<int>(order.key) - static_cast<int>(window_rules::SortKey::Name);
    HWND header = ListView_GetHeader(view_);
    for (int column = 0; column < window_rules::kColumnCount; ++column) {
        HDITEMW item{.mask = HDI_FORMAT};
        // The format is read first, so that only the sort arrows change.
        Header_GetItem(header, column, &item);
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (column == sorted) item.fmt |= order.descending ? HDF_SORTDOWN : HDF_SORTUP;
        Header_SetItem(header, column, &item);
    }
}

int DirectoryList::CurrentRow() const {
    return ListView_GetNextItem(view_, -1, LVNI_FOCUSED);
}

}  // namespace quelm::win32

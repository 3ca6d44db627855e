#include "shell_win32/directory_list.h"

#include <algorithm>

#include "actions/window_rules.h"
#include "shell_win32/text.h"

namespace quelm::win32 {

DirectoryList::DirectoryList(HWND parent, Directory& directory, int id) : directory_(directory), rows_(directory) {
    view_ = AddControl(parent, WC_LISTVIEWW, L"",
                       WS_TABSTOP | WS_VSCROLL | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                           LVS_NOSORTHEADER | LVS_SHAREIMAGELISTS,
                       {}, id, WS_EX_CLIENTEDGE);
    ListView_SetExtendedListViewStyle(view_, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP |
                                                 LVS_EX_DOUBLEBUFFER);
    // A list view's rows are as high as its small pictures: an empty list of
    // pictures one pixel wide and a row high sets the height. The list is
    // this object's (LVS_SHAREIMAGELISTS), not the view's.
    const int dpi = DpiOf(parent);
    rowHeight_ = ImageList_Create(1, Scaled(window_rules::kRowHeight, dpi), ILC_COLOR, 0, 1);
    ListView_SetImageList(view_, rowHeight_, LVSIL_SMALL);
    for (int column = 0; column < window_rules::kColumnCount; ++column) {
        LVCOLUMNW format{.mask = LVCF_FMT | LVCF_WIDTH, .fmt = LVCFMT_LEFT,
                         .cx = Scaled(window_rules::kColumnWidths[static_cast<std::size_t>(column)], dpi)};
        ListView_InsertColumn(view_, column, &format);
    }
    directory_.SetChangeListener([this] {
        rows_.DirectoryChanged();
        Refresh();
    });
    Refresh();
}

DirectoryList::~DirectoryList() {
    directory_.SetChangeListener(nullptr);
    if (rowHeight_ != nullptr) ImageList_Destroy(rowHeight_);
}

void DirectoryList::Place(RECT area) {
    SetWindowPos(view_, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top, SWP_NOZORDER);
    ApplyColumnLayout();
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
    SetWindowLongPtrW(view_, GWL_STYLE, header ? style & ~LVS_NOCOLUMNHEADER : style | LVS_NOCOLUMNHEADER);
    const int rows = rows_.RowCount();
    if (ListView_GetItemCount(view_) != rows) {
        // Every new listing or layout starts at its first row, which Enter opens.
        ListView_SetItemCountEx(view_, rows, 0);
        ListView_SetItemState(view_, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_EnsureVisible(view_, 0, FALSE);
    }
    ApplyColumnLayout();
    InvalidateRect(view_, nullptr, TRUE);
}

std::wstring DirectoryList::CellText(int column, int row) const {
    return FromProgramText(rows_.CellText(column, row));
}

void DirectoryList::AnswerTextRequest(NMLVDISPINFOW& request) const {
    LVITEMW& item = request.item;
    if ((item.mask & LVIF_TEXT) == 0 || item.cchTextMax <= 0) return;
    const std::wstring text = CellText(item.iSubItem, item.iItem);
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(item.cchTextMax - 1));
    std::copy_n(text.data(), length, item.pszText);
    item.pszText[length] = L'\0';
}

int DirectoryList::CurrentRow() const {
    return ListView_GetNextItem(view_, -1, LVNI_FOCUSED);
}

}  // namespace quelm::win32

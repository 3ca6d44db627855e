// The directory as a virtual list view (LVS_OWNERDATA), by the rows both
// windows show (window_rules::DirectoryRows): the view asks for the texts of
// the rows it draws, so that even a million rows cost no items. A name too long
// for its column is cut in the middle, its tooltip showing it whole; an empty
// table says how to begin.
#pragma once

#include <string>
#include <vector>

#include "actions/window_rules.h"
#include "core/directory.h"
#include "shell_win32/window.h"

namespace quelm::win32 {

class DirectoryList {
public:
    // Listens to the directory: the view takes every new shape.
    DirectoryList(HWND parent, Directory& directory, int id);
    ~DirectoryList();
    DirectoryList(const DirectoryList&) = delete;
    DirectoryList& operator=(const DirectoryList&) = delete;

    HWND Handle() const { return view_; }
    void Place(RECT area);
    // The header texts, and the Name column fitted to the view.
    void ApplyColumnLayout();
    // The Name column takes the width that the Offset and Size columns leave.
    void FitNameColumn();
    // Takes the directory's shape and repaints.
    void Refresh();
    // Fills a view's request for a cell's text.
    void AnswerTextRequest(NMLVDISPINFOW& request) const;
    // Fills a view's request for a row's tooltip: the whole name, in lines
    // that fit on the screen.
    void AnswerTipRequest(NMLVGETINFOTIPW& request) const;
    HWND EmptyTableHint() const { return hint_; }
    // The row that has the focus, or -1.
    int CurrentRow() const;
    std::wstring CellText(int column, int row) const;
    const DirectoryEntry* EntryAt(int row) const { return rows_.EntryAt(row); }
    // The entries of the selected rows, top to bottom.
    std::vector<DirectoryEntry> SelectedEntries() const;
    // Shows the rows whose names contain the filter, in the order so far.
    void Filter(const std::string& filter);
    // A click on the column's header: sorts up, down, then the directory's order.
    void SortByColumn(int column);

private:
    // The header's arrow on the sorted column.
    void ShowSortArrow();

    Directory& directory_;
    window_rules::DirectoryRows rows_;
    // The name as its column shows it.
    std::wstring ShownName(const std::wstring& name) const;

    HWND view_;
    HWND hint_ = nullptr;
    HIMAGELIST rowHeight_ = nullptr;
};

}  // namespace quelm::win32

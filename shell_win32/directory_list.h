// The directory table as a virtual list view (LVS_OWNERDATA): the view asks
// for the texts of the rows it draws, so that even a million rows cost no
// items. While the table has its fixed row, row 0 is the view's header and the
// view's rows start at table row 1; once the table lost it, there is no header
// and row 0 is an ordinary row.
#pragma once

#include <string>

#include "core/directory_table.h"
#include "shell_win32/window.h"

namespace quelm::win32 {

class DirectoryList {
public:
    // Listens to the table's shape: the view takes every new row count.
    DirectoryList(HWND parent, DirectoryTable& table, int id);
    ~DirectoryList();
    DirectoryList(const DirectoryList&) = delete;
    DirectoryList& operator=(const DirectoryList&) = delete;

    HWND Handle() const { return view_; }
    void Place(RECT area);
    // The column widths and header texts, the last column fitted to the view.
    void ApplyColumnLayout();
    // Takes the table's shape and repaints: cells are written without notice.
    void Refresh();
    // Fills a view's request for a cell's text.
    void AnswerTextRequest(NMLVDISPINFOW& request) const;
    // The row that has the focus, or -1.
    int CurrentRow() const;
    std::wstring CellText(int column, int shownRow) const;

private:
    DirectoryTable& table_;
    HWND view_;
    HIMAGELIST rowHeight_ = nullptr;
};

}  // namespace quelm::win32

// The main window: the menu bar and the toolbar with the open, repack and
// about commands above the directory table, the owner of the file dialogs, the
// boxes and the entries' picture windows, and the state that the toolbar's
// actions share for the whole run. It keeps its place, its columns, its last
// folders and its recent files between runs.
#pragma once

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "actions/window_rules.h"
#include "actions/workspace.h"
#include "shell_win32/directory_list.h"
#include "shell_win32/preview_window.h"
#include "shell_win32/window.h"
#include "shell_win32/windows_user_interface.h"

namespace quelm::win32 {

using window_rules::StandardToolbarActions;
using window_rules::ToolbarActions;

class MainWindow : public Window {
public:
    explicit MainWindow(const std::string& graphicsFolder, ToolbarActions actions = StandardToolbarActions());
    ~MainWindow() override;

    // The graphics-folder check; false when the program is to end. Reports a
    // missing folder itself and offers to create it.
    bool CheckGraphicsFolder();
    // Shows the window, maximised when it was so when last closed.
    void Show();
    // Sizes and places the window inside the work area: never smaller than at
    // start unless the area is, its frame inside it.
    void FitOnScreen(RECT workArea);
    // Writes what the window keeps between runs.
    void KeepSettings();

    void OnOpen();
    void OnRepack();
    void OnAbout();
    void OnKeys();
    // Runs the open button's action with the file as the archive chosen, or
    // the repack button's with it as the manifest chosen when its extension
    // is ".txt". Nothing happens while an operation runs.
    void OpenFile(const std::string& path);
    // Opens a picture window for the entry in the row, when the directory is
    // that of an archive on disk.
    void ShowEntry(int row);
    // Replaces the focused row's entry from a picture the user picks.
    void ReplaceCurrentEntry();
    // Exports the pictures of the selected rows' entries into a folder the
    // user picks.
    void ExportSelectedPictures();

    Workspace& State() { return workspace_; }
    const DirectoryList& List() const { return *list_; }
    HWND ToolBar() const { return toolBar_; }
    HWND FilterBox() const { return filterBox_; }
    // What the last operation did, or the directory shown, at the bottom.
    HWND StatusLine() const { return statusLine_; }
    HMENU FileMenu() const { return fileMenu_; }
    // The picture windows still open, oldest first.
    std::vector<PreviewWindowWin32*> OpenPreviews();

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void CreateMenus();
    void CreateToolBar();
    void RestoreSettings();
    void ShowRecentFiles();
    void Layout();
    void OnCommand(int command);
    void ShowTableMenu(POINT at);
    LRESULT OnNotify(NMHDR& notice);
    void OnDroppedFiles(HDROP drop);
    void RunOperation(const ToolbarActions::Action& action);
    void SetOperationRunning(bool running);

    Workspace workspace_;
    ToolbarActions actions_;
    WindowsUserInterface ui_;
    Font font_;
    HIMAGELIST toolbarPictures_ = nullptr;
    HACCEL accelerators_ = nullptr;
    HWND toolBar_ = nullptr;
    HWND filterBox_ = nullptr;
    HWND statusLine_ = nullptr;
    HMENU fileMenu_ = nullptr;
    window_rules::RecentFiles recentFiles_;
    SIZE frameAtStart_{};
    // The smallest work area the window was fitted into: it may shrink to it.
    window_rules::Size fittedArea_{INT_MAX, INT_MAX};
    bool maximiseOnShow_ = false;
    std::unique_ptr<DirectoryList> list_;
    std::vector<std::unique_ptr<PreviewWindowWin32>> previews_;
    std::string droppedFile_;
    bool operationRunning_ = false;
    bool closeRequested_ = false;
};

}  // namespace quelm::win32

// The main window: the menu bar and the toolbar with the open, repack and
// about commands above the directory table, the owner of the Open and Save
// dialogs while a file question is shown and of the entries' picture windows,
// and the state that the toolbar's actions share for the whole run. It keeps
// its frame, its columns, its last folders and its recent files between runs.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "actions/outcome.h"
#include "actions/window_rules.h"
#include "actions/workspace.h"
#include "shell/directory_table_model.h"
#include "shell/qt_user_interface.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QModelIndex;
class QStatusBar;
class QTableView;
class QToolButton;

namespace quelm::shell {

using window_rules::StandardToolbarActions;
using window_rules::ToolbarActions;

class MainWindow : public QWidget {
    Q_OBJECT

public:
    explicit MainWindow(const std::string& graphicsFolder, ToolbarActions actions = StandardToolbarActions());

    // The graphics-folder check; false when the program is to end. Reports a
    // missing folder itself and offers to create it.
    bool CheckGraphicsFolder();
    // Fits the Name column into the width the other columns leave.
    void ApplyColumnLayout();
    // Sizes and places the window on a screen of the given available area:
    // never smaller than at start unless the area is, its frame inside it.
    void FitOnScreen(const QRect& available);
    // Writes what the window keeps between runs.
    void KeepSettings();

    void OnOpen();
    void OnRepack();
    void OnAbout();
    void OnKeys();
    void OnQuit();
    // Runs the open button's action with the file as the archive chosen, or
    // the repack button's with it as the manifest chosen when its extension
    // is ".txt". Nothing happens while an operation runs.
    void OpenFile(const QString& path);
    // Opens a picture window for the entry in the table view's row, when the
    // directory is that of an archive on disk.
    void ShowEntry(const QModelIndex& index);
    // Replaces the current row's entry from a picture the user picks.
    void ReplaceCurrentEntry();
    // Exports the pictures of the selected rows' entries into a folder the
    // user picks.
    void ExportSelectedPictures();
    // Shows the rows whose names contain the text.
    void FilterRows(const QString& text);
    // A click on the column's header: sorts up, down, then the directory's order.
    void SortByColumn(int column);

    Workspace& State() { return workspace_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateMenus();
    void CreateToolBar();
    void CreateFilterBox();
    void CreateTableView();
    void FocusFilterBox();
    void ShowTableMenu(const QPoint& at);
    void CreateEscapeKey();
    void CreateStatusLine();
    void CreateEmptyTableHint();
    void RestoreSettings();
    void ShowRecentFiles();
    QAction* AddCommand(QMenu& menu, const window_rules::Command& command, void (MainWindow::*handler)());
    QToolButton* AddToolButton(const char* name, const window_rules::Command& command);
    void RunOperation(const ToolbarActions::Action& action);
    void SetOperationRunning(bool running);

    Workspace workspace_;
    DirectoryTableModel model_;
    ToolbarActions actions_;
    QtUserInterface ui_;
    std::array<QPixmap, 3> toolbarPictures_;
    QToolButton* openButton_ = nullptr;
    QToolButton* repackButton_ = nullptr;
    QTableView* tableView_ = nullptr;
    QLineEdit* filterBox_ = nullptr;
    QStatusBar* statusLine_ = nullptr;
    QLabel* emptyTableHint_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QAction* recentFilesEnd_ = nullptr;  // the separator below the recent files
    QAction* replaceAction_ = nullptr;
    QAction* exportPicturesAction_ = nullptr;
    QList<QAction*> recentFileActions_;
    window_rules::RecentFiles recentFiles_;
    bool operationRunning_ = false;
    bool closeRequested_ = false;
};

}  // namespace quelm::shell

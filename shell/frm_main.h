// The main window: the toolbar with the open, repack and about buttons above
// the directory table, the owner of the Open and Save dialogs while a file
// question is shown, and the state that the toolbar's actions share for the
// whole run.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "core/main_state.h"
#include "shell/directory_table_model.h"
#include "shell/qt_user_interface.h"

class QTableView;
class QToolButton;

namespace quelm::shell {

// The long operations behind the open and the repack buttons.
struct ToolbarActions {
    using Action = std::function<void(MainState&, UserInterface&)>;
    Action open;
    Action repack;
};
ToolbarActions StandardToolbarActions();

class TfrmMain : public QWidget {
    Q_OBJECT

public:
    explicit TfrmMain(const std::string& graphicsFolder, ToolbarActions actions = StandardToolbarActions());

    // The graphics-folder check; false when the program is to end. Reports a
    // missing folder itself.
    bool FormCreate();
    // Applies the grid's column widths and header texts.
    void FormResize();

    void ToolButton2Click();
    void ToolButton8Click();
    void ToolButton3Click();

    MainState& State() { return state_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateToolBar();
    void CreateStringGrid();
    QToolButton* AddToolButton(const char* name, const QPixmap& picture, const char* hint);
    void RunOperation(const ToolbarActions::Action& action);
    void SetOperationRunning(bool running);

    MainState state_;
    DirectoryTableModel model_;
    ToolbarActions actions_;
    QtUserInterface ui_;
    std::array<QPixmap, 3> ImageList1_;
    QToolButton* ToolButton2_ = nullptr;
    QToolButton* ToolButton8_ = nullptr;
    QTableView* StringGrid_ = nullptr;
    bool operationRunning_ = false;
    bool closeRequested_ = false;
};

}  // namespace quelm::shell

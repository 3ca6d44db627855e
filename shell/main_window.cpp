/*
 * Builds the main window that lists the open archive's directory. It holds a menu of commands with
 * program-wide keys, a toolbar, a filter box, the directory table with its empty hint and a status
 * line, and it restores the size, column widths and recent files from the kept settings. Each long
 * command goes through RunOperation, which refuses to nest, then shows the outcome in the status
 * line, as a failure summary and as notes, and records the answered open file among the recent
 * files. Dropped files and recent-file entries go through OpenFile, which answers the next open
 * question in advance and runs repack for a manifest path. Closing keeps the settings, and a close
 * during an operation ends the program after that operation.
 */
#include "shell/main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QShortcut>
#include <QStatusBar>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "actions/export_pictures.h"
#include "actions/failures.h"
#include "actions/graphics_folder.h"
#include "actions/replace_entry.h"
#include "actions/window_rules.h"
#include "shell/about_dialog.h"
#include "shell/centring.h"
#include "shell/name_cell_delegate.h"
#include "shell/pictures.h"
#include "shell/preview_window.h"
#include "shell/program_cursor.h"
#include "shell/progress_dialog.h"
#include "shell/tool_bar_panel.h"
#include "shell/window_font.h"
#include "shell/window_settings.h"

namespace quelm::shell {
namespace {

using window_rules::kRowHeight;
using window_rules::NameColumn;

// The client size at start, without the menu bar, whose height is added wherever this is used.
constexpr QSize kSizeAtStart(window_rules::kMainWidth, window_rules::kMainHeight);

// Converts to the rect type of window_rules, as left, top, width and height.
window_rules::Rect ToRect(const QRect& rect) {
    return {rect.left(), rect.top(), rect.width(), rect.height()};
}

// A dropped file's local path, or an empty text.
QString DroppedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().isEmpty()) return {};
    // Only the first of several dropped URLs is taken, and a URL that is not a local file gives an
    // empty path.
    return data->urls().constFirst().toLocalFile();
}

// The directory table in ruled cells: whole rows selected, several with
// Shift and Ctrl, nothing edited or moved, rows of one fixed height, no row
// numbers; a header click sorts. The Offset and Size columns may be widened;
// the Name column takes what they leave. Tab enters and leaves the table; the
// arrow keys move within it.
void ConfigureTableView(QTableView& view) {
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setShowGrid(true);
    view.setWordWrap(false);
    // Tab moves out of the table instead of stepping through its cells.
    view.setTabKeyNavigation(false);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QHeaderView* rows = view.verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(kRowHeight);
    rows->setDefaultSectionSize(kRowHeight);
    QHeaderView* header = view.horizontalHeader();
    header->setFixedHeight(kRowHeight);
    // Interactive lets the user drag column edges; ApplyColumnLayout then sets the Name column
    // again.
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionsMovable(false);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

}  // namespace

// The window is built top to bottom in the order the column layout shows it. RestoreSettings runs
// last because it sets the table's column widths and the whole window's size.
MainWindow::MainWindow(const std::string& graphicsFolder, ToolbarActions actions)
    : QWidget(nullptr, Qt::Window),
      model_(workspace_.directory),
      actions_(std::move(actions)),
      ui_(*this),
      toolbarPictures_(ToolbarPictures()) {
    workspace_.graphicsFolder = graphicsFolder;

    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QString::fromUtf8(window_rules::kMainTitle));
    setWindowIcon(ApplicationIcon());
    setFont(WindowFont());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    CreateMenus();
    CreateToolBar();
    CreateFilterBox();
    CreateTableView();
    CreateStatusLine();
    CreateEscapeKey();
    setAcceptDrops(true);
    RestoreSettings();
}

// The menus hold every command with its keys, which work in every window of
// the program, picture windows included.
void MainWindow::CreateMenus() {
    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("mainMenu"));
    // setMenuBar places the bar above the layout's items, outside the column's spacing.
    layout()->setMenuBar(menuBar);
    fileMenu_ = menuBar->addMenu(QString::fromUtf8(window_rules::kFileMenu));
    fileMenu_->setObjectName(QStringLiteral("fileMenu"));
    AddCommand(*fileMenu_, window_rules::kOpenButton, &MainWindow::OnOpen);
    AddCommand(*fileMenu_, window_rules::kRepackButton, &MainWindow::OnRepack);
    fileMenu_->addSeparator();
    // recentFilesEnd_ marks where the recent-file entries are inserted, between the two
    // separators.
    recentFilesEnd_ = fileMenu_->addSeparator();
    AddCommand(*fileMenu_, window_rules::kQuitCommand, &MainWindow::OnQuit);
    QMenu* entries = menuBar->addMenu(QString::fromUtf8(window_rules::kEntriesMenu));
    entries->setObjectName(QStringLiteral("entriesMenu"));
    AddCommand(*entries, window_rules::kFilterCommand, &MainWindow::FocusFilterBox);
    replaceAction_ = AddCommand(*entries, window_rules::kReplaceCommand, &MainWindow::ReplaceCurrentEntry);
    exportPicturesAction_ =
        AddCommand(*entries, window_rules::kExportPicturesCommand, &MainWindow::ExportSelectedPictures);
    QMenu* help = menuBar->addMenu(QString::fromUtf8(window_rules::kHelpMenu));
    help->setObjectName(QStringLiteral("helpMenu"));
    AddCommand(*help, window_rules::kKeysCommand, &MainWindow::OnKeys);
    AddCommand(*help, window_rules::kAboutButton, &MainWindow::OnAbout);
}

QAction* MainWindow::AddCommand(QMenu& menu, const window_rules::Command& command, void (MainWindow::*handler)()) {
    QAction* action = menu.addAction(QString::fromUtf8(command.menuText));
    action->setShortcut(QKeySequence(QString::fromLatin1(command.keys)));
    // ApplicationShortcut lets the keys work while another window of the program is active.
    action->setShortcutContext(Qt::ApplicationShortcut);
    // The member pointer is captured, so this one helper connects every command.
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return action;
}

void MainWindow::CreateToolBar() {
    auto* toolBar = new ToolBarPanel(this);
    toolBar->setObjectName(QStringLiteral("toolBar"));
    layout()->addWidget(toolBar);

    openButton_ = AddToolButton("openButton", window_rules::kOpenButton);
    connect(openButton_, &QToolButton::clicked, this, &MainWindow::OnOpen);
    toolBar->Append(openButton_);
    repackButton_ = AddToolButton("repackButton", window_rules::kRepackButton);
    connect(repackButton_, &QToolButton::clicked, this, &MainWindow::OnRepack);
    toolBar->Append(repackButton_);

    auto* separator = new QFrame(toolBar);
    separator->setObjectName(QStringLiteral("toolBarSeparator"));
    separator->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    separator->setFixedSize(8, 22);
    toolBar->Append(separator);

    QToolButton* aboutButton = AddToolButton("aboutButton", window_rules::kAboutButton);
    connect(aboutButton, &QToolButton::clicked, this, &MainWindow::OnAbout);
    toolBar->Append(aboutButton);
}

QToolButton* MainWindow::AddToolButton(const char* name, const window_rules::Command& command) {
    // command.picture indexes the toolbar pictures, and the hint adds the command's keys.
    const QPixmap& picture = toolbarPictures_[static_cast<std::size_t>(command.picture)];
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(picture);
    button->setIconSize(picture.size());
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setToolTip(QString::fromUtf8(window_rules::HintWithKeys(command)));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(23, 22);
    return button;
}

void MainWindow::CreateFilterBox() {
    filterBox_ = new QLineEdit(this);
    filterBox_->setObjectName(QStringLiteral("filterBox"));
    filterBox_->setPlaceholderText(QString::fromUtf8(window_rules::kFilterPlaceholder));
    filterBox_->setClearButtonEnabled(true);
    // Each keystroke filters at once and keeps the current sort order.
    connect(filterBox_, &QLineEdit::textChanged, this, &MainWindow::FilterRows);
    layout()->addWidget(filterBox_);
}

void MainWindow::FocusFilterBox() {
    // The old text is selected, so that typing replaces it.
    filterBox_->setFocus(Qt::ShortcutFocusReason);
    filterBox_->selectAll();
}

void MainWindow::CreateTableView() {
    tableView_ = new QTableView(this);
    tableView_->setObjectName(QStringLiteral("directoryTable"));
    ConfigureTableView(*tableView_);
    tableView_->setModel(&model_);
    tableView_->setItemDelegate(new NameCellDelegate(tableView_));
    // Start widths only; RestoreSettings may then widen Offset and Size.
    for (int column = 0; column < window_rules::kColumnCount; ++column)
        tableView_->setColumnWidth(column, window_rules::kColumnWidths[static_cast<std::size_t>(column)]);
    CreateEmptyTableHint();
    // Every new listing or layout starts at its first row.
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] {
        tableView_->horizontalHeader()->setVisible(model_.HasHeader());
        tableView_->scrollToTop();
        // The hint follows the directory's entries, not the shown rows, so a filter that matches
        // nothing leaves it hidden.
        emptyTableHint_->setVisible(workspace_.directory.Entries().empty());
    });
    // The new rows are painted at once: the work that follows in the same
    // operation, such as the archive check before an unpack, must not hold
    // back the table.
    connect(&model_, &DirectoryTableModel::DirectoryReplaced, this,
            [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    // activated comes from a double click or from Enter, as the style decides, and opens a preview
    // of the entry.
    connect(tableView_, &QAbstractItemView::activated, this, &MainWindow::ShowEntry);
    // sectionClicked passes the column, which SortByColumn turns into the next order.
    connect(tableView_->horizontalHeader(), &QHeaderView::sectionClicked, this, &MainWindow::SortByColumn);
    tableView_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tableView_, &QWidget::customContextMenuRequested, this, &MainWindow::ShowTableMenu);
    // A widened Offset or Size column narrows the Name column; the Name
    // column's own edge goes back to where the others leave it.
    connect(tableView_->horizontalHeader(), &QHeaderView::sectionResized, this, &MainWindow::ApplyColumnLayout);
    // The viewport narrows when the vertical scroll bar appears.
    tableView_->viewport()->installEventFilter(this);
    layout()->addWidget(tableView_);
}

// What the last operation did, or the directory shown, at the bottom.
void MainWindow::CreateStatusLine() {
    statusLine_ = new QStatusBar(this);
    statusLine_->setObjectName(QStringLiteral("statusLine"));
    // No size grip: the window's minimum size is set by FitOnScreen.
    statusLine_->setSizeGripEnabled(false);
    layout()->addWidget(statusLine_);
}

// Esc stops a running operation also while its progress window has not the
// focus; otherwise it empties the filter box, so that every row shows.
void MainWindow::CreateEscapeKey() {
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, [this] {
        // ProgressDialog::Shown gives the progress window on screen, or null when none is shown.
        if (ProgressDialog* progress = ProgressDialog::Shown())
            progress->OnCancel();
        else
            filterBox_->clear();
    });
}

void MainWindow::ShowTableMenu(const QPoint& at) {
    QMenu menu(this);
    menu.addAction(replaceAction_);
    menu.addAction(exportPicturesAction_);
    // The request gives a point relative to the viewport, so it is mapped to the screen; the
    // shared actions run the same handlers as the menu.
    menu.exec(tableView_->viewport()->mapToGlobal(at));
}

// Over the table's rows, below the first, so that the empty row stays.
void MainWindow::CreateEmptyTableHint() {
    // A child of the viewport; ApplyColumnLayout places it below the header row.
    emptyTableHint_ = new QLabel(QString::fromUtf8(window_rules::kEmptyTableHint), tableView_->viewport());
    emptyTableHint_->setObjectName(QStringLiteral("emptyTableHint"));
    emptyTableHint_->setAlignment(Qt::AlignCenter);
    emptyTableHint_->setWordWrap(true);
    emptyTableHint_->setEnabled(false);  // drawn greyed, as a hint is
    // Clicks pass through the hint to the table beneath it.
    emptyTableHint_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MainWindow::RestoreSettings() {
    const KeptWindow kept = ReadKeptWindow();
    // RestoreKeptFiles builds the recent-file list from the kept files and the workspace.
    recentFiles_ = window_rules::RestoreKeptFiles(kept.files, workspace_);
    ShowRecentFiles();
    // Only kept widths of Offset and Size are used, and widths of zero or less are skipped; the
    // Name column's width follows from the others.
    for (int column = 0; column < kept.columnWidths.size() && column < window_rules::kColumnCount; ++column)
        if (column != NameColumn && kept.columnWidths[column] > 0)
            tableView_->setColumnWidth(column, kept.columnWidths[column]);
    // The start size plus the menu bar's height, used when no geometry was kept.
    resize(kSizeAtStart.width(), kSizeAtStart.height() + layout()->menuBar()->sizeHint().height());
    if (kept.normal) setGeometry(*kept.normal);
    // Fitted after the kept geometry is set, so that a kept place outside the available area is
    // adjusted as KeepOnScreen decides.
    FitOnScreen(screen()->availableGeometry());
    // Centred only when no geometry was kept.
    if (!kept.normal) CentreOnScreen(*this);
    // Maximised last, so that the normal geometry set above is the one that is restored.
    if (kept.maximised) setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::FitOnScreen(const QRect& available) {
    // The frame's extra size, so that the minimum and the on-screen check apply to the framed
    // window while resize and setMinimumSize take the client size.
    const QSize frameExtra = frameGeometry().size() - size();
    const QSize atStart(kSizeAtStart.width(), kSizeAtStart.height() + layout()->menuBar()->sizeHint().height());
    // MinimumSize weighs the framed start size against the available area.
    const window_rules::Size least = window_rules::MinimumSize(
        {atStart.width() + frameExtra.width(), atStart.height() + frameExtra.height()},
        {available.width(), available.height()});
    setMinimumSize(least.width - frameExtra.width(), least.height - frameExtra.height());
    const window_rules::Rect was = ToRect(frameGeometry());
    const window_rules::Rect frame = window_rules::KeepOnScreen(was, ToRect(available));
    // Nothing moves when the frame already fits.
    if (frame == was) return;
    // The frame extra is taken off again, because resize takes the client size.
    resize(frame.width - frameExtra.width(), frame.height - frameExtra.height());
    move(frame.left, frame.top);
}

void MainWindow::KeepSettings() {
    KeptWindow kept;
    // While the window is maximised its normal geometry is kept, so the restored window returns to
    // that size.
    kept.normal = isMaximized() ? normalGeometry() : geometry();
    kept.maximised = isMaximized();
    for (int column = 0; column < window_rules::kColumnCount; ++column)
        kept.columnWidths.append(tableView_->columnWidth(column));
    kept.files = window_rules::TakeKeptFiles(workspace_, recentFiles_);
    WriteKeptWindow(kept);
}

void MainWindow::ShowRecentFiles() {
    // The old recent-file actions are deleted, which removes them from the menu, before the new
    // ones are built.
    qDeleteAll(recentFileActions_);
    recentFileActions_.clear();
    const std::vector<std::string>& paths = recentFiles_.Paths();
    for (std::size_t at = 0; at < paths.size(); ++at) {
        auto* action = new QAction(QString::fromLocal8Bit(window_rules::RecentFiles::MenuText(at, paths[at])),
                                   fileMenu_);
        const QString path = QFile::decodeName(QByteArray::fromStdString(paths[at]));
        connect(action, &QAction::triggered, this, [this, path] { OpenFile(path); });
        // Inserted before the end separator, so the entries stay in list order above it.
        fileMenu_->insertAction(recentFilesEnd_, action);
        recentFileActions_.append(action);
    }
    // An empty list shows one disabled placeholder, kept among the recent actions so that the next
    // rebuild deletes it.
    if (paths.empty()) {
        auto* none = new QAction(QString::fromUtf8(window_rules::kNoRecentFiles), fileMenu_);
        none->setEnabled(false);
        fileMenu_->insertAction(recentFilesEnd_, none);
        recentFileActions_.append(none);
    }
}

bool MainWindow::CheckGraphicsFolder() {
    // A failure of the check itself is reported and the program goes on.
    bool found = true;
    RunHandler(ui_, [&] {
        // The callback asks the user whether to create the folder or to quit.
        found = quelm::CheckGraphicsFolder(ui_, workspace_.graphicsFolder, [this](const std::string& question) {
            return ui_.Confirm(question, window_rules::kCreateFolder, window_rules::kQuit);
        });
    });
    return found;
}

void MainWindow::ApplyColumnLayout() {
    // The Name column's width is computed from the viewport width and the widths of columns 1 and
    // 2.
    tableView_->setColumnWidth(NameColumn, window_rules::NameColumnWidth(tableView_->viewport()->width(),
                                                                         tableView_->columnWidth(1),
                                                                         tableView_->columnWidth(2)));
    // The hint covers the viewport below its first row, which is kRowHeight pixels high.
    const QRect rows = tableView_->viewport()->rect().adjusted(0, kRowHeight, 0, 0);
    emptyTableHint_->setGeometry(rows);
}

void MainWindow::OnOpen() {
    RunOperation(actions_.open);
}

void MainWindow::OnRepack() {
    RunOperation(actions_.repack);
}

void MainWindow::OnAbout() {
    RunHandler(ui_, [this] {
        auto* about = new AboutDialog(ui_);  // owned by the application; deletes itself on close
        const ModalCursorPause pause;
        about->exec();
    });
}

void MainWindow::OnQuit() {
    // close() runs closeEvent, which keeps the settings.
    close();
}

void MainWindow::OnKeys() {
    RunHandler(ui_, [this] { ui_.ShowMessage(window_rules::kKeysText); });
}

void MainWindow::OpenFile(const QString& path) {
    // Refused during an operation before the next open question is answered in advance, just as
    // RunOperation would also refuse it.
    if (operationRunning_) return;
    const bool manifest = window_rules::IsManifestPath(QFile::encodeName(path).toStdString());
    // Whole, as the dialog answers: the messages name files by these paths.
    ui_.AnswerNextOpenQuestion(QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString());
    // A manifest path runs the repack action, and any other path runs the open action.
    RunOperation(manifest ? actions_.repack : actions_.open);
    // Cleared afterwards, so that a later Open click asks the user again.
    ui_.AnswerNextOpenQuestion(std::nullopt);
}

void MainWindow::ShowEntry(const QModelIndex& index) {
    const std::string& archivePath = workspace_.directory.ArchivePath();
    const DirectoryEntry* entry = model_.EntryAt(index);
    // No preview opens without an open archive or without an entry at the index.
    if (entry == nullptr || archivePath.empty()) return;
    // The archive path and the entry are copied into the lambda, so an export from the preview
    // uses them even after the directory has changed.
    const auto exportPicture = [this, archivePath, shown = *entry] {
        RunOperation([&](Workspace& workspace, UserInterface& ui) {
            return actions::ExportChosenPicture(workspace, ui, archivePath, shown);
        });
    };
    (new PreviewWindow(archivePath, *entry, *this, exportPicture))->show();  // deletes itself on close
}

void MainWindow::ReplaceCurrentEntry() {
    const DirectoryEntry* entry = model_.EntryAt(tableView_->currentIndex());
    if (entry == nullptr || workspace_.directory.ArchivePath().empty()) return;
    // A copy: the replacement gives the directory new entries.
    const DirectoryEntry replaced = *entry;
    // The lambda takes the copy by reference, which lives until RunOperation returns.
    RunOperation([&](Workspace& workspace, UserInterface& ui) {
        return actions::ReplaceFromChosenPicture(workspace, ui, replaced);
    });
}

void MainWindow::ExportSelectedPictures() {
    if (workspace_.directory.ArchivePath().empty()) return;
    QModelIndexList rows = tableView_->selectionModel()->selectedRows();
    // Selection order follows how the rows were picked, so sorting by row exports them in table
    // order.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<DirectoryEntry> chosen;
    for (const QModelIndex& row : rows) {
        // Rows without an entry are skipped.
        if (const DirectoryEntry* entry = model_.EntryAt(row)) chosen.push_back(*entry);
    }
    if (chosen.empty()) return;
    RunOperation([&](Workspace& workspace, UserInterface& ui) {
        return actions::ExportChosenPictures(workspace, ui, chosen);
    });
}

void MainWindow::FilterRows(const QString& text) {
    // The filter goes through the local 8-bit encoding, as the shown names do.
    model_.ShowOnly(text.toLocal8Bit().toStdString(), model_.Order());
}

void MainWindow::SortByColumn(int column) {
    // AfterHeaderClick gives the order after a click on this column, and the current filter stays.
    const window_rules::RowOrder order = model_.Order().AfterHeaderClick(column);
    model_.ShowOnly(model_.Filter(), order);
    QHeaderView* header = tableView_->horizontalHeader();
    // No arrow shows while the order is the directory's own.
    header->setSortIndicatorShown(order.key != window_rules::SortKey::Directory);
    header->setSortIndicator(column, order.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void MainWindow::RunOperation(const ToolbarActions::Action& action) {
    // An operation lets window messages run: a click must not nest a second one.
    if (operationRunning_) return;
    SetOperationRunning(true);
    // The outcome feeds the status line, the failure summary and the notes below.
    const actions::Outcome outcome = RunAction(ui_, [&] { return action(workspace_, ui_); });
    SetOperationRunning(false);
    // The status text comes from the outcome and the directory now shown.
    statusLine_->showMessage(QString::fromLocal8Bit(window_rules::StatusText(outcome, workspace_.directory)));
    window_rules::ShowFailureSummary(ui_, outcome);
    // The file that the open question was answered with, if it was.
    if (!workspace_.openDialog.fileName.empty()) {
        recentFiles_.Add(workspace_.openDialog.fileName);
        ShowRecentFiles();
    }
    // Notes come after the recent-file update and last before a pending quit.
    window_rules::ShowNotes(ui_, outcome.notes);
    // Qt ends the program when its last window goes; quitting here makes sure.
    if (closeRequested_) QCoreApplication::quit();
}

void MainWindow::SetOperationRunning(bool running) {
    operationRunning_ = running;
    openButton_->setEnabled(!running);
    // Only the two toolbar buttons are disabled; the other commands rely on the check in
    // RunOperation.
    repackButton_->setEnabled(!running);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Each resize fits the Name column and the hint again.
    ApplyColumnLayout();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Kept first, also during an operation, while the geometry is still the window's.
    KeepSettings();
    if (operationRunning_) {
        // The window goes, the operation runs on to its end and the program
        // ends after it.
        closeRequested_ = true;
        ui_.CloseRequested();
    }
    event->accept();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The base result is returned, so viewport resizes still reach the view.
    if (watched == tableView_->viewport() && event->type() == QEvent::Resize) ApplyColumnLayout();
    return QWidget::eventFilter(watched, event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags that carry a local file path are accepted; other drags are refused.
    if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QString path = DroppedFile(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    // Once the drop is over, so that the program the file came from need not
    // wait for the questions that follow.
    QTimer::singleShot(0, this, [this, path] { OpenFile(path); });
}

}  // namespace quelm::shell

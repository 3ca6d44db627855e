#include "shell/main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QShortcut>
#include <QStatusBar>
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
#include "shell/pictures.h"
#include "shell/preview_window.h"
#include "shell/program_cursor.h"
#include "shell/progress_dialog.h"
#include "shell/tool_bar_panel.h"
#include "shell/window_font.h"

namespace quelm::shell {
namespace {

using window_rules::kRowHeight;

// A dropped file's local path, or an empty text.
QString DroppedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().isEmpty()) return {};
    return data->urls().constFirst().toLocalFile();
}

// The directory table in ruled cells: whole rows selected, several with
// Shift and Ctrl, nothing edited, resized or moved, rows of one fixed height,
// no row numbers; a header click sorts. Tab enters and leaves it; the arrow
// keys move within it.
void ConfigureTableView(QTableView& view) {
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setShowGrid(true);
    view.setWordWrap(false);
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
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsMovable(false);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

}  // namespace

MainWindow::MainWindow(const std::string& graphicsFolder, ToolbarActions actions)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      model_(workspace_.directory),
      actions_(std::move(actions)),
      ui_(*this),
      toolbarPictures_(ToolbarPictures()) {
    workspace_.graphicsFolder = graphicsFolder;
    workspace_.openDialog.initialFolder = OpenDialogInitialFolder(graphicsFolder);

    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QString::fromUtf8(window_rules::kMainTitle));
    setWindowIcon(ApplicationIcon());
    setFont(WindowFont());
    setFixedSize(window_rules::kMainWidth, window_rules::kMainHeight);
    CentreOnScreen(*this);

    // A main menu without items, which takes no room: kept because the
    // window has always owned one, and tests look for it by name.
    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("mainMenu"));
    menu->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    CreateToolBar();
    CreateFilterBox();
    CreateTableView();
    CreateStatusLine();
    CreateShortcuts();
    setAcceptDrops(true);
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

QToolButton* MainWindow::AddToolButton(const char* name, const window_rules::ToolbarButton& kind) {
    const QPixmap& picture = toolbarPictures_[static_cast<std::size_t>(kind.picture)];
    const char* hint = kind.hint;
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(picture);
    button->setIconSize(picture.size());
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setToolTip(QString::fromLatin1(hint));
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
    connect(filterBox_, &QLineEdit::textChanged, this, &MainWindow::FilterRows);
    layout()->addWidget(filterBox_);
}

void MainWindow::CreateTableView() {
    tableView_ = new QTableView(this);
    tableView_->setObjectName(QStringLiteral("directoryTable"));
    ConfigureTableView(*tableView_);
    tableView_->setModel(&model_);
    // Every new listing or layout starts at its first row.
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] {
        tableView_->horizontalHeader()->setVisible(model_.HasHeader());
        tableView_->scrollToTop();
    });
    connect(tableView_, &QAbstractItemView::activated, this, &MainWindow::ShowEntry);
    connect(tableView_->horizontalHeader(), &QHeaderView::sectionClicked, this, &MainWindow::SortByColumn);
    tableView_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tableView_, &QWidget::customContextMenuRequested, this, &MainWindow::ShowTableMenu);
    // The viewport narrows when the vertical scroll bar appears.
    tableView_->viewport()->installEventFilter(this);
    layout()->addWidget(tableView_);
}

// What the last operation did, or the directory shown, at the bottom.
void MainWindow::CreateStatusLine() {
    statusLine_ = new QStatusBar(this);
    statusLine_->setObjectName(QStringLiteral("statusLine"));
    statusLine_->setSizeGripEnabled(false);
    layout()->addWidget(statusLine_);
}

void MainWindow::FitLastColumn() {
    tableView_->setColumnWidth(window_rules::kColumnCount - 1,
                               window_rules::LastColumnWidth(tableView_->viewport()->width()));
}

void MainWindow::CreateShortcuts() {
    const auto add = [this](QKeySequence keys, auto handler) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, handler);
    };
    add(QKeySequence(Qt::CTRL | Qt::Key_O), &MainWindow::OnOpen);
    add(QKeySequence(Qt::CTRL | Qt::Key_R), &MainWindow::OnRepack);
    add(QKeySequence(Qt::Key_F1), &MainWindow::OnAbout);
    add(QKeySequence(Qt::CTRL | Qt::Key_Q), &QWidget::close);
    add(QKeySequence(Qt::CTRL | Qt::Key_E), &MainWindow::ReplaceCurrentEntry);
    add(QKeySequence(Qt::CTRL | Qt::Key_F), [this] {
        filterBox_->setFocus(Qt::ShortcutFocusReason);
        filterBox_->selectAll();
    });
    // Esc stops a running operation also while its progress window has not
    // the focus; otherwise it empties the filter box, so that every row shows.
    add(QKeySequence(Qt::Key_Escape), [this] {
        if (ProgressDialog* progress = ProgressDialog::Shown())
            progress->OnCancel();
        else
            filterBox_->clear();
    });
}

void MainWindow::ShowTableMenu(const QPoint& at) {
    QMenu menu(this);
    const bool listed = !workspace_.directory.ArchivePath().empty();
    QAction* replace = menu.addAction(QString::fromUtf8(window_rules::kReplaceFromPicture), this,
                                      &MainWindow::ReplaceCurrentEntry);
    replace->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    replace->setEnabled(listed);
    menu.addAction(QString::fromUtf8(window_rules::kExportPictures), this, &MainWindow::ExportSelectedPictures)
        ->setEnabled(listed);
    menu.exec(tableView_->viewport()->mapToGlobal(at));
}

bool MainWindow::CheckGraphicsFolder() {
    // A failure of the check itself is reported and the program goes on.
    bool found = true;
    RunHandler(ui_, [&] {
        found = quelm::CheckGraphicsFolder(ui_, workspace_.graphicsFolder, [this](const std::string& question) {
            return ui_.Confirm(question, window_rules::kCreateFolder, window_rules::kQuit);
        });
    });
    return found;
}

void MainWindow::ApplyColumnLayout() {
    RunHandler(ui_, [this] {
        for (std::size_t column = 0; column < window_rules::kColumnWidths.size(); ++column)
            tableView_->setColumnWidth(static_cast<int>(column), window_rules::kColumnWidths[column]);
        FitLastColumn();
    });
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

void MainWindow::OpenFile(const QString& path) {
    if (operationRunning_) return;
    const bool manifest = window_rules::IsManifestPath(QFile::encodeName(path).toStdString());
    // Whole, as the dialog answers: the messages name files by these paths.
    ui_.AnswerNextOpenQuestion(QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString());
    RunOperation(manifest ? actions_.repack : actions_.open);
    ui_.AnswerNextOpenQuestion(std::nullopt);
}

void MainWindow::ShowEntry(const QModelIndex& index) {
    const std::string& archivePath = workspace_.directory.ArchivePath();
    const DirectoryEntry* entry = model_.EntryAt(index);
    if (entry == nullptr || archivePath.empty()) return;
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
    RunOperation([&](Workspace& workspace, UserInterface& ui) {
        return actions::ReplaceFromChosenPicture(workspace, ui, replaced);
    });
}

void MainWindow::ExportSelectedPictures() {
    if (workspace_.directory.ArchivePath().empty()) return;
    QModelIndexList rows = tableView_->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<DirectoryEntry> chosen;
    for (const QModelIndex& row : rows) {
        if (const DirectoryEntry* entry = model_.EntryAt(row)) chosen.push_back(*entry);
    }
    if (chosen.empty()) return;
    RunOperation([&](Workspace& workspace, UserInterface& ui) {
        return actions::ExportChosenPictures(workspace, ui, chosen);
    });
}

void MainWindow::FilterRows(const QString& text) {
    model_.ShowOnly(text.toLocal8Bit().toStdString(), model_.Order());
}

void MainWindow::SortByColumn(int column) {
    const window_rules::RowOrder order = model_.Order().AfterHeaderClick(column);
    model_.ShowOnly(model_.Filter(), order);
    QHeaderView* header = tableView_->horizontalHeader();
    header->setSortIndicatorShown(order.key != window_rules::SortKey::Directory);
    header->setSortIndicator(column, order.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void MainWindow::RunOperation(const ToolbarActions::Action& action) {
    // An operation lets window messages run: a click must not nest a second one.
    if (operationRunning_) return;
    SetOperationRunning(true);
    const actions::Outcome outcome = RunAction(ui_, [&] { return action(workspace_, ui_); });
    SetOperationRunning(false);
    statusLine_->showMessage(QString::fromLocal8Bit(window_rules::StatusText(outcome, workspace_.directory)));
    window_rules::ShowFailureSummary(ui_, outcome);
    window_rules::ShowNotes(ui_, outcome.notes);
    // Qt ends the program when its last window goes; quitting here makes sure.
    if (closeRequested_) QCoreApplication::quit();
}

void MainWindow::SetOperationRunning(bool running) {
    operationRunning_ = running;
    openButton_->setEnabled(!running);
    repackButton_->setEnabled(!running);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ApplyColumnLayout();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (operationRunning_) {
        // The window goes, the operation runs on to its end and the program
        // ends after it.
        closeRequested_ = true;
        ui_.CloseRequested();
    }
    event->accept();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tableView_->viewport() && event->type() == QEvent::Resize) FitLastColumn();
    return QWidget::eventFilter(watched, event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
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

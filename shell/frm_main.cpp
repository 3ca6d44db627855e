/*
 * Builds a main window with a hidden empty menu bar, a toolbar of three picture buttons and a
 * single-selection grid over the directory model, at a fixed size centred on the screen. The open
 * and repack buttons run the actions given to the constructor through RunOperation. RunOperation
 * marks an operation as running so that no second one nests, refreshes the model afterwards and
 * quits if the window was closed meanwhile. FormResize writes the fixed column widths and the
 * header texts into row 0 of the table.
 */
#include "shell/frm_main.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QMenuBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/errors.h"
#include "core/startup.h"
#include "images/repack.h"
#include "images/unpack.h"
#include "shell/about.h"
#include "shell/centring.h"
#include "shell/form_font.h"
#include "shell/pictures.h"
#include "shell/program_cursor.h"
#include "shell/tool_bar_panel.h"

namespace quelm::shell {
namespace {

// Also used as the header height, so the header and the rows line up.
constexpr int kRowHeight = 20;
// Column widths in pixels, in the same column order as the titles below.
constexpr std::array<int, DirectoryTable::kColumnCount> kColumnWidths = {190, 80, 80};
constexpr std::array<const char*, DirectoryTable::kColumnCount> kColumnTitles = {"Name", "Offset", "Size"};

// A grid of text cells: one cell selected at a time, nothing edited, resized
// or moved, rows of one fixed height, no row numbers.
void ConfigureGrid(QTableView& grid) {
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    grid.setSelectionBehavior(QAbstractItemView::SelectItems);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setShowGrid(true);
    grid.setWordWrap(false);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QHeaderView* rows = grid.verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(kRowHeight);
    rows->setDefaultSectionSize(kRowHeight);
    QHeaderView* header = grid.horizontalHeader();
    header->setFixedHeight(kRowHeight);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsMovable(false);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

}  // namespace

ToolbarActions StandardToolbarActions() {
    // The open and repack actions, in the order that ToolbarActions declares them.
    return {images::ToolButton2Click, images::ToolButton8Click};
}

// The flags list no maximise button, and the fixed size set below also stops resizing.
TfrmMain::TfrmMain(const std::string& graphicsFolder, ToolbarActions actions)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      model_(state_.table),
      actions_(std::move(actions)),
      ui_(*this),
      ImageList1_(ToolbarPictures()) {
    state_.graphicsFolder = graphicsFolder;
    // The open dialog starts in a folder derived from the graphics folder.
    state_.Open.initialFolder = OpenDialogInitialFolder(graphicsFolder);

    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Quelm"));
    setWindowIcon(ApplicationIcon());
    setFont(FormFont());
    setFixedSize(356, 451);
    // The size is fixed before centring, because CentreOnScreen centres the window's current size.
    CentreOnScreen(*this);

    // A main menu without items, which takes no room.
    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("Menu"));
    menu->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    CreateToolBar();
    CreateStringGrid();
}

void TfrmMain::CreateToolBar() {
    auto* toolBar = new ToolBarPanel(this);
    toolBar->setObjectName(QStringLiteral("ToolBar"));
    // layout() is the column built in the constructor, so this must run after it.
    layout()->addWidget(toolBar);

    // ImageList1_ holds the three toolbar pictures, taken by index: open, convert and about.
    ToolButton2_ = AddToolButton("ToolButton2", ImageList1_[0], "Open Tanks.azp");
    connect(ToolButton2_, &QToolButton::clicked, this, &TfrmMain::ToolButton2Click);
    toolBar->Append(ToolButton2_);
    ToolButton8_ = AddToolButton("ToolButton8", ImageList1_[1], "Convert Tga's to CC4 azp");
    connect(ToolButton8_, &QToolButton::clicked, this, &TfrmMain::ToolButton8Click);
    toolBar->Append(ToolButton8_);

    auto* separator = new QFrame(toolBar);
    separator->setObjectName(QStringLiteral("ToolButton6"));
    separator->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    separator->setFixedSize(8, 22);
    toolBar->Append(separator);

    // The about button is held only by the toolbar and is not disabled during an operation.
    QToolButton* about = AddToolButton("ToolButton3", ImageList1_[2], "About");
    connect(about, &QToolButton::clicked, this, &TfrmMain::ToolButton3Click);
    toolBar->Append(about);
}

QToolButton* TfrmMain::AddToolButton(const char* name, const QPixmap& picture, const char* hint) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(picture);
    button->setIconSize(picture.size());
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setToolTip(QString::fromLatin1(hint));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    // Every button is 23 by 22 pixels, and the separator matches that height.
    button->setFixedSize(23, 22);
    return button;
}

void TfrmMain::CreateStringGrid() {
    StringGrid_ = new QTableView(this);
    StringGrid_->setObjectName(QStringLiteral("StringGrid"));
    ConfigureGrid(*StringGrid_);
    StringGrid_->setModel(&model_);
    connect(&model_, &QAbstractItemModel::modelReset, this,
            [this] { StringGrid_->horizontalHeader()->setVisible(model_.HasFixedRow()); });
    layout()->addWidget(StringGrid_);
}

bool TfrmMain::FormCreate() {
    // A failure of the check itself is reported and the program goes on.
    bool found = true;
    RunHandler(ui_, [&] {
        // The folder is passed as a one-item list, together with the folders mode.
        found = InitialiseFiles(ui_, {state_.graphicsFolder}, static_cast<unsigned char>(InitialiseMode::Folders));
    });
    return found;
}

void TfrmMain::FormResize() {
    RunHandler(ui_, [this] {
        for (int column = 0; column < DirectoryTable::kColumnCount; ++column) {
            const auto at = static_cast<std::size_t>(column);
            StringGrid_->setColumnWidth(column, kColumnWidths[at]);
            // The titles are written into row 0 of the table, and the model is then refreshed so
            // that the grid reads them.
            state_.table.SetCell(column, 0, kColumnTitles[at]);
        }
        model_.Refresh();
    });
}

void TfrmMain::ToolButton2Click() {
    RunOperation(actions_.open);
}

void TfrmMain::ToolButton8Click() {
    RunOperation(actions_.repack);
}

void TfrmMain::ToolButton3Click() {
    RunHandler(ui_, [this] {
        auto* about = new TfrmAbout(ui_);  // owned by the application; deletes itself on close
        // Held for as long as the modal about window runs.
        const ModalCursorPause pause;
        about->exec();
    });
}

void TfrmMain::RunOperation(const ToolbarActions::Action& action) {
    // An operation lets window messages run: a click must not nest a second one.
    if (operationRunning_) return;
    SetOperationRunning(true);
    // The action gets the shared state and the user interface; the flag is cleared once RunHandler
    // returns.
    RunHandler(ui_, [&] { action(state_, ui_); });
    SetOperationRunning(false);
    // Refreshed after each operation, since the action may have changed the table.
    model_.Refresh();
    // Qt ends the program when its last window goes; quitting here makes sure.
    if (closeRequested_) QCoreApplication::quit();
}

void TfrmMain::SetOperationRunning(bool running) {
    operationRunning_ = running;
    // Only open and repack are disabled; the about button stays usable.
    ToolButton2_->setEnabled(!running);
    ToolButton8_->setEnabled(!running);
}

void TfrmMain::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Each resize event reapplies the widths and the header texts.
    FormResize();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    if (operationRunning_) {
        // The window goes, the operation runs on to its end and the program
        // ends after it.
        closeRequested_ = true;
        // Tells the user interface, so that the running operation can learn of the close.
        ui_.CloseRequested();
    }
    // Accepted even while an operation runs, so the window goes at once.
    event->accept();
}

}  // namespace quelm::shell

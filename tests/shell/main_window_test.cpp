// The main window: its settings, the directory table view and how the
// toolbar's operations run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QTextDocument>
#include <QToolTip>
#include <QMessageBox>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <stdexcept>

#include "quelm_version.h"
#include "actions/failures.h"
#include "shell/main_window.h"
#include "shell/name_cell_delegate.h"
#include "shell/pictures.h"
#include "shell/program_cursor.h"
#include "shell_test_support.h"

namespace quelm::testing {
namespace {

using shell::MainWindow;
using shell::ToolbarActions;

// Each test gets a fresh temporary folder as its graphics folder and at most one window at a time.
// TearDown runs after every test, also one ended early by an ASSERT, and clears the program cursor
// so a cursor set during one test does not carry into the next.
class MainWindowTest : public ::testing::Test {
protected:
    void TearDown() override { ClearProgramCursor(); }

    // A shown main window whose open and repack buttons run the given actions.
    MainWindow& Show(ToolbarActions actions = {}) {
        // The new window is built before the assignment destroys the previous one, so for a moment
        // both exist. A test that closed its first window lets the second one read the settings
        // the first one saved on closing.
        window_ = std::make_unique<MainWindow>(graphics_, std::move(actions));
        // The window is shown because geometry, menu visibility, tooltips and key clicks are only
        // meaningful on a visible widget.
        window_->show();
        return *window_;
    }

    template <typename Child>
    Child* Find(const char* name) {
        // The search goes through every descendant by object name. A missing child marks the test
        // failed with its name, but the caller still gets nullptr back.
        auto* child = window_->findChild<Child*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    // The table that lists the archive's directory; the tests below read its model and header.
    QTableView* Grid() { return Find<QTableView>("directoryTable"); }
    QToolButton* Button(const char* name) { return Find<QToolButton>(name); }
    // The directory in the window's workspace. Replacing its entries is how a test feeds rows to
    // the grid without running any action.
    Directory& Listed() { return window_->State().directory; }
    // Entries of no interest but their number.
    static DirectoryEntries Entries(std::size_t count) { return {count, {"tank", 4, 8}}; }

    // The folder must be declared before graphics_, since members initialise in declaration order
    // and graphics_ reads folder_.path().
    QTemporaryDir folder_;
    // encodeName gives the path in the local 8-bit encoding used by the workspace's std::string
    // paths. The trailing slash is part of the string a later test expects the window to keep as
    // its graphics folder.
    std::string graphics_ = QFile::encodeName(folder_.path()).toStdString() + "/";
    // Declared last, so the window is destroyed before the folder it points into is removed.
    std::unique_ptr<MainWindow> window_;
};

// The menu bar's height depends on the platform style, so it is measured and added rather than
// fixed. With a 20-pixel menu bar the window is 356 by 471. The minimum size equals the start
// size, so the window can grow but never shrink.
TEST_F(MainWindowTest, OpensAtItsFormerSizeBelowItsMenusAndMayGrowButNotShrink) {
    MainWindow& window = Show();
    auto* menu = Find<QMenuBar>("mainMenu");
    ASSERT_TRUE(menu->isVisible());
    const int menuHeight = menu->height();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quelm"));
    EXPECT_EQ(window.size(), QSize(356, 451 + menuHeight));
    EXPECT_TRUE(IsCentredOnScreen(window));
    EXPECT_EQ(window.minimumSize(), window.size());
    EXPECT_GT(window.maximumWidth(), 10'000);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(window.font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(window.font().pointSize(), 8);
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_EQ(shell::ApplicationIcon().size(), QSize(32, 32));

    // The menus are flattened into one list: each title, then its entries other than separators,
    // each followed by a space and its shortcut. An entry without a shortcut ends in a bare space,
    // as in "No recent files ".
    QStringList entries;
    for (const QAction* title : menu->actions()) {
        entries.append(title->text());
        for (const QAction* entry : title->menu()->actions())
            if (!entry->isSeparator()) entries.append(entry->text() + " " + entry->shortcut().toString());
    }
    EXPECT_EQ(entries, QStringList({"&File", "&Open... Ctrl+O", "&Convert... Ctrl+R", "No recent files ",
                                    "&Quit Ctrl+Q", "&Entries", "&Filter names Ctrl+F",
                                    "&Replace from picture... Ctrl+E", "&Export pictures... ", "&Help", "&Keys ",
                                    "&About F1"}));
    // The toolbar sits right under the menu, 28 pixels high and full width. The status line's last
    // row is menuHeight + 450, the last of 451 client rows. The filter box starts under the
    // toolbar, and the grid fills exactly the rows between them. With the filter's bottom at 60
    // and the status top at 430, the grid starts at 61 and is 369 high.
    EXPECT_EQ(Find<QWidget>("toolBar")->geometry(), QRect(0, menuHeight, 356, 28));
    const QRect status = Find<QWidget>("statusLine")->geometry();
    EXPECT_EQ(status.bottom(), menuHeight + 450);
    EXPECT_EQ(status.width(), 356);
    const QRect filter = Find<QWidget>("filterBox")->geometry();
    EXPECT_EQ(filter.top(), menuHeight + 28);
    EXPECT_EQ(Grid()->geometry(), QRect(0, filter.bottom() + 1, 356, status.top() - filter.bottom() - 1));
}

// Offset and Size stay 80 wide each, so Name gets the viewport width minus 160; a 340-pixel
// viewport gives 180. Widening Size to 120 takes the 40 extra pixels from Name, leaving the width
// minus 200.
TEST_F(MainWindowTest, TheNameColumnTakesTheWidthTheWindowGains) {
    MainWindow& window = Show();
    QTableView* grid = Grid();
    EXPECT_EQ(grid->columnWidth(0), grid->viewport()->width() - 160);
    window.resize(800, 600);
    // Processing events lets the resize reach the viewport before the widths are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->columnWidth(0), grid->viewport()->width() - 160);
    EXPECT_EQ(grid->columnWidth(1), 80);
    grid->horizontalHeader()->resizeSection(2, 120);  // the user widens Size
    EXPECT_EQ(grid->columnWidth(0), grid->viewport()->width() - 200);
}

TEST_F(MainWindowTest, ALongNameIsCutInTheMiddleAndItsTooltipWrapsOnTheScreen) {
    Show();
    const std::string front = "desert_camo_panzer_heavy_";
    const std::string name = front + std::string(200, 'x') + "_variant_3";
    // The two names differ only in their last character, so the elision must keep each name's end
    // visible to tell them apart.
    Listed().Replace({{name, 268, 12}, {front + std::string(200, 'x') + "_variant_4", 280, 12}});
    QTableView* grid = Grid();
    QStyleOptionViewItem option;
    option.initFrom(grid);
    // ShownText is called with the grid's own style option and column width, the inputs the
    // delegate paints with, so the shown text is read without grabbing pixels.
    const auto shown = [&](int row) {
        return shell::NameCellDelegate::ShownText(grid->model()->index(row, 0).data().toString(), option,
                                                  grid->columnWidth(0));
    };
    EXPECT_TRUE(shown(0).startsWith(QString::fromStdString(front.substr(0, 10)))) << shown(0).toStdString();
    EXPECT_TRUE(shown(0).contains(QStringLiteral("...")));
    EXPECT_TRUE(shown(0).endsWith(QStringLiteral("_variant_3"))) << shown(0).toStdString();
    EXPECT_TRUE(shown(1).endsWith(QStringLiteral("_variant_4")));
    // The elided text, in the grid's font, must fit inside the Name column.
    EXPECT_LE(grid->fontMetrics().horizontalAdvance(shown(0)), grid->columnWidth(0));

    const QRect cell = grid->visualRect(grid->model()->index(0, 0));
    // A tooltip help event is sent at the cell's centre, in viewport and in global coordinates.
    // The wait polls until the tooltip is visible or the wait times out.
    QHelpEvent help(QEvent::ToolTip, cell.center(), grid->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(grid->viewport(), &help);
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }));
    QTextDocument tip;
    tip.setHtml(QToolTip::text());
    // The tooltip text may be HTML, so QTextDocument strips the markup. Lines are split on newline
    // and on U+2028, since the plain-text conversion can yield either. Joined again, they must
    // give the whole name, so wrapping only adds breaks and drops no characters.
    const QStringList lines = tip.toPlainText().split(QRegularExpression(QStringLiteral("[\\n\\x{2028}]")));
    EXPECT_GT(lines.size(), 1);
    EXPECT_EQ(lines.join(QString()), FromLocal(name));
    // TooltipWidth derives the allowed width from the screen's available width. Each line,
    // measured in the tooltip's own font, must fit it.
    const int room = window_rules::TooltipWidth(grid->screen()->availableGeometry().width());
    for (const QString& line : lines) EXPECT_LE(QFontMetrics(QToolTip::font()).horizontalAdvance(line), room);
    // The tooltip is hidden so it does not stay visible into the next test.
    QToolTip::hideText();
}

TEST_F(MainWindowTest, ItsPlaceColumnsFoldersAndRecentFilesAreKeptBetweenRuns) {
    // The open action sets the open dialog's file name, and after OnOpen that file appears in the
    // recent list. Closing the first window saves its place, column widths, folders and recent
    // files. Settings live in the temporary folder set up for the tests and are cleared before
    // each test, so only what this test saved is read back.
    MainWindow& first = Show({[](Workspace& state, UserInterface&) {
                                 state.openDialog.fileName = "/archives/Tanks.azp";
                                 return actions::Outcome{};
                             },
                             {}});
    first.setGeometry(40, 50, 700, 500);
    Grid()->horizontalHeader()->resizeSection(1, 120);
    first.State().lastArchiveFolder = "/archives/";
    first.State().lastManifestFolder = "/manifests/";
    first.OnOpen();
    first.close();

    MainWindow& second = Show();
    EXPECT_EQ(second.geometry(), QRect(40, 50, 700, 500));
    EXPECT_EQ(Grid()->columnWidth(1), 120);
    EXPECT_EQ(second.State().lastArchiveFolder, "/archives/");
    EXPECT_EQ(second.State().lastManifestFolder, "/manifests/");
    const QMenu* file = Find<QMenu>("fileMenu");
    // The first recent entry is at index 3 of the File menu's actions, separators counted. It is
    // numbered with the &1 accelerator and shows the full path.
    EXPECT_EQ(file->actions()[3]->text(), QStringLiteral("&1 /archives/Tanks.azp"));

    // The maximized state is kept apart from the geometry. A window closed while maximized makes
    // the next one open maximized.
    second.showMaximized();
    second.close();
    EXPECT_TRUE(Show().isMaximized());
}

TEST_F(MainWindowTest, ARecentFileIsOpenedAgainFromTheFileMenu) {
    std::vector<std::string> answers;
    // OpenFile records the file as recent and runs the open action, whose file question is
    // answered with that file. Triggering the recent entry runs it again the same way. The action
    // therefore sees the same locally encoded path twice, and never the cancel text.
    Show({[&](Workspace& state, UserInterface& ui) {
              answers.push_back(ui.AskFileToOpen(state.openDialog).value_or("(cancelled)"));
              return actions::Outcome{};
          },
          {}});
    const QString archive = QDir(folder_.path()).filePath(QStringLiteral("Tanks.azp"));
    window_->OpenFile(archive);
    QAction* recent = Find<QMenu>("fileMenu")->actions()[3];
    EXPECT_EQ(recent->text(), QStringLiteral("&1 ") + archive);
    recent->trigger();
    EXPECT_EQ(answers, (std::vector<std::string>(2, QFile::encodeName(archive).toStdString())));
}

// On a 1024 x 768 screen at scale 2 the window's frame stays inside the
// area: smaller than at start, its title bar and toolbar within reach.
TEST_F(MainWindowTest, AWindowKeptOffTheScreenComesBackWithinIt) {
    const QRect small(0, 0, 512, 384);
    MainWindow& window = Show();
    // FitOnScreen shrinks the window, including its minimum height, until its frame fits the given
    // area.
    window.FitOnScreen(small);
    EXPECT_TRUE(small.contains(window.frameGeometry())) << window.frameGeometry().height();
    EXPECT_LE(window.minimumHeight(), small.height());
    // The window is moved partly off the top-left edge and closed, which saves that place. The
    // next window must bring its frame back inside the real screen's available area.
    window.move(-40, -46);
    window.close();

    const QRect screen = Show().screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(window_->frameGeometry()));
}

TEST_F(MainWindowTest, AnEmptyTableSaysHowToBegin) {
    Show();
    auto* hint = Find<QLabel>("emptyTableHint");
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), QStringLiteral("Open an archive with Ctrl+O or drop one here"));
    // The 20-pixel floor keeps the hint below the header and the single empty row, both 20 pixels
    // high.
    EXPECT_GE(hint->y(), 20) << "below the empty row";
    // The hint shows only while the directory has no entries, and it comes back when the entries
    // are cleared again.
    Listed().Replace(Entries(3));
    EXPECT_FALSE(hint->isVisible());
    Listed().Replace({});
    EXPECT_TRUE(hint->isVisible());
}

TEST_F(MainWindowTest, ToolbarShowsThreePicturedButtonsAndASeparatorInOrder) {
    Show();
    struct Expected {
        const char* name;
        const char* hint;
        int picture;
    };
    // The picture field is an index into ToolbarPictures. Each button must show exactly that
    // picture at 16 by 16, and no text.
    const Expected buttons[] = {{"openButton", "Open an archive (Ctrl+O)", 0},
                                {"repackButton", "Convert a manifest's Tga's to a CC4 azp (Ctrl+R)", 1},
                                {"aboutButton", "About Quelm (F1)", 2}};
    const auto pictures = shell::ToolbarPictures();
    for (const Expected& expected : buttons) {
        QToolButton* button = Button(expected.name);
        EXPECT_EQ(button->size(), QSize(23, 22)) << expected.name;
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(expected.hint));
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        EXPECT_TRUE(button->text().isEmpty());
        EXPECT_EQ(button->icon().pixmap(16, 16).toImage(),
                  pictures[static_cast<std::size_t>(expected.picture)].toImage());
    }
    // Etched lines along the toolbar's top and bottom edge, nothing between them.
    auto* toolBar = Find<QWidget>("toolBar");
    // The grabbed toolbar is probed at x 200. Rows 0, 1, 26 and 27 must differ from the window
    // colour, which gives two-pixel etched lines at both edges of the 28-high bar. Row 14 in the
    // middle must be plain face colour.
    const QImage strip = toolBar->grab().toImage();
    const QColor face = toolBar->palette().color(QPalette::Window);
    for (const int y : {0, 1, 26, 27}) EXPECT_NE(strip.pixelColor(200, y), face) << y;
    EXPECT_EQ(strip.pixelColor(200, 14), face);

    auto* separator = Find<QWidget>("toolBarSeparator");
    EXPECT_EQ(separator->width(), 8);
    // Buttons are 23 wide and packed edge to edge. Repack is at left + 23, the 8-wide separator at
    // left + 46, and About at 46 + 8 = left + 54.
    const int left = Button("openButton")->x();
    EXPECT_EQ(Button("repackButton")->x(), left + 23);
    EXPECT_EQ(separator->x(), left + 46);
    EXPECT_EQ(Button("aboutButton")->x(), left + 54);
}

TEST_F(MainWindowTest, ToolbarPicturesAreSixteenPixelsWithTransparency) {
    // Every picture must be 16 by 16 with at least one fully transparent pixel and at least one
    // other, so it is neither blank nor a solid square.
    for (const QPixmap& picture : shell::ToolbarPictures()) {
        const QImage image = picture.toImage();
        ASSERT_EQ(image.size(), QSize(16, 16));
        int clear = 0;
        int opaque = 0;
        for (int y = 0; y < 16; ++y) {
            // The conditional expression chooses which counter to increment.
            for (int x = 0; x < 16; ++x) (image.pixelColor(x, y).alpha() == 0 ? clear : opaque)++;
        }
        EXPECT_GT(clear, 0);
        EXPECT_GT(opaque, 0);
    }
}

// Before anything is opened, the model holds one blank row under the visible header. All three
// columns are user-resizable, 80 pixels each except Name, which takes the rest. Rows are 20 high,
// selection is by whole rows and may span many, and no cell can be edited.
TEST_F(MainWindowTest, GridStartsWithTheHeaderRowAndOneEmptyRow) {
    Show();
    QTableView* grid = Grid();
    QAbstractItemModel* model = grid->model();
    QHeaderView* header = grid->horizontalHeader();
    EXPECT_TRUE(header->isVisible());
    EXPECT_EQ(header->height(), 20);
    const QStringList titles = {"Name", "Offset", "Size"};
    ASSERT_EQ(model->columnCount(), 3);
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(model->headerData(column, Qt::Horizontal).toString(), titles[column]);
        EXPECT_EQ(header->sectionResizeMode(column), QHeaderView::Interactive);
    }
    EXPECT_EQ(grid->columnWidth(0), grid->viewport()->width() - 160);
    EXPECT_EQ(grid->columnWidth(1), 80);
    EXPECT_EQ(grid->columnWidth(2), 80);
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), QString());
    EXPECT_EQ(grid->rowHeight(0), 20);
    EXPECT_FALSE(grid->verticalHeader()->isVisible());
    EXPECT_FALSE(header->sectionsMovable());
    EXPECT_EQ(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_NE(grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(grid->showGrid());
    EXPECT_EQ(grid->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(model->flags(model->index(0, 0)).testFlag(Qt::ItemIsEditable));
}

// After a filled listing, a listing with no entries hides the header view and shows the titles as
// model row 0 instead.
TEST_F(MainWindowTest, GridShowsTheHeaderAsAnOrdinaryRowOnceADirectoryOfNoEntriesWasShown) {
    Show();
    QTableView* grid = Grid();
    QAbstractItemModel* model = grid->model();
    Listed().Replace(Entries(3));
    EXPECT_TRUE(grid->horizontalHeader()->isVisible());
    EXPECT_EQ(model->rowCount(), 3);

    Listed().Replace({});
    EXPECT_FALSE(grid->horizontalHeader()->isVisible());
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->data(model->index(0, 1)).toString(), QStringLiteral("Offset"));

    // Entries shown later, and the empty rows of those not reached, come
    // below it; the header does not come back.
    Listed().Replace({{"tank1", -5, 6}}, 1);
    // Here one entry plus the call's second argument yield three rows: the titles, the entry and
    // one blank row. The negative offset is shown as -5, sign and all.
    EXPECT_FALSE(grid->horizontalHeader()->isVisible());
    ASSERT_EQ(model->rowCount(), 3);
    const auto row = [&](int at) {
        return QStringList{model->data(model->index(at, 0)).toString(), model->data(model->index(at, 1)).toString(),
                           model->data(model->index(at, 2)).toString()};
    };
    EXPECT_EQ(row(0), QStringList({"Name", "Offset", "Size"}));
    EXPECT_EQ(row(1), QStringList({"tank1", "-5", "6"}));
    EXPECT_EQ(row(2), QStringList({"", "", ""}));
}

// Speed is the benchmarks' business; a wall-clock bound under the sanitizers
// would only guess.
TEST_F(MainWindowTest, GridListsAMillionRows) {
    // A million rows must all be counted by the model, with the last one reachable. The row height
    // at the end must still be 20, the same as at the top.
    Show();
    QTableView* grid = Grid();
    DirectoryEntries entries = Entries(1'000'000);
    // Only the last entry gets its own name, which proves that index 999,999 reaches the last
    // element and not just one of the identical entries.
    entries.back().name = "last";
    Listed().Replace(std::move(entries));
    grid->scrollToBottom();
    // Processing events lets the scroll and layout finish before the scroll bar is read.
    QCoreApplication::processEvents();
    ASSERT_EQ(grid->model()->rowCount(), 1'000'000);
    EXPECT_EQ(grid->model()->data(grid->model()->index(999'999, 0)).toString(), QStringLiteral("last"));
    EXPECT_EQ(grid->rowHeight(999'999), 20);
    EXPECT_EQ(grid->verticalScrollBar()->value(), grid->verticalScrollBar()->maximum());
}

// The columns fill the grid beside its scroll bar, shown or not: no part of a
// column hides under the bar, and nothing scrolls sideways.
TEST_F(MainWindowTest, LastColumnEndsAtTheViewportsEdge) {
    Show();
    QTableView* grid = Grid();
    QHeaderView* header = grid->horizontalHeader();
    // With one entry there is no vertical scroll bar; with 999 there is one. The wait lets the
    // bar's visibility settle before the edge is measured.
    for (const std::size_t entries : {1U, 999U}) {
        Listed().Replace(Entries(entries));
        ASSERT_TRUE(QTest::qWaitFor([&] { return grid->verticalScrollBar()->isVisible() == (entries > 1); }));
        // The right edge of Size must meet the viewport's right edge whether or not the bar takes
        // room.
        EXPECT_EQ(header->sectionViewportPosition(2) + header->sectionSize(2), grid->viewport()->width()) << entries;
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 2));
        // Ctrl+End from a Size cell would scroll sideways if the columns overflowed. A horizontal
        // maximum of 0 and Name still at x 0 show that nothing moved.
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0) << entries;
        EXPECT_EQ(header->sectionViewportPosition(0), 0) << entries;
    }
}

TEST_F(MainWindowTest, EveryNewListingStartsAtTheTop) {
    Show();
    QTableView* grid = Grid();
    // The view is scrolled down in one listing. Replacing it with a longer one must reset the
    // scroll value and the first visible row to 0.
    Listed().Replace(Entries(2999));
    QCoreApplication::processEvents();
    grid->scrollToBottom();
    ASSERT_GT(grid->verticalScrollBar()->value(), 0);
    Listed().Replace(Entries(99'999));
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->verticalScrollBar()->value(), 0);
    EXPECT_EQ(grid->rowAt(0), 0);
}

TEST_F(MainWindowTest, ANameShowsWholeInItsTooltip) {
    Show();
    const std::string name = std::string(60, 'n') + "_spr";
    Listed().Replace({{name, 268, 12}});
    const QAbstractItemModel* model = Grid()->model();
    // Name cells carry the whole name, converted from the local encoding, in the tooltip role.
    // Other columns return an invalid value, so they get no tooltip.
    EXPECT_EQ(model->data(model->index(0, 0), Qt::ToolTipRole).toString(), FromLocal(name));
    EXPECT_FALSE(model->data(model->index(0, 2), Qt::ToolTipRole).isValid());
}

TEST_F(MainWindowTest, ShortcutsRunTheToolbarsActionsAndCtrlQCloses) {
    int opened = 0;
    int repacked = 0;
    Show({[&](Workspace&, UserInterface&) { return ++opened, actions::Outcome{}; },
          [&](Workspace&, UserInterface&) { return ++repacked, actions::Outcome{}; }});
    // Key clicks and window shortcuts only take effect once the window is active, so the test
    // waits for that first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    QTest::keyClick(window_.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(opened, 1);
    QTest::keyClick(window_.get(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(repacked, 1);
    QString shown;
    // F1 opens the about window modally. The answerer's callback records the modal's name and
    // closes it so the key click can return.
    const ModalAnswerer answerer([&](QWidget* modal) {
        shown = modal->objectName();
        modal->close();
    });
    QTest::keyClick(window_.get(), Qt::Key_F1);
    EXPECT_EQ(shown, QStringLiteral("aboutWindow"));
    // The modal took the activation, so the main window is activated again before Ctrl+Q, which
    // must hide it.
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    QTest::keyClick(window_.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window_->isVisible());
}

TEST_F(MainWindowTest, EscOnTheMainWindowStopsTheRunningOperation) {
    bool cancelled = false;
    // The action raises a progress, makes the main window active and sends it Esc while still
    // running. The progress must then report cancelled, so Esc on the main window reaches the
    // running operation through its progress.
    Show({[&](Workspace&, UserInterface& ui) {
              auto progress = ui.CreateProgress();
              progress->ShowProgress("Unpacking Azp");
              window_->activateWindow();
              EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
              QTest::keyClick(window_.get(), Qt::Key_Escape);
              cancelled = progress->Cancelled();
              return actions::Outcome{};
          },
          {}});
    QTest::mouseClick(Button("openButton"), Qt::LeftButton);
    EXPECT_TRUE(cancelled);
}

TEST_F(MainWindowTest, TabGivesTheGridTheFocusAndTheArrowsMoveInIt) {
    Show();
    Listed().Replace(Entries(3));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    QTableView* grid = Grid();
    // Focus is cleared so that only Tab can bring it back to the grid.
    grid->clearFocus();
    QTest::keyClick(window_.get(), Qt::Key_Tab);
    ASSERT_TRUE(grid->hasFocus());
    // After Tab, Down then Right must leave the current cell at row 1, column 1.
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 1));
}

// The answer a file from outside gives is for the first open question only.
TEST_F(MainWindowTest, AFileFromOutsideAnswersTheOpenQuestionOfTheActionForItsKind) {
    std::vector<std::string> opened;
    std::vector<std::string> repacked;
    bool ask = false;
    // asking builds an action that asks a question only while ask is true and appends the answer
    // to the given vector. Because ask is captured by reference, setting it later changes what the
    // action does.
    const auto asking = [&](std::vector<std::string>& answers) {
        return [&](Workspace& state, UserInterface& ui) {
            if (ask) answers.push_back(ui.AskFileToOpen(state.openDialog).value_or("(cancelled)"));
            return actions::Outcome{};
        };
    };
    Show({asking(opened), asking(repacked)});
    // Both scripted answers are empty, and an empty answer gives no file, so each question that
    // reaches this user comes back as cancelled.
    const ScriptedUser user({QString(), QString()});
    // Here the open action runs but asks nothing, so this file is used by no question and does not
    // linger to answer a later one.
    window_->OpenFile(QStringLiteral("/nowhere/Unasked.azp"));  // taken by no question
    ask = true;
    // With no file waiting, the question reaches the scripted user and is cancelled. Each
    // following .azp file answers the open action's question. The relative one is made absolute
    // against the current directory. Tanks.TXT answers the repack action's question, and the final
    // OnRepack finds no file and asks the user, so the user sees exactly two questions.
    window_->OnOpen();
    window_->OpenFile(QStringLiteral("/nowhere/Tanks.azp"));
    window_->OpenFile(QStringLiteral("Relative.azp"));
    window_->OpenFile(QStringLiteral("/nowhere/Tanks.TXT"));
    window_->OnRepack();

    const std::string relative = QFile::encodeName(QDir::current().filePath("Relative.azp")).toStdString();
    EXPECT_EQ(opened, (std::vector<std::string>{"(cancelled)", "/nowhere/Tanks.azp", relative}));
    EXPECT_EQ(repacked, (std::vector<std::string>{"/nowhere/Tanks.TXT", "(cancelled)"}));
    EXPECT_EQ(user.Questions().size(), 2U);
}

// What the buttons allowed while an action ran.
struct DuringAction {
    // The defaults are the opposite of what the test expects, so a test whose action never ran
    // cannot pass by accident.
    bool openEnabled = true;
    bool repackEnabled = true;
    bool aboutEnabled = false;
    int nested = 0;
};

TEST_F(MainWindowTest, NoSecondOperationStartsWhileOneRuns) {
    for (const char* started : {"openButton", "repackButton"}) {
        DuringAction seen;
        int runs = 0;
        // The first run records the button states, then tries to start again by clicking both
        // buttons and by calling OnOpen directly. Any further run only counts as nested.
        ToolbarActions::Action action = [&](Workspace&, UserInterface&) {
            if (++runs > 1) {
                ++seen.nested;
                return actions::Outcome{};
            }
            seen.openEnabled = Button("openButton")->isEnabled();
            seen.repackEnabled = Button("repackButton")->isEnabled();
            seen.aboutEnabled = Button("aboutButton")->isEnabled();
            QTest::mouseClick(Button("openButton"), Qt::LeftButton);
            QTest::mouseClick(Button("repackButton"), Qt::LeftButton);
            // Calling OnOpen directly bypasses the disabled buttons, so the window itself must
            // refuse to start a second operation.
            window_->OnOpen();
            return actions::Outcome{};
        };
        // Each starting button gets a fresh window and counters, so one loop's results cannot
        // carry into the next.
        Show({action, action});

        QTest::mouseClick(Button(started), Qt::LeftButton);

        EXPECT_EQ(runs, 1) << started;
        EXPECT_EQ(seen.nested, 0);
        EXPECT_FALSE(seen.openEnabled);
        EXPECT_FALSE(seen.repackEnabled);
        EXPECT_TRUE(seen.aboutEnabled);
        EXPECT_TRUE(Button("openButton")->isEnabled());
        EXPECT_TRUE(Button("repackButton")->isEnabled());
    }
}

TEST_F(MainWindowTest, FailureEscapingAnActionGoesToTheErrorReportAndTheProgramGoesOn) {
    struct Case {
        std::function<void()> fail;
        std::vector<QString> expectedReports;
    };
    // The first message gains a final full stop. The second already ends in one and is kept
    // unchanged.
    const Case cases[] = {
        {[] { throw std::runtime_error("'x' is not a valid integer value"); },
         {QStringLiteral("'x' is not a valid integer value.")}},
        {[] { throw std::runtime_error("Cannot open file a.azp."); }, {QStringLiteral("Cannot open file a.azp.")}},
    };
    for (const Case& failing : cases) {
        // The recorder exists before the click so it catches every box shown during it. It is made
        // anew in each loop so the counts do not mix.
        BoxRecorder boxes;
        auto fail = [&](Workspace&, UserInterface&) {
            failing.fail();
            return actions::Outcome{};
        };
        Show({fail, fail});
        QTest::mouseClick(Button("openButton"), Qt::LeftButton);

        ASSERT_EQ(boxes.Boxes().size(), failing.expectedReports.size());
        for (std::size_t i = 0; i < boxes.Boxes().size(); ++i) {
            const BoxSeen& box = boxes.Boxes()[i];
            EXPECT_EQ(box.text, failing.expectedReports[i]);
            EXPECT_EQ(box.title, QString::fromLatin1(kApplicationTitle));
            EXPECT_EQ(box.icon, QMessageBox::Critical);
            EXPECT_EQ(box.buttons, QStringList({"OK"}));
        }
        // After the report, the window is still shown and the open button is enabled again.
        EXPECT_TRUE(window_->isVisible());
        EXPECT_TRUE(Button("openButton")->isEnabled());
    }
}

TEST_F(MainWindowTest, AnActionsNotesFollowItInOneBoxWithTheFirstTenInItsText) {
    // Two notes fill two lines and leave the details empty. Twelve notes give eleven lines: notes
    // 1 to 10, then the remainder, 12 − 10 = 2, as "... and 2 notes more". The details then list
    // all twelve notes.
    for (const std::size_t count : {std::size_t{2}, std::size_t{12}}) {
        std::vector<std::string> notes;
        for (std::size_t i = 1; i <= count; ++i) notes.push_back("note " + std::to_string(i));
        auto noting = [&](Workspace&, UserInterface&) {
            actions::Outcome outcome;
            outcome.notes = notes;
            return outcome;
        };
        Show({noting, {}});
        BoxRecorder boxes;
        QTest::mouseClick(Button("openButton"), Qt::LeftButton);

        ASSERT_EQ(boxes.Boxes().size(), 1u) << count;
        const QStringList lines = boxes.Boxes()[0].text.split('\n');
        EXPECT_EQ(lines.front(), QStringLiteral("note 1")) << count;
        if (count == 2) {
            EXPECT_EQ(lines.size(), 2) << count;
            EXPECT_TRUE(boxes.Boxes()[0].details.isEmpty());
        } else {
            EXPECT_EQ(lines.size(), 11) << count;
            EXPECT_EQ(lines.back(), QStringLiteral("... and 2 notes more"));
            EXPECT_EQ(boxes.Boxes()[0].details.split('\n').size(), 12);
        }
    }
}

TEST_F(MainWindowTest, BoxesShownDuringAnOperationBelongToItsProgressWindow) {
    // The first message is shown while the progress exists, the second after reset has destroyed
    // it. Each recorded owner is the box's parent widget's name, empty for none. Escape closes
    // each box so the action can go on.
    auto showing = [&](Workspace&, UserInterface& ui) {
        auto progress = ui.CreateProgress();
        progress->ShowProgress("Unpacking Azp");
        ui.ShowMessage("during");
        progress.reset();
        ui.ShowMessage("after");
        return actions::Outcome{};
    };
    Show({showing, {}});
    std::vector<QString> owners;
    ModalAnswerer answerer([&](QWidget* box) {
        owners.push_back(box->parentWidget() != nullptr ? box->parentWidget()->objectName() : QString());
        QTest::keyClick(box, Qt::Key_Escape);
    });
    QTest::mouseClick(Button("openButton"), Qt::LeftButton);

    EXPECT_EQ(owners, (std::vector<QString>{QStringLiteral("progressWindow"), QString()}));
}

TEST_F(MainWindowTest, ActionsWorkOnTheWindowsStateAndTheGridShowsTheirResult) {
    auto list = [](Workspace& state, UserInterface&) {
        // The action writes into the window's own workspace. After it returns, the grid shows two
        // rows and the stored archive path is the one the action set. A size of -1 is shown as -1.
        state.directory.Replace({{"hull", 532, 10}, {"turret", 542, -1}});
        state.archivePath = "x.azp";
        return actions::Outcome{};
    };
    Show({list, {}});
    // The graphics folder passed to the window is kept as given.
    EXPECT_EQ(window_->State().graphicsFolder, graphics_);

    QTest::mouseClick(Button("openButton"), Qt::LeftButton);

    QAbstractItemModel* model = Grid()->model();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), QStringLiteral("hull"));
    EXPECT_EQ(model->data(model->index(1, 2)).toString(), QStringLiteral("-1"));
    EXPECT_EQ(window_->State().archivePath, "x.azp");
}

TEST_F(MainWindowTest, ClosingDuringAnOperationLetsItFinishSilentlyAndThenEndsTheProgram) {
    bool finished = false;
    bool progressStayed = false;
    // The window is closed while the action is still running. The action still steps its progress
    // and reports a message and an error, yet no box may appear. The progress window stays visible
    // until the action returns, and the program then ends.
    auto longAction = [&](Workspace&, UserInterface& ui) {
        auto progress = ui.CreateProgress();
        progress->ShowProgress("Unpacking Azp");
        window_->close();
        progress->StepProgress();
        ui.ShowMessage("Error saving image block tank1");
        ui.ShowErrorReport("Disk full.");
        progressStayed = FindTopLevel(QStringLiteral("progressWindow"))->isVisible();
        finished = true;
        return actions::Outcome{};
    };
    Show({longAction, {}});
    BoxRecorder boxes;
    // The click is queued so it runs inside QApplication::exec. The end of the program can then be
    // seen as exec returning 0 after the action finishes.
    QTimer::singleShot(0, [&] { Button("openButton")->click(); });
    // The Watchdog is created before exec, so it is alive for the whole event loop.
    const Watchdog watchdog;

    EXPECT_EQ(QApplication::exec(), 0);

    EXPECT_TRUE(finished);
    EXPECT_TRUE(progressStayed);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_FALSE(window_->isVisible());
}

TEST_F(MainWindowTest, ClosingDuringAnOperationEndsTheProgramAlsoWhenItsProgressWindowWasClosed) {
    // Here the progress window is closed before the main window. The program must still end with
    // exec returning 0 once the action returns.
    auto longAction = [&](Workspace&, UserInterface& ui) {
        auto progress = ui.CreateProgress();
        progress->ShowProgress("Repacking Images");
        FindTopLevel(QStringLiteral("progressWindow"))->close();
        window_->close();
        progress->StepProgress();
        return actions::Outcome{};
    };
    Show({{}, longAction});
    QTimer::singleShot(0, [&] { Button("repackButton")->click(); });
    const Watchdog watchdog;

    EXPECT_EQ(QApplication::exec(), 0);
}

TEST_F(MainWindowTest, ClosingWhileIdleEndsTheProgram) {
    Show();
    // The close is queued so it happens inside the running event loop, which must then end with 0.
    QTimer::singleShot(0, [&] { window_->close(); });
    const Watchdog watchdog;
    EXPECT_EQ(QApplication::exec(), 0);
}

}  // namespace
}  // namespace quelm::testing

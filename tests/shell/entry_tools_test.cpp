// The main window's tools for single entries: the filter box, sorting by a
// header click, replacing an entry from a picture and exporting pictures.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "shell/main_window.h"
#include "shell/preview_window.h"
#include "shell/program_cursor.h"
#include "shell_test_support.h"
#include "support/archive_fixtures.h"
#include "support/image_fixtures.h"
#include "support/test_support.h"

namespace quelm::testing {
namespace {

const std::string kHull = ImageBlock({1, 2, 3, 4}, 2, 1, std::string("\x01\x80\x02\x80", 4));
const std::string kTurret = ImageBlock({5, 6, 7, 8}, 1, 1, std::string("\x03\x80", 2));

class EntryToolsTest : public ::testing::Test {
protected:
    // The test waits until the window is active so that key clicks such as Ctrl+F reach its
    // shortcuts. The table and filter box are found by object name, and ASSERT_NE stops the test
    // before a null pointer is used.
    void SetUp() override {
        window_ = std::make_unique<shell::MainWindow>(folder_ + "/");
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        grid_ = window_->findChild<QTableView*>(QStringLiteral("directoryTable"));
        filter_ = window_->findChild<QLineEdit*>(QStringLiteral("filterBox"));
        ASSERT_NE(grid_, nullptr);
        ASSERT_NE(filter_, nullptr);
    }
    void TearDown() override { ClearProgramCursor(); }

    // The archive of hull, turret and a sprite, listed in the window.
    void ListArchive() {
        WriteWholeFile(archive_, PackedArchive({{"hull", kHull}, {"turret", kTurret}, {"track_spr", "sprite"}}));
        Directory& listed = window_->State().directory;
        listed.Replace({{"hull", 796, 488}, {"turret", 1284, 486}, {"track_spr", 1770, 6}});
        listed.SetArchivePath(archive_);
    }
    // Reads column 0 through the view's model, so it gives the names as shown after filtering and
    // sorting.
    QStringList Names() const {
        QStringList names;
        for (int row = 0; row < grid_->model()->rowCount(); ++row)
            names.append(grid_->model()->data(grid_->model()->index(row, 0)).toString());
        return names;
    }
    void ClickHeader(int column) {
        QHeaderView* header = grid_->horizontalHeader();
        // The click goes to the header's viewport, 5 pixels into the section from its left edge
        // and at half the header's height, because sectionViewportPosition is measured in viewport
        // coordinates.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    }

    QTemporaryDir temporary_;
    // Built from temporary_, which is declared first and so already exists.
    std::string folder_ = QFile::encodeName(temporary_.path()).toStdString();
    std::string archive_ = folder_ + "/Tanks.azp";
    std::unique_ptr<shell::MainWindow> window_;
    QTableView* grid_ = nullptr;
    QLineEdit* filter_ = nullptr;
};

TEST_F(EntryToolsTest, CtrlFFiltersEscClearsAndHeaderClicksSortUpDownAndBack) {
    window_->State().directory.Replace({{"hull_b", 532, 30}, {"Turret", 562, 10}, {"HULL_a", 572, 20}});
    QTest::keyClick(window_.get(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(filter_->hasFocus());
    QTest::keyClicks(filter_, QStringLiteral("hull"));
    // The filter matches regardless of case and keeps directory order, so hull_b comes before
    // HULL_a.
    EXPECT_EQ(Names(), (QStringList{"hull_b", "HULL_a"}));
    ClickHeader(2);
    // A click on column 2 sorts by ascending size: HULL_a at 20 before hull_b at 30.
    EXPECT_EQ(Names(), (QStringList{"HULL_a", "hull_b"}));
    QTest::keyClick(filter_, Qt::Key_Escape);
    EXPECT_EQ(filter_->text(), QString());
    EXPECT_EQ(Names(), (QStringList{"Turret", "HULL_a", "hull_b"})) << "still by size";
    ClickHeader(2);
    // A second click on the same header reverses the order to 30, 20, 10, and a third restores the
    // directory's order.
    EXPECT_EQ(Names(), (QStringList{"hull_b", "HULL_a", "Turret"}));
    ClickHeader(2);
    EXPECT_EQ(Names(), (QStringList{"hull_b", "Turret", "HULL_a"})) << "the directory's order";
    ClickHeader(0);
    // The name order ignores case: HULL_a, hull_b, Turret. Compared byte by byte, with upper case
    // first, it would be HULL_a, Turret, hull_b.
    EXPECT_EQ(Names(), (QStringList{"HULL_a", "hull_b", "Turret"}));
}

TEST_F(EntryToolsTest, CtrlEReplacesTheCurrentEntryAndTheTableShowsTheNewDirectory) {
    ListArchive();
    const std::string picture = folder_ + "/wide.tga";
    WriteWholeFile(picture, TgaPicture(3, 1, std::string("\x01\x80\x02\x80\x03\x80", 6)));
    // Ctrl+E acts on the current index, so row 0, hull, is made current first.
    grid_->setCurrentIndex(grid_->model()->index(0, 0));
    const ScriptedUser user({QString::fromStdString(picture)});
    QTest::keyClick(grid_, Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(user.Questions().size(), 1u);
    ASSERT_EQ(user.Boxes().size(), 1u) << "the note of the picture's other size";
    EXPECT_TRUE(user.Boxes()[0].text.contains(QStringLiteral("differ"))) << user.Boxes()[0].text.toStdString();
    const std::string newHull = ImageBlock({1, 2, 3, 4}, 3, 1, std::string("\x01\x80\x02\x80\x03\x80", 6));
    EXPECT_EQ(ReadWholeFile(archive_), PackedArchive({{"hull", newHull}, {"turret", kTurret}, {"track_spr", "sprite"}}));
    QAbstractItemModel* model = grid_->model();
    EXPECT_EQ(model->data(model->index(0, 2)).toString(), QStringLiteral("490"));
    // Row 0's size is now 490, and turret's offset moves from 1284 to 1286 by the two added bytes.
    EXPECT_EQ(model->data(model->index(1, 1)).toString(), QStringLiteral("1286"));
    EXPECT_EQ(window_->findChild<QStatusBar*>(QStringLiteral("statusLine"))->currentMessage(),
              QStringLiteral("Replaced hull in Tanks.azp: 490 bytes, was 488 bytes"));
}

TEST_F(EntryToolsTest, SelectedRowsAndAPictureWindowExportTheirPictures) {
    ListArchive();
    QDir(temporary_.path()).mkdir(QStringLiteral("previews"));
    grid_->selectRow(0);
    // A Ctrl-click adds row 1 to row 0's selection instead of replacing it, so hull and turret are
    // both selected.
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      grid_->visualRect(grid_->model()->index(1, 0)).center());
    {
        // One save answer picks the folder, and each picture is written there under its entry's
        // name. The braces end this ScriptedUser before the preview's own one is made.
        const ScriptedUser user({temporary_.filePath(QStringLiteral("previews/any.png"))});
        window_->ExportSelectedPictures();
        EXPECT_TRUE(user.Boxes().empty());
    }
    EXPECT_EQ(FilesIn(folder_ + "/previews"), (std::set<std::string>{"hull.png", "turret.png"}));

    // ShowEntry opens a PreviewWindow child of the main window for turret's row.
    window_->ShowEntry(grid_->model()->index(1, 0));
    auto* preview = window_->findChild<shell::PreviewWindow*>();
    ASSERT_NE(preview, nullptr);
    auto* exportButton = preview->findChild<QPushButton*>(QStringLiteral("exportPicture"));
    ASSERT_NE(exportButton, nullptr);
    const ScriptedUser user({temporary_.filePath(QStringLiteral("turret preview.png"))});
    exportButton->click();
    // The preview's export writes to the chosen path exactly as given, space included.
    EXPECT_TRUE(ReadWholeFile(folder_ + "/turret preview.png").starts_with("\x89PNG"));
    preview->close();
}

}  // namespace
}  // namespace quelm::testing

// The picture window of an entry, opened from a row of the listed archive.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "shell/main_window.h"
#include "shell/picture_view.h"
#include "shell/preview_window.h"
#include "shell_test_support.h"
#include "support/archive_fixtures.h"
#include "support/image_fixtures.h"
#include "support/test_support.h"

namespace quelm::testing {
namespace {

using shell::PictureView;
using shell::PreviewWindow;

class Preview : public ::testing::Test {
protected:
    void TearDown() override { ClearProgramCursor(); }

    // Lists the archive as a file dropped on the window; its unpack question
    // is cancelled.
    void List(const std::string& archive) {
        const ScriptedUser user({QString()});
        window_.show();
        window_.OpenFile(FromLocal(archive));
        ASSERT_EQ(window_.State().directory.ArchivePath(), archive);
    }
    void ListDemo() {
        ASSERT_EQ(QProcess::execute(QStringLiteral(QUELM_DEMO_PATH), {FromLocal(archive_)}), 0);
        List(archive_);
    }

    // Enter on the row's name cell; the picture window it opened.
    PreviewWindow* PressEnterOn(int row) {
        return Opened([&] {
            QTableView* view = DirectoryTableView(window_);
            view->setCurrentIndex(view->model()->index(row, 0));
            QTest::keyClick(view, Qt::Key_Return);
        });
    }
    PreviewWindow* DoubleClickOn(int row) {
        return Opened([&] {
            QTableView* view = DirectoryTableView(window_);
            const QRect cell = view->visualRect(view->model()->index(row, 0));
            // The second press of a double click, which QTest leaves out.
            QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        });
    }
    // The picture window that the user's doing opened, if any.
    PreviewWindow* Opened(const std::function<void()>& doing) {
        const QList<PreviewWindow*> before = window_.findChildren<PreviewWindow*>();
        doing();
        for (PreviewWindow* preview : window_.findChildren<PreviewWindow*>())
            if (!before.contains(preview)) return preview;
        return nullptr;
    }

    static QString Text(const PreviewWindow& preview, const char* label) {
        const auto* found = preview.findChild<QLabel*>(QString::fromLatin1(label));
        return found != nullptr && !found->isHidden() ? found->text() : QStringLiteral("(none)");
    }

    TempFolder folder_;
    std::string archive_ = folder_ / "Tanks.azp";
    shell::MainWindow window_{folder_.WithSeparator()};
};

// The colour shown at picture pixel (x, y), read from the window's pixels.
QRgb ShownAt(PictureView& view, int x, int y, int zoom) {
    const QRect at = view.PictureRect();
    return view.grab().toImage().pixel(at.x() + x * zoom + zoom / 2, at.y() + y * zoom + zoom / 2) & 0xFFFFFF;
}

TEST_F(Preview, ShowsTheDemoHullInItsColoursWithItsSizesAndAnchors) {
    ListDemo();
    PreviewWindow* preview = PressEnterOn(0);
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("hull_olive"));
    EXPECT_EQ(Text(*preview, "sizes"), QStringLiteral("Size: 8676 bytes, picture 64 \u00D7 64 pixels"));
    EXPECT_EQ(Text(*preview, "anchors"),
              QStringLiteral("Anchors of slot 0: hull x 32, y 32, turret x 32, y 28"));

    auto* view = preview->findChild<PictureView*>(QStringLiteral("picture"));
    auto* zoom = preview->findChild<QComboBox*>(QStringLiteral("zoom"));
    EXPECT_EQ(zoom->currentText(), QStringLiteral("Fit"));
    struct Pixel {
        int x, y;
        QRgb colour;  // 5-bit channels widened to 8 bits
    };
    const Pixel pixels[] = {
        {30, 30, 0x6B7B39},  // the olive body
        {10, 31, 0x292929},  // a track
        {10, 30, 0x5A5A5A},  // a track link
        {30, 12, 0xCECEA5},  // the front plate, near the top: rows are shown top first
        {2, 2, 0x000000},    // around the hull
    };
    for (const auto& [index, factor] : {std::pair{1, 1}, std::pair{3, 4}}) {
        zoom->setCurrentIndex(index);
        EXPECT_EQ(view->PictureRect().size(), QSize(64, 64) * factor);
        for (const Pixel& pixel : pixels)
            EXPECT_EQ(ShownAt(*view, pixel.x, pixel.y, factor), pixel.colour) << pixel.x << "," << pixel.y;
    }

    // Around the hull the attribute bit is 0: a checkerboard when asked.
    auto* showTransparency = preview->findChild<QCheckBox*>(QStringLiteral("showAttribute"));
    EXPECT_EQ(showTransparency->text(), QStringLiteral("Show transparency"));
    showTransparency->setChecked(true);
    EXPECT_NE(ShownAt(*view, 2, 2, 4), ShownAt(*view, 6, 2, 4));
    EXPECT_EQ(ShownAt(*view, 2, 2, 4), ShownAt(*view, 6, 6, 4));
    EXPECT_EQ(ShownAt(*view, 30, 30, 4), 0x6B7B39U);
}

TEST_F(Preview, SeveralOpenAtOnceAndNothingChanges) {
    ListDemo();
    const std::string before = ReadWholeFile(archive_);
    const std::vector<Row> rows = Rows(window_.State().directory);
    PreviewWindow* hull = PressEnterOn(0);
    PreviewWindow* turret = DoubleClickOn(1);

    ASSERT_NE(hull, nullptr);
    ASSERT_NE(turret, nullptr);
    EXPECT_EQ(turret->windowTitle(), QStringLiteral("turret_olive"));
    EXPECT_TRUE(hull->isVisible());
    // Side by side with the main window where the screen has room, one
    // below the other, and on the screen.
    EXPECT_NE(turret->pos(), hull->pos());
    EXPECT_TRUE(turret->screen()->availableGeometry().contains(turret->frameGeometry()));
    EXPECT_EQ(Rows(window_.State().directory), rows);
    EXPECT_EQ(ReadWholeFile(archive_), before);
    hull->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(hull));
    QTest::keyClick(hull, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window_.findChildren<PreviewWindow*>().size(), 1);
}

TEST_F(Preview, AnEntryWithoutAPictureSaysWhyInTheWindow) {
    const std::string hull = ImageBlock({1, 2, 3, 4}, 8, 8, std::string(100, '\x7f'));
    WriteWholeFile(archive_, DirectoryBytes(5, {{"track_spr", 1324, 64},
                                                {"hull", 1388, static_cast<std::int32_t>(hull.size())},
                                                {"beyond", 1388, 5000},
                                                {"negative", -1, 10},
                                                {"gone", 1388, 10}}) +
                                 std::string(64, 's') + hull);
    List(archive_);
    struct Case {
        int row;
        QString sizes;
        QString anchors;
        QString message;
    };
    const Case cases[] = {
        {0, "Size: 64 bytes", "(none)", "A sprite entry: its bytes are kept as they are and never made a picture."},
        {1, "Size: 584 bytes, picture 8 \u00D7 8 pixels", "Anchors of slot 0: hull x 1, y 2, turret x 3, y 4",
         "Too short for its 8 x 8 pixels: they need 612 bytes, the entry holds 584."},
        {2, "Size: 5000 bytes", "(none)",
         "This entry cannot be read: The archive ends at byte 1972, before the entry's end at byte 6388."},
        {3, "Size: 10 bytes", "(none)",
         "This entry cannot be read: The directory gives the entry a negative offset or size."},
    };
    for (const Case& c : cases) {
        PreviewWindow* preview = PressEnterOn(c.row);
        ASSERT_NE(preview, nullptr) << c.row;
        EXPECT_EQ(Text(*preview, "sizes"), c.sizes) << c.row;
        EXPECT_EQ(Text(*preview, "anchors"), c.anchors) << c.row;
        EXPECT_EQ(Text(*preview, "message"), c.message) << c.row;
        EXPECT_TRUE(preview->findChild<QScrollArea*>(QStringLiteral("pictureArea"))->isHidden()) << c.row;
        EXPECT_FALSE(preview->findChild<QComboBox*>(QStringLiteral("zoom"))->isEnabled()) << c.row;
        // The labels keep together at the top, whatever room is left below.
        preview->resize(preview->width(), 800);
        QCoreApplication::processEvents();
        EXPECT_LT(preview->findChild<QLabel*>(QStringLiteral("message"))->geometry().bottom(), 200) << c.row;
        preview->close();
    }

    std::filesystem::remove(archive_);
    EXPECT_EQ(Text(*PressEnterOn(4), "message"),
              QStringLiteral("This entry cannot be read: Cannot open file ") + FromLocal(archive_) +
                  QString::fromStdString(": " + MissingFileReason()));
}

TEST_F(Preview, TheProgramsKeysWorkFromAPictureWindow) {
    ListDemo();
    PreviewWindow* preview = PressEnterOn(0);
    ASSERT_NE(preview, nullptr);
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        preview->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(preview));
        QTest::keyClick(preview, key, modifiers);
    };
    QStringList shown;
    {
        const ModalAnswerer answerer([&](QWidget* modal) {
            shown.append(modal->objectName());
            modal->close();
        });
        press(Qt::Key_O, Qt::ControlModifier);  // cancelled: the listed archive is offered for the unpack
        press(Qt::Key_R, Qt::ControlModifier);
        press(Qt::Key_F1, Qt::NoModifier);
    }
    EXPECT_EQ(shown, QStringList({"openDialog", "saveDialog", "openDialog", "aboutWindow"}));
    press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window_.isVisible());
}

TEST_F(Preview, OpensOnlyForTheEntriesOfAListedArchive) {
    window_.show();
    EXPECT_EQ(PressEnterOn(0), nullptr);  // the empty row of a fresh window

    // An archive of no entries turns the header into the first row, above
    // the entries of the next archive.
    WriteWholeFile(archive_, Int32Bytes(0));
    List(archive_);
    ListDemo();
    EXPECT_EQ(PressEnterOn(0), nullptr);
    PreviewWindow* first = PressEnterOn(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), DirectoryTableView(window_)->model()->index(1, 0).data().toString());
    first->close();

    // A layout's entries are those of no archive until it is written.
    window_.State().directory.Replace({{"hull_olive", 268, 10}});
    EXPECT_EQ(PressEnterOn(1), nullptr);
}

}  // namespace
}  // namespace quelm::testing

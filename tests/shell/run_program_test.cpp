// The start-up: the graphics-folder check decides whether the main window shows.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "quelm_version.h"
#include "shell/run_program.h"
#include "shell_test_support.h"
#include "support/archive_fixtures.h"
#include "support/test_support.h"

namespace quelm::testing {
namespace {

// One case for each way the graphics folder can be missing. With fileInItsPlace, an ordinary file
// named graphics occupies the path, so something exists there but it is not a folder.
struct MissingCase {
    const char* title;
    bool fileInItsPlace;
};

// Lets gtest print a case by its title instead of its raw bytes.
void PrintTo(const MissingCase& missing, std::ostream* out) {
    *out << missing.title;
}

class MissingGraphicsFolder : public ::testing::TestWithParam<MissingCase> {};

// Escape picks Quit on the box. In both cases RunProgram returns 0, the main window is never
// visible while the box is up, and nothing has turned the path into a folder afterwards.
TEST_P(MissingGraphicsFolder, IsOfferedOnceAndEndsTheProgramWithoutTheMainWindowWhenNotCreated) {
    QTemporaryDir folder;
    if (GetParam().fileInItsPlace) {
        QFile file(folder.filePath(QStringLiteral("graphics")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The trailing separator is part of the path given to RunProgram, and the expected message
    // text includes it.
    const std::string graphics = QFile::encodeName(folder.filePath(QStringLiteral("graphics/"))).toStdString();
    bool mainWindowShown = false;
    std::vector<BoxSeen> boxes;
    // The answerer runs inside the box's modal loop, so the main window's visibility is sampled
    // while the question is still open.
    ModalAnswerer answerer([&](QWidget* modal) {
        QWidget* mainWindow = FindTopLevel(QStringLiteral("mainWindow"));
        mainWindowShown = mainWindowShown || (mainWindow != nullptr && mainWindow->isVisible());
        auto* box = qobject_cast<QMessageBox*>(modal);
        // An ASSERT here returns only from the lambda; the box is then left unanswered.
        ASSERT_NE(box, nullptr);
        boxes.push_back(SeeBox(*box));
        QTest::keyClick(box, Qt::Key_Escape);  // Quit
    });

    EXPECT_EQ(shell::RunProgram(graphics), 0);

    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Cannot Locate The Following Directories :\n\r\n\r") +
                                         FromLocal(graphics) + QStringLiteral("\n\r\n")))
        << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[0].text.endsWith(QStringLiteral("Create the folder now?")));
    EXPECT_EQ(boxes[0].buttons, (QStringList{QStringLiteral("Create the folder"), QStringLiteral("Quit")}));
    EXPECT_EQ(boxes[0].title, QString::fromLatin1(kApplicationTitle));
    EXPECT_FALSE(mainWindowShown);
    EXPECT_FALSE(QFileInfo(QFile::decodeName(graphics.c_str())).isDir());
}

// The third argument names each instance after its title, giving Absent and FileInItsPlace.
INSTANTIATE_TEST_SUITE_P(StartUp, MissingGraphicsFolder,
                         ::testing::Values(MissingCase{"Absent", false}, MissingCase{"FileInItsPlace", true}),
                         [](const auto& test) { return std::string(test.param.title); });

// The zero-delay timer fires once RunProgram's event loop is running, after start-up has shown the
// window. Closing the window then ends RunProgram. The single row is the empty row of a fresh
// window.
TEST(StartUp, PresentGraphicsFolderShowsTheMainWindowWithoutAMessage) {
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("graphics")));
    const std::string graphics = QFile::encodeName(folder.filePath(QStringLiteral("graphics/"))).toStdString();
    BoxRecorder boxes;
    bool shown = false;
    QStringList header;
    int rows = -1;
    QTimer::singleShot(0, [&] {
        QWidget* mainWindow = FindTopLevel(QStringLiteral("mainWindow"));
        ASSERT_NE(mainWindow, nullptr);
        shown = mainWindow->isVisible();
        const QAbstractItemModel* listing = DirectoryTableView(*mainWindow)->model();
        for (int column = 0; column < 3; ++column) {
            header.append(listing->headerData(column, Qt::Horizontal).toString());
        }
        rows = listing->rowCount();
        mainWindow->close();
    });

    EXPECT_EQ(shell::RunProgram(graphics), 0);

    EXPECT_TRUE(shown);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(header, QStringList({"Name", "Offset", "Size"}));
    EXPECT_EQ(rows, 1);
}

// The archive is given as RunProgram's second argument, which triggers the same unpack question as
// choosing it by hand; that question is cancelled by the empty answer. Watchdog ends the event
// loop with code 1 after ten seconds if the window never closes.
TEST(StartUp, AFileNamedAtStartIsListedAsIfChosen) {
    TempFolder folder;
    std::filesystem::create_directory(folder.Path() / "graphics");
    const std::string archive = folder / "Tanks.azp";
    WriteWholeFile(archive, PackedArchive({{"hull_spr", "1234"}, {"turret_spr", "5678"}}));
    const ScriptedUser user({QString()});  // the unpack question, cancelled
    QStringList names;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* mainWindow = FindTopLevel(QStringLiteral("mainWindow"));
        // Waits until the question has been seen and no modal window is left, so the names are
        // read only after the listing and the cancelled question have both happened.
        if (user.Questions().empty() || QApplication::activeModalWidget() != nullptr) return;
        const QAbstractItemModel* listing = DirectoryTableView(*mainWindow)->model();
        for (int row = 0; row < listing->rowCount(); ++row)
            names.append(listing->data(listing->index(row, 0)).toString());
        mainWindow->close();
    });
    poll.start(10);
    const Watchdog watchdog;

    EXPECT_EQ(shell::RunProgram(folder / "graphics/", FromLocal(archive)), 0);

    EXPECT_EQ(names, QStringList({"hull_spr", "turret_spr"}));
    ASSERT_EQ(user.Questions().size(), 1U);
    EXPECT_EQ(user.Questions()[0].dialog, QStringLiteral("saveDialog"));
}

}  // namespace
}  // namespace quelm::testing

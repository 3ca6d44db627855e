// The real repack driven through the main window and its Open and Save
// dialogs: a whole unpack and repack round trip, a manifest too short to hold
// image data, and a cancelled question.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "quelm_version.h"
#include "support/archive_fixtures.h"
#include "support/image_fixtures.h"
#include "support/test_support.h"
#include "shell/main_window.h"
#include "shell/program_cursor.h"
#include "shell_test_support.h"

namespace quelm::testing {
namespace {

// 2 x 1 and 3 x 2 pixels, each pixel of two equal bytes.
const std::string kHull = ImageBlock({10, -2, 3, 4}, 2, 1, std::string(4, '\x11'));
// The anchor values include negatives and 600, which does not fit in a byte, so a round trip that
// lost or narrowed them would change the archive's bytes. Three by two pixels at two bytes each
// take 12 bytes.
const std::string kTurret = ImageBlock({-7, 0, 5, 600}, 3, 2, std::string(12, '\x22'));
// The first entry starts after a 4-byte entry count and one 264-byte directory record per entry:
// with two entries, 4 + 528 = 532. The single "kept" entry at 268 below follows the same rule, 4 +
// 264.
constexpr std::int32_t kFirstOffset = 4 + 2 * 264;

// SetUp creates the graphics and out subfolders before the window is shown. keptFolder_ holds the
// current folder from before the test, and one test checks that a failed repack leaves it
// unchanged.
class RepackButton : public ::testing::Test {
protected:
    void SetUp() override {
        ClearProgramCursor();
        std::filesystem::create_directory(folder_.Path() / "graphics");
        std::filesystem::create_directory(folder_.Path() / "out");
        window_.show();
    }
    void TearDown() override { ClearProgramCursor(); }

    // Clicks the button, with the user answering the questions in turn (an
    // empty answer cancels).
    ScriptedUser& Click(const char* button, const QStringList& answers) {
        // Each click replaces the scripted user, so answers and records from an earlier click are
        // dropped. The returned reference stays valid only until the next Click.
        user_ = std::make_unique<ScriptedUser>(answers);
        // The whole operation runs inside this call: its questions are modal, and the scripted
        // user's timer answers them from within their event loops. Results can therefore be
        // checked as soon as it returns.
        QTest::mouseClick(Button(button), Qt::LeftButton);
        return *user_;
    }
    QToolButton* Button(const char* name) { return window_.findChild<QToolButton*>(QString::fromLatin1(name)); }
    QAbstractItemModel& Listing() { return *DirectoryTableView(window_)->model(); }
    QString Cell(int row, int column) { return Listing().data(Listing().index(row, column)).toString(); }
    QString Path(const char* name) const { return FromLocal(folder_ / name); }

    // The operation has ended: its progress window and its questions' dialogs
    // are gone and a new one may start.
    void ExpectIdle() {
        EXPECT_EQ(FindTopLevel(QStringLiteral("progressWindow")), nullptr);
        EXPECT_TRUE(window_.findChildren<QFileDialog*>().isEmpty());
        EXPECT_TRUE(Button("openButton")->isEnabled());
        EXPECT_TRUE(Button("repackButton")->isEnabled());
    }

    TempFolder folder_;
    CurrentFolderKeeper keptFolder_;
    // Declared after folder_ because members are built in declaration order and the window's
    // graphics path is taken from folder_.
    shell::MainWindow window_{folder_ / "graphics/"};
    std::unique_ptr<ScriptedUser> user_;
};

// An unpack followed by a repack. The open click answers Tanks.azp and a name in out/, where the
// unpack writes turret.tga and the manifest Tanks.txt. The repack then reads that manifest and
// must write bytes equal to the original archive.
TEST_F(RepackButton, RebuildsTheUnpackedArchiveByteForByteAndListsItsDirectory) {
    const std::string original = PackedArchive({{"hull", kHull}, {"turret", kTurret}});
    WriteWholeFile(folder_ / "Tanks.azp", original);
    // The typed name anything.txt only picks the folder: the files checked afterwards are
    // out/turret.tga and out/Tanks.txt.
    ASSERT_EQ(Click("openButton", {Path("Tanks.azp"), Path("out/anything.txt")}).Questions().size(), 2U);
    ASSERT_TRUE(user_->Boxes().empty());
    ASSERT_TRUE(std::filesystem::exists(folder_ / "out/turret.tga"));

    const ScriptedUser& user = Click("repackButton", {Path("out/Tanks.txt"), Path("Rebuilt.azp")});

    EXPECT_TRUE(user.Boxes().empty());
    EXPECT_EQ(ReadWholeFile(folder_ / "Rebuilt.azp"), original);
    ASSERT_EQ(user.Questions().size(), 2U);
    const QuestionSeen& open = user.Questions()[0];
    EXPECT_EQ(open.dialog, QStringLiteral("openDialog"));
    EXPECT_EQ(open.filters, QStringList({"*.txt"}));
    EXPECT_EQ(open.suffix, QStringLiteral("txt"));
    EXPECT_EQ(open.name, QString());
    EXPECT_EQ(QDir(open.folder), QDir(Path("out"))) << "where the unpack wrote the manifest";
    // False means that Open or Repack was disabled while the question was shown, so a second
    // operation could not start under it.
    EXPECT_FALSE(open.buttonsEnabled);
    const QuestionSeen& save = user.Questions()[1];
    EXPECT_EQ(save.dialog, QStringLiteral("saveDialog"));
    EXPECT_EQ(save.filters, QStringList({"*.azp"}));
    EXPECT_EQ(save.suffix, QStringLiteral("azp"));
    EXPECT_EQ(save.name, QString());
    EXPECT_EQ(QDir(save.folder), QDir(Path(""))) << "where the archive was opened";
    EXPECT_FALSE(save.buttonsEnabled);

    ASSERT_EQ(Listing().rowCount(), 2);
    const auto hullSize = static_cast<std::int32_t>(kHull.size());
    // Hull at kFirstOffset (532), and turret right after it at 532 plus the hull block's size.
    const QStringList rows[] = {
        {"hull", QString::number(kFirstOffset), QString::number(hullSize)},
        {"turret", QString::number(kFirstOffset + hullSize), QString::number(kTurret.size())},
    };
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(QStringList({Cell(row, 0), Cell(row, 1), Cell(row, 2)}), rows[row]) << row;
    }
    EXPECT_EQ(window_.State().archivePath, folder_ / "Rebuilt.azp");
    EXPECT_EQ(StatusLine(window_), QStringLiteral("Wrote Rebuilt.azp: 2 entries, 1 KB"));
    EXPECT_EQ(shell::ProgramCursor(), Qt::ArrowCursor);
    ExpectIdle();
}

// ProgressCanceller clicks Cancel as soon as the repack's progress window shows. The status
// reports a stop after the first of two lines, and the save question never comes, so nothing is
// written.
TEST_F(RepackButton, CancelStopsTheRepackAndWritesNothing) {
    WriteWholeFile(folder_ / "Tanks.azp", PackedArchive({{"hull", kHull}, {"turret", kTurret}}));
    Click("openButton", {Path("Tanks.azp"), Path("out/anything.txt")});
    // Made after the open click so that the unpack's own progress window is left to finish.
    const ProgressCanceller cancel;

    const ScriptedUser& user = Click("repackButton", {Path("out/Tanks.txt"), Path("Rebuilt.azp")});

    EXPECT_EQ(user.Questions().size(), 1U) << "no save question";
    EXPECT_TRUE(user.Boxes().empty());
    EXPECT_FALSE(std::filesystem::exists(folder_ / "Rebuilt.azp"));
    EXPECT_EQ(StatusLine(window_), QStringLiteral("Stopped after 1 of 2 lines: no archive was written"));
    EXPECT_EQ(Cell(0, 0), QStringLiteral("hull")) << "the listed directory stays";
    EXPECT_EQ(Cell(0, 1), QString::number(kFirstOffset));
    ExpectIdle();
}

// 127 bytes is one byte under the 128 in the test's name. The message box ends the repack before
// the save question, and the listed row and the current folder stay as they were.
TEST_F(RepackButton, ManifestShorterThan128BytesIsReportedOnceAndEndsTheRepack) {
    WriteWholeFile(folder_ / "out/Short.txt", std::string(127, 'x'));
    // A listed row is put in place to show that a failed repack does not touch the listing.
    window_.State().directory.Replace({{"kept", 268, 4}});

    const ScriptedUser& user = Click("repackButton", {Path("out/Short.txt"), Path("Rebuilt.azp")});

    ASSERT_EQ(user.Boxes().size(), 1U);
    EXPECT_EQ(user.Boxes()[0].text, QStringLiteral("No image data found in text file."));
    EXPECT_EQ(user.Boxes()[0].title, QString::fromLatin1(kApplicationTitle));
    EXPECT_EQ(user.Questions().size(), 1U);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "Rebuilt.azp"));
    EXPECT_EQ(Cell(0, 0), QStringLiteral("kept"));
    EXPECT_EQ(QDir::currentPath(), FromLocal(keptFolder_.Kept().generic_string()));
    EXPECT_EQ(shell::ProgramCursor(), Qt::ArrowCursor);
    ExpectIdle();
}

TEST_F(RepackButton, AFailedRebuildNamesItsLineAndPictureAndListsEveryLineThatWouldStopIt) {
    // A header of 130 bytes, longer than 128, is followed by two lines naming hull and turret. The
    // blocks are written without .tga while the repack opens hull.tga, so both lines fail. The box
    // names the first failure, and its details list one line per failing entry.
    WriteWholeFile(folder_ / "out/Tanks.txt", std::string(130, 'H') + "\r\nhull,1,2,3,4,1\r\nturret,1,2,3,4,1\r\n");
    WriteWholeFile(folder_ / "out/hull", kHull);
    WriteWholeFile(folder_ / "out/turret", kTurret);

    const ScriptedUser& user = Click("repackButton", {Path("out/Tanks.txt"), Path("Rebuilt.azp")});

    ASSERT_EQ(user.Boxes().size(), 1U);
    EXPECT_EQ(user.Boxes()[0].text, QStringLiteral("Error Building Azp file. ") + Path("out/Tanks.txt") +
                                        QStringLiteral(": line 2 (hull): Cannot open file ") + Path("out/hull.tga") +
                                        QStringLiteral(": No such file or directory"));
    EXPECT_EQ(user.Boxes()[0].buttons, QStringList{QStringLiteral("OK")});
    const QStringList details = user.Boxes()[0].details.split('\n');
    ASSERT_EQ(details.size(), 2) << user.Boxes()[0].details.toStdString();
    EXPECT_TRUE(details[0].startsWith(QStringLiteral("LINE 2 (hull): "))) << details[0].toStdString();
    EXPECT_TRUE(details[1].startsWith(QStringLiteral("LINE 3 (turret): "))) << details[1].toStdString();
    EXPECT_FALSE(std::filesystem::exists(folder_ / "Rebuilt.azp"));
    ExpectIdle();
}

TEST_F(RepackButton, ThePicturesNotesFollowTheRepackInOneBox) {
    WriteWholeFile(folder_ / "Tanks.azp", PackedArchive({{"hull", kHull}, {"turret", kTurret}}));
    Click("openButton", {Path("Tanks.azp"), Path("out/anything.txt")});
    // A 24-bit save of another size, without alpha.
    WriteWholeFile(folder_ / "out/hull.tga", std::string("\0\0\x02", 3) + std::string(9, '\0') + Uint16Bytes(1) +
                                                  Uint16Bytes(1) + std::string("\x18\0\0\0\0", 5));

    // The replaced hull.tga is an 18-byte TGA header (type 2, width 1, height 1, depth 24)
    // followed by one 3-byte pixel, so it differs from the 2 × 1 block and has no alpha.
    const ScriptedUser& user = Click("repackButton", {Path("out/Tanks.txt"), Path("Rebuilt.azp")});

    // The notes do not stop the repack: both questions are asked and the archive is written, and
    // the two notes come afterwards in one box, joined by a newline.
    EXPECT_EQ(user.Questions().size(), 2U);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "Rebuilt.azp"));
    ASSERT_EQ(user.Boxes().size(), 1U);
    EXPECT_EQ(user.Boxes()[0].text,
              QStringLiteral("hull.tga: the picture's 1 x 1 pixels differ from the 2 x 1 of the block it replaces.\n"
                             "hull.tga has no attribute bits of its own (no alpha channel, or the same alpha "
                             "everywhere) and replaces no block of its size: every pixel's attribute bit is set, the "
                             "whole picture is tank."));
    ExpectIdle();
}

// An empty answer rejects the open question. No override cursor was ever pushed, so ProgramCursor
// is empty rather than the arrow left after an operation that ran.
TEST_F(RepackButton, CancelledOpenDoesNothingElse) {
    window_.State().directory.Replace({{"kept", 268, 4}});

    const ScriptedUser& user = Click("repackButton", {QString()});

    ASSERT_EQ(user.Questions().size(), 1U);
    EXPECT_EQ(user.Questions()[0].dialog, QStringLiteral("openDialog"));
    EXPECT_TRUE(user.Boxes().empty());
    EXPECT_EQ(Listing().rowCount(), 1);
    EXPECT_EQ(Cell(0, 0), QStringLiteral("kept"));
    EXPECT_EQ(window_.State().archivePath, "");
    EXPECT_EQ(shell::ProgramCursor(), std::nullopt);
    ExpectIdle();
}

}  // namespace
}  // namespace quelm::testing

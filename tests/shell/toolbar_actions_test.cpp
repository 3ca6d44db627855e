// The real open action driven through the main window: the Open and Save
// questions it asks, and a whole unpack with its progress window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cstdint>

#include "shell/main_window.h"
#include "shell/program_cursor.h"
#include "shell_test_support.h"

namespace quelm::testing {
namespace {

QByteArray Int32(std::int32_t value) {
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
    return bytes;
}

// An archive of sprite entries (never converted to pictures), each holding its
// own name as its bytes.
QByteArray SpriteArchive(const QList<QByteArray>& names) {
    const auto count = static_cast<std::int32_t>(names.size());
    QByteArray directory = Int32(count);
    QByteArray data;
    std::int32_t offset = 4 + 264 * count;
    for (const QByteArray& name : names) {
        directory += name.leftJustified(256, '\0');
        directory += Int32(offset) + Int32(static_cast<std::int32_t>(name.size()));
        data += name;
        offset += static_cast<std::int32_t>(name.size());
    }
    return directory + data;
}

class OpenButton : public ::testing::Test {
protected:
    void SetUp() override {
        ClearProgramCursor();
        ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("graphics")));
        QFile archive(folder_.filePath(QStringLiteral("Tanks.azp")));
        ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
        archive.write(SpriteArchive({"hull_spr", "turret_spr"}));
    }
    void TearDown() override { ClearProgramCursor(); }

    // Answers the questions in turn: a name typed and confirmed, or an empty
    // text to cancel.
    void Answer(QStringList answers) { user_ = std::make_unique<ScriptedUser>(std::move(answers)); }
    const std::vector<QuestionSeen>& Questions() const { return user_->Questions(); }

    void ClickOpen() {
        window_.show();
        QTest::mouseClick(window_.findChild<QToolButton*>(QStringLiteral("openButton")), Qt::LeftButton);
    }

    QString Graphics() const { return folder_.filePath(QStringLiteral("graphics")); }

    QTemporaryDir folder_;
    shell::MainWindow window_{QFile::encodeName(folder_.filePath(QStringLiteral("graphics/"))).toStdString()};
    std::unique_ptr<ScriptedUser> user_;
};

TEST_F(OpenButton, AsksForAnArchiveThenOffersTheUnpackIntoTheGraphicsFolder) {
    Answer({folder_.filePath(QStringLiteral("Tanks.azp")), QString()});
    ClickOpen();

    ASSERT_EQ(Questions().size(), 2U);
    const QuestionSeen& open = Questions()[0];
    EXPECT_EQ(open.dialog, QStringLiteral("openDialog"));
    EXPECT_EQ(open.filters, QStringList({"*.azp"}));
    EXPECT_EQ(open.suffix, QStringLiteral("azp"));
    EXPECT_EQ(open.folder, Graphics());
    EXPECT_EQ(open.name, QString());
    EXPECT_FALSE(open.buttonsEnabled);
    const QuestionSeen& save = Questions()[1];
    EXPECT_EQ(save.dialog, QStringLiteral("saveDialog"));
    EXPECT_EQ(save.filters, QStringList({"*.txt"}));
    EXPECT_EQ(save.suffix, QStringLiteral("txt"));
    EXPECT_EQ(save.folder, Graphics());
    EXPECT_EQ(save.name, QStringLiteral("Tanks.txt"));
    EXPECT_EQ(save.title, QStringLiteral("Unpack Tanks.azp into..."));
    EXPECT_EQ(save.note, QStringLiteral("The manifest will be Tanks.txt, beside the entry files and their pictures."));
    EXPECT_TRUE(open.note.isEmpty());

    QAbstractItemModel* listing = DirectoryTableView(window_)->model();
    ASSERT_EQ(listing->rowCount(), 2);
    EXPECT_EQ(listing->data(listing->index(1, 0)).toString(), QStringLiteral("turret_spr"));
    EXPECT_EQ(listing->data(listing->index(1, 1)).toString(), QString::number(4 + 2 * 264 + 8));
    EXPECT_EQ(listing->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Size"));
    EXPECT_FALSE(QFile::exists(Graphics() + QStringLiteral("/Tanks.txt")));
}

TEST_F(OpenButton, UnpacksIntoTheChosenFolderAndLeavesTheArrowCursor) {
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("out")));
    Answer({folder_.filePath(QStringLiteral("Tanks.azp")), folder_.filePath(QStringLiteral("out/anything.txt"))});
    ClickOpen();

    ASSERT_EQ(Questions().size(), 2U);
    EXPECT_TRUE(user_->Boxes().empty());
    EXPECT_TRUE(QFile::exists(folder_.filePath(QStringLiteral("out/Tanks.txt"))));
    QFile entry(folder_.filePath(QStringLiteral("out/turret_spr")));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_EQ(entry.readAll(), QByteArray("turret_spr"));
    EXPECT_EQ(shell::ProgramCursor(), Qt::ArrowCursor);
    EXPECT_EQ(FindTopLevel(QStringLiteral("progressWindow")), nullptr);
    EXPECT_TRUE(window_.findChild<QToolButton*>(QStringLiteral("openButton"))->isEnabled());
}

TEST_F(OpenButton, ADroppedArchiveIsListedAndOfferedForTheUnpackAsIfChosen) {
    Answer({QString()});
    window_.show();
    QMimeData text;
    text.setText(QStringLiteral("Tanks.azp"));
    QDragEnterEvent refused(QPoint(100, 100), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window_, &refused);
    EXPECT_FALSE(refused.isAccepted());

    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(folder_.filePath(QStringLiteral("Tanks.azp")))});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window_, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window_, &drop);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Questions().empty(); }));

    ASSERT_EQ(Questions().size(), 1U);
    EXPECT_EQ(Questions()[0].dialog, QStringLiteral("saveDialog"));
    EXPECT_EQ(Questions()[0].name, QStringLiteral("Tanks.txt"));
    QAbstractItemModel* listing = DirectoryTableView(window_)->model();
    ASSERT_EQ(listing->rowCount(), 2);
    EXPECT_EQ(listing->data(listing->index(0, 0)).toString(), QStringLiteral("hull_spr"));
    EXPECT_EQ(window_.State().openDialog.fileName, QFile::encodeName(folder_.filePath("Tanks.azp")).toStdString());
}

TEST_F(OpenButton, CancelledOpenOfAFreshWindowAsksNothingMore) {
    Answer({QString()});
    ClickOpen();
    ASSERT_EQ(Questions().size(), 1U);
    EXPECT_EQ(window_.State().archivePath, "");
}

}  // namespace
}  // namespace quelm::testing

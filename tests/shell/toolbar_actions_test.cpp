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

// Packs the value as four bytes, least significant first, by shifting its unsigned form so that a
// negative value keeps its two's-complement bits; for example, 540 becomes 0x1C, 0x02, 0x00, 0x00.
QByteArray Int32(std::int32_t value) {
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
    return bytes;
}

// An archive of sprite entries (never converted to pictures), each holding its
// own name as its bytes.
QByteArray SpriteArchive(const QList<QByteArray>& names) {
    // The layout is a 4-byte entry count, then one 264-byte record per entry (a 256-byte
    // zero-padded name, a 4-byte offset and a 4-byte size), then the entry bytes back to back. The
    // first entry's bytes therefore start right after the last record. With two names that is 4 +
    // 2 * 264 = 532.
    const auto count = static_cast<std::int32_t>(names.size());
    QByteArray directory = Int32(count);
    QByteArray data;
    std::int32_t offset = 4 + 264 * count;
    for (const QByteArray& name : names) {
        // The padding makes every record exactly 256 + 4 + 4 = 264 bytes, which the starting
        // offset above relies on.
        directory += name.leftJustified(256, '\0');
        directory += Int32(offset) + Int32(static_cast<std::int32_t>(name.size()));
        data += name;
        // Each entry's bytes follow the previous ones. For hull_spr (8 bytes) at 532, turret_spr
        // (10 bytes) lands at 540, and the file ends at 550.
        offset += static_cast<std::int32_t>(name.size());
    }
    return directory + data;
}

// Each test gets a fresh temporary folder holding an empty graphics folder and a two-sprite
// Tanks.azp. The main window is built with that graphics folder, slash-terminated, as the folder
// its questions start in.
class OpenButton : public ::testing::Test {
protected:
    void SetUp() override {
        // The program-wide cursor is cleared on both sides, so that a cursor left by an earlier
        // test cannot decide a cursor check here.
        ClearProgramCursor();
        ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("graphics")));
        WriteArchive(SpriteArchive({"hull_spr", "turret_spr"}));
    }
    void TearDown() override { ClearProgramCursor(); }

    // The file is truncated on open and closed when `archive` goes out of scope, so a test can
    // overwrite the SetUp archive with its own.
    void WriteArchive(const QByteArray& bytes) {
        QFile archive(folder_.filePath(QStringLiteral("Tanks.azp")));
        ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
        archive.write(bytes);
    }

    // Answers the questions in turn: a name typed and confirmed, or an empty
    // text to cancel.
    void Answer(QStringList answers, QStringList choices = {}) {
        // A new ScriptedUser replaces and destroys the previous one with its answerer, so
        // Questions() and Boxes() count only from this call on. It must be set before ClickOpen,
        // since the questions are asked within the click.
        user_ = std::make_unique<ScriptedUser>(std::move(answers), std::move(choices));
    }
    const std::vector<QuestionSeen>& Questions() const { return user_->Questions(); }

    // The tests read questions, files and the status line right after this returns, so the whole
    // action, with its modal questions and boxes, runs inside the click.
    void ClickOpen() {
        window_.show();
        QTest::mouseClick(window_.findChild<QToolButton*>(QStringLiteral("openButton")), Qt::LeftButton);
    }

    QString Graphics() const { return folder_.filePath(QStringLiteral("graphics")); }
    QString Out() const { return folder_.filePath(QStringLiteral("out")); }

    QTemporaryDir folder_;
    // This is declared after folder_, and members are built in declaration order, so folder_'s
    // path already exists here. The path goes through the local 8-bit encoding the window takes as
    // std::string.
    shell::MainWindow window_{QFile::encodeName(folder_.filePath(QStringLiteral("graphics/"))).toStdString()};
    std::unique_ptr<ScriptedUser> user_;
};

TEST_F(OpenButton, AsksForAnArchiveThenOffersTheUnpackIntoTheGraphicsFolder) {
    // The empty second answer cancels the Save question, so the archive is listed but nothing is
    // unpacked; the last check depends on this.
    Answer({folder_.filePath(QStringLiteral("Tanks.azp")), QString()});
    ClickOpen();

    ASSERT_EQ(Questions().size(), 2U);
    const QuestionSeen& open = Questions()[0];
    EXPECT_EQ(open.dialog, QStringLiteral("openDialog"));
    EXPECT_EQ(open.filters, QStringList({"*.azp"}));
    EXPECT_EQ(open.suffix, QStringLiteral("azp"));
    EXPECT_EQ(open.folder, Graphics());
    EXPECT_EQ(open.name, QString());
    // The open and repack buttons are expected to be disabled while the question is up.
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
    // Column 1 is expected to show turret_spr's offset: 4 bytes of count, two 264-byte records,
    // then hull_spr's 8 bytes, giving 540.
    EXPECT_EQ(listing->data(listing->index(1, 1)).toString(), QString::number(4 + 2 * 264 + 8));
    EXPECT_EQ(listing->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Size"));
    EXPECT_FALSE(QFile::exists(Graphics() + QStringLiteral("/Tanks.txt")));
}

TEST_F(OpenButton, UnpacksIntoTheChosenFolderAndLeavesTheArrowCursor) {
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("out")));
    // Only the folder of the typed name counts. The manifest is still named after the archive, as
    // the status line's "not anything.txt" states.
    Answer({folder_.filePath(QStringLiteral("Tanks.azp")), folder_.filePath(QStringLiteral("out/anything.txt"))});
    ClickOpen();

    ASSERT_EQ(Questions().size(), 2U);
    EXPECT_TRUE(user_->Boxes().empty());
    EXPECT_TRUE(QFile::exists(folder_.filePath(QStringLiteral("out/Tanks.txt"))));
    QFile entry(folder_.filePath(QStringLiteral("out/turret_spr")));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_EQ(entry.readAll(), QByteArray("turret_spr"));
    // After the unpack the program-wide cursor must be back to the arrow, with no progress window
    // left.
    EXPECT_EQ(shell::ProgramCursor(), Qt::ArrowCursor);
    EXPECT_EQ(FindTopLevel(QStringLiteral("progressWindow")), nullptr);
    EXPECT_TRUE(window_.findChild<QToolButton*>(QStringLiteral("openButton"))->isEnabled());
    EXPECT_EQ(StatusLine(window_), QStringLiteral("Unpacked 2 entries into ") + Out() +
                                       QStringLiteral("; the manifest is Tanks.txt, not anything.txt"));
}

TEST_F(OpenButton, FailedEntriesAreSummedUpInOneBoxWithEveryOneInItsDetails) {
    QList<QByteArray> names{"hull_spr"};
    // The listing holds hull_spr plus 30 names containing a comma, 31 entries in all. The status
    // line therefore reads "1 of 31", and the summary's details hold one line per failed entry.
    for (int i = 0; i < 30; ++i) names.append("bad,spr" + QByteArray::number(i));
    WriteArchive(SpriteArchive(names));
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("out")));
    Answer({folder_.filePath(QStringLiteral("Tanks.azp")), folder_.filePath(QStringLiteral("out/Tanks.txt"))});
    ClickOpen();

    // The archive check's findings before the unpack, then the one summary.
    ASSERT_EQ(user_->Boxes().size(), 2U);
    // Box 0 holds the archive check's findings. Box 1 is the single summary, naming the count and
    // only the first failure.
    EXPECT_EQ(user_->Boxes()[1].text,
              QStringLiteral("30 entries failed. The first: Error saving image block bad,spr0"));
    const QStringList details = user_->Boxes()[1].details.split('\n');
    ASSERT_EQ(details.size(), 30);
    // The failure message for the last name is printed on a mismatch, so its actual wording shows
    // in the test output.
    EXPECT_TRUE(details[29].startsWith(QStringLiteral("bad,spr29: The manifest cannot hold the name")))
        << details[29].toStdString();
    EXPECT_EQ(StatusLine(window_), QStringLiteral("Unpacked 1 of 31 entries into ") + Out());
}

TEST_F(OpenButton, CancelStopsTheUnpackAfterTheEntryInHandAndKeepsTheEarlierManifest) {
    QList<QByteArray> names;
    // 2000 entries keep the unpack running long enough for ProgressCanceller to press Cancel
    // partway through.
    for (int i = 0; i < 2000; ++i) names.append("tank_spr" + QByteArray::number(i));
    WriteArchive(SpriteArchive(names));
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("out")));
    // A manifest from an earlier unpack is put in place, so the test can prove that a cancelled
    // unpack leaves it untouched.
    QFile earlier(folder_.filePath(QStringLiteral("out/Tanks.txt")));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("the earlier manifest");
    earlier.close();
    Answer({folder_.filePath(QStringLiteral("Tanks.azp")), folder_.filePath(QStringLiteral("out/Tanks.txt"))});
    {
        // The scope ends the canceller right after the click, so its timer cannot touch any window
        // after the unpack.
        const ProgressCanceller cancel;
        ClickOpen();
    }

    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("the earlier manifest"));
    const qsizetype written = QDir(folder_.filePath(QStringLiteral("out"))).entryList(QDir::Files).size();
    // The out folder holds the earlier manifest plus the entries written before the stop. 2001
    // files would mean all 2000 entries were written.
    EXPECT_LT(written, 2001);
    EXPECT_TRUE(user_->Boxes().empty());
    EXPECT_TRUE(StatusLine(window_).startsWith(QStringLiteral("Stopped after "))) << StatusLine(window_).toStdString();
    EXPECT_TRUE(
        StatusLine(window_).endsWith(QStringLiteral(" of 2000 entries: the manifest Tanks.txt was not written")));
    EXPECT_EQ(FindTopLevel(QStringLiteral("progressWindow")), nullptr);
}

TEST_F(OpenButton, ADroppedArchiveIsListedAndOfferedForTheUnpackAsIfChosen) {
    // The single empty answer cancels the Save question the drop leads to; no Open question is
    // expected.
    Answer({QString()});
    window_.show();
    QMimeData text;
    text.setText(QStringLiteral("Tanks.azp"));
    // Plain text with no file URL must be refused at drag-enter.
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
    // The Save question after a drop comes from a later turn of the event loop, not from within
    // sendEvent, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Questions().empty(); }));

    ASSERT_EQ(Questions().size(), 1U);
    EXPECT_EQ(Questions()[0].dialog, QStringLiteral("saveDialog"));
    EXPECT_EQ(Questions()[0].name, QStringLiteral("Tanks.txt"));
    QAbstractItemModel* listing = DirectoryTableView(window_)->model();
    ASSERT_EQ(listing->rowCount(), 2);
    EXPECT_EQ(listing->data(listing->index(0, 0)).toString(), QStringLiteral("hull_spr"));
    // The dropped path is recorded as the Open question's file name, as if it had been chosen
    // there.
    EXPECT_EQ(window_.State().openDialog.fileName, QFile::encodeName(folder_.filePath("Tanks.azp")).toStdString());
}

TEST_F(OpenButton, AsksOnceBeforeReplacingAnEditedFileOfAnEarlierUnpack) {
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("out")));
    const QStringList answers = {folder_.filePath(QStringLiteral("Tanks.azp")),
                                 folder_.filePath(QStringLiteral("out/Tanks.txt"))};
    // The first run unpacks into an empty out folder, so no replacement question may come up.
    Answer(answers);
    ClickOpen();
    ASSERT_TRUE(user_->Boxes().empty());
    const QString edited = folder_.filePath(QStringLiteral("out/hull_spr"));
    const auto contents = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    struct Case {
        const char* choice;
        QByteArray left;
    };
    // Each case rewrites hull_spr and unpacks again, answering the box with one choice. Only
    // "Replace them" restores the archive's bytes, "hull_spr".
    for (const Case& c : {Case{"Replace them", "hull_spr"}, Case{"Keep them", "edited"}, Case{"Cancel", "edited"}}) {
        QFile file(edited);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("edited");
        file.close();
        // A fresh ScriptedUser for each case restarts Boxes(), so each run must show exactly one
        // box.
        Answer(answers, {QString::fromLatin1(c.choice)});
        ClickOpen();

        ASSERT_EQ(user_->Boxes().size(), 1U) << c.choice;
        const BoxSeen& box = user_->Boxes()[0];
        EXPECT_EQ(box.text, QStringLiteral("1 entry file in ") + folder_.filePath(QStringLiteral("out")) +
                                QStringLiteral(" differs from Tanks.azp and would be replaced: hull_spr"));
        EXPECT_EQ(box.buttons, QStringList({"Replace them", "Keep them", "Cancel"}));
        EXPECT_EQ(box.details, QStringLiteral("hull_spr\n"));
        EXPECT_EQ(contents(edited), c.left) << c.choice;
    }
}

TEST_F(OpenButton, ADamagedArchiveIsShownInOneBoxAndCanStillBeUnpacked) {
    QFile archive(folder_.filePath(QStringLiteral("Tanks.azp")));
    // Dropping the last 4 bytes leaves 546 bytes. turret_spr's 10 bytes at offset 540 would end at
    // 550, 4 bytes past the end, as the details state.
    ASSERT_TRUE(archive.resize(archive.size() - 4));
    Answer({archive.fileName(), QString()});
    ClickOpen();

    ASSERT_EQ(user_->Boxes().size(), 1U);
    const BoxSeen& box = user_->Boxes()[0];
    EXPECT_EQ(box.text, QStringLiteral("Tanks.azp is damaged: 1 entry runs past the end of the file and would be "
                                       "written as zeros"));
    EXPECT_TRUE(box.details.startsWith(QStringLiteral("turret_spr: its 10 bytes at offset 540 run 4 bytes past")))
        << box.details.toStdString();
    // The damage box does not stop the flow: the Save question still follows the Open one.
    EXPECT_EQ(Questions().size(), 2U) << "the unpack is still offered";
}

// Notes whether the table's rows were first painted while no box or
// question was up: before the archive check, not behind its box.
class FirstRowsPaint : public QObject {
public:
    // Rows are painted on the viewport, not on the view itself, so the filter watches the
    // viewport.
    explicit FirstRowsPaint(QTableView& view) : view_(view) { view_.viewport()->installEventFilter(this); }
    bool SeenBeforeAnyBox() const { return seen_ && beforeAnyBox_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // More than one row means the two archive entries are listed, which sets this paint apart
        // from the earlier paint of the empty table.
        if (event->type() == QEvent::Paint && !seen_ && view_.model()->rowCount() > 1) {  // the two listed
            seen_ = true;
            beforeAnyBox_ = QApplication::activeModalWidget() == nullptr;
        }
        // Returning false lets every paint go through; the filter only watches.
        return false;
    }

private:
    QTableView& view_;
    bool seen_ = false;
    bool beforeAnyBox_ = false;
};

TEST_F(OpenButton, TheListedRowsArePaintedBeforeTheDamageBox) {
    QFile archive(folder_.filePath(QStringLiteral("Tanks.azp")));
    ASSERT_TRUE(archive.resize(archive.size() - 4));
    Answer({archive.fileName(), QString()});
    window_.show();
    // The empty table's paint is let through before the filter is installed, so it cannot be taken
    // for the first paint with rows.
    QApplication::processEvents();  // the empty table painted
    const FirstRowsPaint paint(*DirectoryTableView(window_));
    ClickOpen();

    ASSERT_EQ(user_->Boxes().size(), 1U);
    EXPECT_TRUE(paint.SeenBeforeAnyBox());
}

TEST_F(OpenButton, CancelledOpenOfAFreshWindowAsksNothingMore) {
    Answer({QString()});
    ClickOpen();
    ASSERT_EQ(Questions().size(), 1U);
    // Cancelling the first Open question leaves the window with no archive and asks no Save
    // question.
    EXPECT_EQ(window_.State().archivePath, "");
}

}  // namespace
}  // namespace quelm::testing

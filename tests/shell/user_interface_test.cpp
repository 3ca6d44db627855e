// The Qt user interface: the message box and the file questions as the
// actions use them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "quelm_version.h"
#include "shell/file_dialogs.h"
#include "shell/program_cursor.h"
#include "shell/qt_user_interface.h"
#include "shell_test_support.h"

namespace quelm::testing {
namespace {

using shell::QtUserInterface;

// A user interface whose dialogs belong to a window, as the main window's do.
struct OwnedUi {
    // owner is declared first, so it exists when ui is built on it and is destroyed only after ui.
    QWidget owner;
    QtUserInterface ui{owner};
};

TEST(MessageBox, ShowsTheTextUnderTheApplicationTitleWithOneOkButton) {
    OwnedUi owned;
    QtUserInterface& ui = owned.ui;
    BoxRecorder boxes;
    // The second text holds tags and a backslash. With plain-text boxes it must come back exactly
    // as given, not rendered as markup.
    ui.ShowMessage("No image data found in text file.");
    ui.ShowMessage("<b>File C:\\x.txt is locked by another application</b>");
    ui.ShowErrorReport("Disk full.");

    ASSERT_EQ(boxes.Boxes().size(), 3U);
    for (const BoxSeen& box : boxes.Boxes()) {
        EXPECT_EQ(box.title, QString::fromLatin1(kApplicationTitle));
        EXPECT_EQ(box.buttons, QStringList({"OK"}));
        EXPECT_TRUE(box.plainText);
        EXPECT_TRUE(box.applicationModal);
    }
    EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("No image data found in text file."));
    EXPECT_EQ(boxes.Boxes()[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(boxes.Boxes()[1].text, QStringLiteral("<b>File C:\\x.txt is locked by another application</b>"));
    // The first box has no icon; the error report gets the critical icon.
    EXPECT_EQ(boxes.Boxes()[2].icon, QMessageBox::Critical);
}

TEST(MessageBox, EnterEscAndTheCloseBoxDismissIt) {
    OwnedUi owned;
    QtUserInterface& ui = owned.ui;
    // Enter, Esc and the close box are each tried on a separate box, so that each way of
    // dismissing returns from ShowMessage.
    const std::function<void(QMessageBox*)> dismissals[] = {
        [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); },
        [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); },
        [](QMessageBox* box) { box->close(); },
    };
    for (const auto& dismiss : dismissals) {
        QAbstractButton* defaultButton = nullptr;
        QAbstractButton* escapeButton = nullptr;
        // Inside the loop, so each dismissal gets its own answerer and Count() starts from zero.
        ModalAnswerer answerer([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            defaultButton = box->defaultButton();
            escapeButton = box->escapeButton();
            dismiss(box);
        });
        ui.ShowMessage("x");
        EXPECT_EQ(answerer.Count(), 1);
        EXPECT_NE(defaultButton, nullptr);
        // One button is both default and escape, so Enter and Esc pick the same answer.
        EXPECT_EQ(defaultButton, escapeButton);
    }
}

TEST(MessageBox, BreaksLongLinesBetweenWordsWithinHalfTheScreenAndSitsInTheMiddle) {
    OwnedUi owned;
    QString words;
    // 80 words give a line far wider than half of any screen, so the box must wrap it.
    for (int word = 0; word < 80; ++word) words += QStringLiteral("word%1 ").arg(word);
    const QLabel* text = nullptr;
    int textWidth = 0;
    int textHeight = 0;
    bool centred = false;
    ModalAnswerer answerer([&](QWidget* modal) {
        for (const QLabel* label : modal->findChildren<QLabel*>()) {
            // The label is found by its exact text, since a box has other labels, such as the
            // icon's.
            if (label->text() == words) text = label;
        }
        if (text != nullptr) {
            textWidth = text->width();
            textHeight = text->height();
        }
        centred = IsCentredOnScreen(*modal);
        modal->close();
    });
    owned.ui.ShowMessage(words.toStdString());
    ASSERT_NE(text, nullptr);
    EXPECT_LE(textWidth, owned.owner.screen()->geometry().width() / 2);
    // At least three font lines high proves the text was wrapped rather than cut off.
    EXPECT_GE(textHeight, 3 * owned.owner.fontMetrics().height());
    EXPECT_TRUE(centred);
}

TEST(MessageBox, HidesTheProgramWideCursorWhileOpen) {
    ClearProgramCursor();
    shell::SetProgramCursor(Qt::ArrowCursor);
    OwnedUi owned;
    QtUserInterface& ui = owned.ui;
    // This starts from a value other than nullopt, so a box that never opened, leaving it unset,
    // fails the check.
    std::optional<Qt::CursorShape> whileOpen = Qt::WaitCursor;
    ModalAnswerer answerer([&](QWidget* modal) {
        whileOpen = shell::ProgramCursor();
        modal->close();
    });
    ui.ShowMessage("x");
    EXPECT_EQ(whileOpen, std::nullopt);
    // The cursor set before the box must be back once the box closes.
    EXPECT_EQ(shell::ProgramCursor(), Qt::ArrowCursor);
    ClearProgramCursor();
}

TEST(NameFilters, TurnDescriptionPatternPairsIntoQtFilters) {
    struct Case {
        const char* filter;
        QStringList expected;
    };
    // A description equal to its pattern yields the bare pattern. Other pairs become "description
    // (patterns)", with ';' turned into a space. An empty string yields no filter.
    const Case cases[] = {
        {"*.azp|*.azp", {"*.azp"}},
        {"*.txt|*.txt", {"*.txt"}},
        {"Archives|*.azp|All files|*.*", {"Archives (*.azp)", "All files (*.*)"}},
        {"Pictures|*.tga;*.bmp", {"Pictures (*.tga *.bmp)"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(shell::NameFilters(c.filter), c.expected) << c.filter;
    EXPECT_EQ(shell::DefaultSuffix("*.azp"), QStringLiteral("azp"));
    // The suffix drops a leading "*." or "."; an empty pattern gives no suffix.
    EXPECT_EQ(shell::DefaultSuffix(".txt"), QStringLiteral("txt"));
    EXPECT_EQ(shell::DefaultSuffix(""), QString());
}

// What a file question's dialog was while it was shown.
struct DialogSeen {
    QString objectName;
    QStringList filters;
    QString suffix;
    QString folder;
    QString name;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
    bool nonNative = false;
    bool confirmsOverwrite = true;
    bool applicationModal = false;
    const QWidget* owner = nullptr;
};

DialogSeen SeeDialog(const QFileDialog& dialog, const QLineEdit& nameField) {
    // confirmsOverwrite is the negation of the DontConfirmOverwrite option; nonNative is the
    // DontUseNativeDialog option as it stands.
    return {dialog.objectName(),
            dialog.nameFilters(),
            dialog.defaultSuffix(),
            dialog.directory().absolutePath(),
            nameField.text(),
            dialog.acceptMode(),
            dialog.fileMode(),
            dialog.testOption(QFileDialog::DontUseNativeDialog),
            !dialog.testOption(QFileDialog::DontConfirmOverwrite),
            dialog.windowModality() == Qt::ApplicationModal,
            dialog.parentWidget()};
}

// The questions of a window's user interface, and a user in front of them.
class FileQuestions : public ::testing::Test {
protected:
    // Paths are in the local 8-bit encoding that DialogSettings and the answers hold. Folder()
    // ends in "/".
    std::string Path(const char* name) const { return QFile::encodeName(folder_.filePath(name)).toStdString(); }
    std::string Folder() const { return QFile::encodeName(folder_.path()).toStdString() + "/"; }
    void Touch(const char* name) const {
        // The file is created empty and closed when `file` goes out of scope.
        QFile file(folder_.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // Answers the next question by typing the name and pressing Enter, after
    // taking the dialog's state; an empty name cancels. The name is typed
    // before the name field has the focus, as when the dialog is not yet active.
    void Answer(const QString& typed) {
        // One answerer serves both the file dialog and any message box the dialog raises. A box
        // only records its text and is closed, which leaves the dialog up for the timer below to
        // see.
        answerer_ = std::make_unique<ModalAnswerer>([this, typed](QWidget* modal) {
            if (auto* warning = qobject_cast<QMessageBox*>(modal)) {
                warning_ = warning->text();
                warning->close();
                return;
            }
            // dialog_ is a QPointer, so it goes null once the dialog is deleted; the "outlived its
            // question" checks depend on this.
            dialog_ = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog_, nullptr);
            auto* nameField = dialog_->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            seen_ = SeeDialog(*dialog_, *nameField);
            if (typed.isEmpty()) {
                // Rejecting is how an empty answer cancels: the question returns nothing.
                dialog_->reject();
                return;
            }
            // Typed outside the answerer, so that it can answer a refusal's warning.
            QTimer::singleShot(0, dialog_, [this, nameField, typed] {
                // The focus is cleared so the name is typed while the field lacks focus, as in a
                // dialog that is not yet active.
                nameField->clearFocus();
                nameField->setText(typed);
                QTest::keyClick(nameField, Qt::Key_Return);
                // If the dialog is still up after Enter, it refused the name; it is then rejected
                // so the question ends.
                if (!dialog_->isVisible()) return;
                refused_ = true;
                dialog_->reject();
            });
        });
    }

    QTemporaryDir folder_;
    QWidget owner_;
    QtUserInterface ui_{owner_};
    std::unique_ptr<ModalAnswerer> answerer_;
    QPointer<QFileDialog> dialog_;
    DialogSeen seen_;
    bool refused_ = false;
    QString warning_;
};

// A name that does not exist is still accepted for opening, and the answer is written back into
// settings.fileName.
TEST_F(FileQuestions, OpenAcceptsATypedMissingFileAndKeepsItsSettings) {
    DialogSettings settings{"", "*.azp", "*.azp|*.azp", Folder(), "", ""};
    Answer(QStringLiteral("Missing.azp"));

    const auto answer = ui_.AskFileToOpen(settings);

    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, Path("Missing.azp"));
    EXPECT_EQ(settings.fileName, *answer);
    EXPECT_EQ(seen_.objectName, QStringLiteral("openDialog"));
    EXPECT_EQ(seen_.filters, QStringList({"*.azp"}));
    EXPECT_EQ(seen_.suffix, QStringLiteral("azp"));
    EXPECT_EQ(seen_.folder, folder_.path());
    EXPECT_EQ(seen_.name, QString());
    EXPECT_EQ(seen_.acceptMode, QFileDialog::AcceptOpen);
    EXPECT_EQ(seen_.fileMode, QFileDialog::AnyFile);
    EXPECT_TRUE(seen_.nonNative);
    EXPECT_TRUE(seen_.applicationModal);
    EXPECT_EQ(seen_.owner, &owner_);
    EXPECT_TRUE(dialog_.isNull()) << "the dialog outlived its question";
}

TEST_F(FileQuestions, OpenAddsTheDefaultExtensionAndClearsTheLastAnswerForAnEmptyName) {
    DialogSettings settings{"", "*.txt", "*.txt|*.txt", Folder(), "", ""};
    Answer(QStringLiteral("Tanks"));
    // "Tanks" has no extension, so the filter's default suffix makes it Tanks.txt.
    EXPECT_EQ(ui_.AskFileToOpen(settings), Path("Tanks.txt"));

    settings.fileName.clear();
    Answer(QString());
    EXPECT_EQ(ui_.AskFileToOpen(settings), std::nullopt);
    // With fileName cleared, the field starts empty, so the previous answer is not offered again.
    EXPECT_EQ(seen_.name, QString());
}

// A file chosen in one question stays no part of the next one's answer, also
// when the name is typed before the name field has the focus.
TEST_F(FileQuestions, EachQuestionAnswersTheNameTypedInIt) {
    // Both files exist, so the dialog can select each one; each answer must still be the name
    // typed in its own question.
    Touch("Tanks.azp");
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("out")));
    Touch("out/Tanks.txt");
    DialogSettings settings{"", "*.azp", "*.azp|*.azp", Folder(), "", ""};
    Answer(QFile::decodeName(Path("Tanks.azp").c_str()));
    ASSERT_EQ(ui_.AskFileToOpen(settings), Path("Tanks.azp"));

    // The same settings object, still holding the first answer, is used for the second question.
    PrepareDialog(settings, "", "*.txt", "*.txt|*.txt");
    Answer(QFile::decodeName(Path("out/Tanks.txt").c_str()));
    EXPECT_EQ(ui_.AskFileToOpen(settings), Path("out/Tanks.txt"));
}

TEST_F(FileQuestions, CancelAnswersNothingAndChangesNothing) {
    // The starting name Tanks.txt shows in the field; cancelling leaves settings.fileName as it
    // was.
    DialogSettings settings{"Tanks.txt", "*.txt", "*.txt|*.txt", Folder(), "", ""};
    Answer(QString());
    EXPECT_EQ(ui_.AskFileToSave(settings), std::nullopt);
    EXPECT_EQ(settings.fileName, "Tanks.txt");
    EXPECT_EQ(seen_.name, QStringLiteral("Tanks.txt"));
    EXPECT_TRUE(dialog_.isNull()) << "the dialog outlived its question";
}

// Without confirmsReplacing, the save dialog is set not to confirm, so typing an existing name
// answers at once, with no warning.
TEST_F(FileQuestions, SaveReplacesAnExistingFileWithoutAQuestion) {
    Touch("Tanks.azp");
    DialogSettings settings{"Tanks.azp", "*.azp", "*.azp|*.azp", Folder(), "", ""};
    Answer(QStringLiteral("Tanks.azp"));

    EXPECT_EQ(ui_.AskFileToSave(settings), Path("Tanks.azp"));
    EXPECT_FALSE(refused_);
    EXPECT_EQ(seen_.objectName, QStringLiteral("saveDialog"));
    EXPECT_EQ(seen_.acceptMode, QFileDialog::AcceptSave);
    EXPECT_FALSE(seen_.confirmsOverwrite);
    EXPECT_TRUE(seen_.nonNative);
    EXPECT_TRUE(seen_.applicationModal);
    EXPECT_EQ(seen_.owner, &owner_);
    EXPECT_EQ(settings.fileName, Path("Tanks.azp"));
}

TEST_F(FileQuestions, SaveAsksBeforeReplacingAnExistingFileWhenTold) {
    Touch("Tanks.azp");
    DialogSettings settings{"", "*.azp", "*.azp|*.azp", Folder(), {}, {}};
    settings.confirmsReplacing = true;
    Answer(QStringLiteral("Tanks.azp"));

    // Here the dialog asks about the existing file. The answerer closes that question, which the
    // dialog takes as a no, so the dialog stays up. The timer then sees it visible and rejects it.
    EXPECT_EQ(ui_.AskFileToSave(settings), std::nullopt) << "the question closed unanswered keeps the dialog open";
    EXPECT_TRUE(seen_.confirmsOverwrite);
    EXPECT_TRUE(warning_.contains(QStringLiteral("already exists"))) << warning_.toStdString();
}

TEST_F(FileQuestions, SaveRefusesAWriteProtectedFile) {
    Touch("Tanks.azp");
    QFile existing(QFile::decodeName(Path("Tanks.azp").c_str()));
    // Read permission only, so the dialog is expected to refuse the name with a warning that
    // begins with its path.
    ASSERT_TRUE(existing.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    DialogSettings settings{"", "*.azp", "*.azp|*.azp", Folder(), "", ""};
    Answer(QStringLiteral("Tanks.azp"));

    EXPECT_EQ(ui_.AskFileToSave(settings), std::nullopt);
    EXPECT_TRUE(refused_);
    EXPECT_TRUE(warning_.startsWith(QFile::decodeName(Path("Tanks.azp").c_str())));
    // A refused name leaves settings.fileName unchanged.
    EXPECT_EQ(settings.fileName, "");
}

TEST_F(FileQuestions, SaveAcceptsAFileInAMissingFolder) {
    DialogSettings settings{"", "*.txt", "*.txt|*.txt", Folder(), "", ""};
    // The "new" folder does not exist; the save question still accepts a file inside it.
    Answer(QFile::decodeName(Path("new/Tanks.txt").c_str()));
    EXPECT_EQ(ui_.AskFileToSave(settings), Path("new/Tanks.txt"));
}

}  // namespace
}  // namespace quelm::testing

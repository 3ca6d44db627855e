// Helpers for driving the shell's windows in-process: answering modal windows
// as a user would, finding top-level windows, and clearing the program-wide
// cursor between tests.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QFileDialog;
class QMessageBox;
class QTableView;

namespace quelm::testing {

// Answers every modal window that opens while it lives: the answer runs once
// for each new modal window and must close it, or the code under test waits.
// An answer that opens a further modal window must do so from a timer of its
// own: no window is answered while an answer runs.
class ModalAnswerer : public QObject {
public:
    explicit ModalAnswerer(std::function<void(QWidget*)> answer);

    int Count() const { return count_; }

private:
    void Poll();

    std::function<void(QWidget*)> answer_;
    QPointer<QWidget> last_;
    QTimer timer_;
    int count_ = 0;
};

// What a message box showed, taken before it is dismissed.
struct BoxSeen {
    QString title;
    QString text;
    int icon = -1;  // QMessageBox::Icon
    QStringList buttons;
    bool plainText = false;
    bool applicationModal = false;
    QString details;  // behind "Show Details..."
};

// What a message box shows.
BoxSeen SeeBox(const QMessageBox& box);

// Records every message box and dismisses it with Esc.
class BoxRecorder {
public:
    BoxRecorder();
    const std::vector<BoxSeen>& Boxes() const { return boxes_; }

private:
    std::vector<BoxSeen> boxes_;
    ModalAnswerer answerer_;
};

// What one file question showed, and whether the main window's open and
// repack buttons were enabled meanwhile.
struct QuestionSeen {
    QString dialog;
    QStringList filters;
    QString suffix;
    QString folder;
    QString name;
    bool buttonsEnabled = true;
    QString title;
    QString note;  // the line below the dialog's fields, if any
};

// A user in front of the main window: answers its file questions in turn by
// typing a name and pressing Enter (an empty answer, or none left, cancels),
// and records every message box: one of several buttons is answered by
// pressing the next of the choices, any other box by Esc.
class ScriptedUser {
public:
    explicit ScriptedUser(QStringList answers, QStringList choices = {});
    const std::vector<QuestionSeen>& Questions() const { return questions_; }
    const std::vector<BoxSeen>& Boxes() const { return boxes_; }

private:
    void AnswerQuestion(QFileDialog& dialog);

    QStringList answers_;
    QStringList choices_;
    std::vector<QuestionSeen> questions_;
    std::vector<BoxSeen> boxes_;
    ModalAnswerer answerer_;
};

// Ends a message loop that the code under test fails to end, with exit code 1.
class Watchdog {
public:
    Watchdog();

private:
    QTimer timer_;
};

QWidget* FindTopLevel(const QString& objectName);

// The main window's view of the directory table.
QTableView* DirectoryTableView(const QWidget& mainWindow);
// What the main window's status line says.
QString StatusLine(const QWidget& mainWindow);

// Presses the progress window's Cancel as soon as one shows, while it lives.
class ProgressCanceller {
public:
    ProgressCanceller();

private:
    QTimer timer_;
};

// Whether the window, frame included, sits in the middle of the screen's work area.
bool IsCentredOnScreen(const QWidget& window);

// Removes any program-wide cursor a test left behind.
void ClearProgramCursor();

QString FromLocal(const std::string& text);

}  // namespace quelm::testing

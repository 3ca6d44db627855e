/*
 * Drives modal windows from timers so that tests can answer them while the code under test waits
 * on them. ModalAnswerer polls every 5 ms for the active modal widget and hands each newly shown
 * one to its callback once. BoxRecorder and ScriptedUser are built on it: the first records
 * message boxes and dismisses them with Esc, and the second also answers file dialogs from a list
 * of typed names and picks box buttons by text. Watchdog and ProgressCanceller are further timers
 * of their own. The remaining functions find widgets by object name, compare window positions,
 * clear the cursor stack or convert local 8-bit text.
 */
#include "shell_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace quelm::testing {

ModalAnswerer::ModalAnswerer(std::function<void(QWidget*)> answer) : answer_(std::move(answer)) {
    connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::Poll);
    timer_.start(5);
}

// last_ keeps a window that is still open from being answered again on the next 5 ms tick.
void ModalAnswerer::Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible() || modal == last_) return;
    last_ = modal;
    ++count_;
    answer_(modal);
    // A window that was answered and closed counts as new when it opens again.
    if (last_ != nullptr && !last_->isVisible()) last_ = nullptr;
}

// The fields are filled in this order: title, text, icon, buttons (filled below), whether the text
// is plain, whether the box is application-modal, and the details.
BoxSeen SeeBox(const QMessageBox& box) {
    BoxSeen seen{box.windowTitle(), box.text(), box.icon(), {}, box.textFormat() == Qt::PlainText,
                 box.windowModality() == Qt::ApplicationModal, box.detailedText()};
    // The details button comes with the details; the box's own buttons are the rest.
    for (QAbstractButton* button : box.buttons())
        if (box.buttonRole(button) != QMessageBox::ActionRole) seen.buttons.append(button->text());
    return seen;
}

// Any modal window that is not a message box is closed without being recorded.
BoxRecorder::BoxRecorder()
    : answerer_([this](QWidget* modal) {
          auto* box = qobject_cast<QMessageBox*>(modal);
          if (box == nullptr) {
              modal->close();
              return;
          }
          boxes_.push_back(SeeBox(*box));
          QTest::keyClick(box, Qt::Key_Escape);
      }) {}

// Choices are used only for boxes with more than one button, in order. A choice that matches no
// button is still used up, and the box then gets Esc.
ScriptedUser::ScriptedUser(QStringList answers, QStringList choices)
    : answers_(std::move(answers)), choices_(std::move(choices)), answerer_([this](QWidget* modal) {
          if (auto* box = qobject_cast<QMessageBox*>(modal)) {
              boxes_.push_back(SeeBox(*box));
              if (boxes_.back().buttons.size() > 1 && !choices_.isEmpty()) {
                  const QString choice = choices_.takeFirst();
                  for (QAbstractButton* button : box->buttons())
                      if (button->text() == choice) return button->click();
              }
              QTest::keyClick(box, Qt::Key_Escape);
          } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
              AnswerQuestion(*dialog);
          } else {
              modal->close();
          }
      }) {}

// The question is recorded before it is answered, and the nth question takes the nth answer.
// QStringList::value gives an empty string past the end, so extra questions are rejected.
void ScriptedUser::AnswerQuestion(QFileDialog& dialog) {
    auto* nameField = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // The buttons are looked up on the dialog's parent. buttonsEnabled is true only when
    // openButton and repackButton are both found there and both enabled.
    const QWidget* window = dialog.parentWidget();
    const auto enabled = [window](const char* name) {
        const auto* button = window->findChild<QToolButton*>(QString::fromLatin1(name));
        return button != nullptr && button->isEnabled();
    };
    const auto* note = dialog.findChild<QLabel*>(QStringLiteral("questionNote"));
    questions_.push_back({dialog.objectName(), dialog.nameFilters(), dialog.defaultSuffix(),
                          dialog.directory().absolutePath(), nameField->text(),
                          enabled("openButton") && enabled("repackButton"), dialog.windowTitle(),
                          note != nullptr ? note->text() : QString()});
    const QString typed = answers_.value(static_cast<qsizetype>(questions_.size()) - 1);
    if (typed.isEmpty()) {
        dialog.reject();
        return;
    }
    // Typed before the name field has the focus, as happens when the dialog is
    // not yet active: the answer must not depend on when it becomes so.
    nameField->clearFocus();
    nameField->setText(typed);
    // Return in the name field accepts the dialog with the typed path.
    QTest::keyClick(nameField, Qt::Key_Return);
}

// A single-shot timer: after ten seconds it ends the running event loop with exit code 1, so a
// stuck test fails instead of hanging.
Watchdog::Watchdog() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    timer_.start(10'000);
}

QWidget* FindTopLevel(const QString& objectName) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == objectName) return widget;
    }
    return nullptr;
}

QTableView* DirectoryTableView(const QWidget& mainWindow) {
    return mainWindow.findChild<QTableView*>(QStringLiteral("directoryTable"));
}

QString StatusLine(const QWidget& mainWindow) {
    return mainWindow.findChild<QStatusBar*>(QStringLiteral("statusLine"))->currentMessage();
}

// Every millisecond it clicks Cancel on a visible progress window if that button is enabled.
// Cancelling disables the button, so each window gets only one request.
ProgressCanceller::ProgressCanceller() {
    QObject::connect(&timer_, &QTimer::timeout, [] {
        QWidget* progress = FindTopLevel(QStringLiteral("progressWindow"));
        if (progress == nullptr || !progress->isVisible()) return;
        auto* cancel = progress->findChild<QPushButton*>(QStringLiteral("cancelButton"));
        if (cancel->isEnabled()) cancel->click();
    });
    timer_.start(1);
}

bool IsCentredOnScreen(const QWidget& window) {
    const QPoint offset = window.frameGeometry().center() - window.screen()->availableGeometry().center();
    // For example, an offset of (1, 1) has a Manhattan length of 2 and still passes.
    return offset.manhattanLength() <= 2;  // rounding of odd sizes and frames
}

// Override cursors stack, so each one is popped until none is left.
void ClearProgramCursor() {
    while (QGuiApplication::overrideCursor() != nullptr) QGuiApplication::restoreOverrideCursor();
}

// Uses the local 8-bit encoding, the same one QFile::encodeName uses to turn paths into
// std::string in these tests.
QString FromLocal(const std::string& text) {
    return QString::fromLocal8Bit(text);
}

}  // namespace quelm::testing

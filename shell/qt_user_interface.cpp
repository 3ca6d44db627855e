#include "shell/qt_user_interface.h"

#include <QMessageBox>
#include <QPushButton>
#include <utility>
#include <vector>

#include "actions/graphics_folder.h"
#include "actions/window_rules.h"
#include "shell/centring.h"
#include "shell/file_dialogs.h"
#include "shell/program_cursor.h"
#include "shell/progress_dialog.h"
#include "quelm_version.h"

namespace quelm::shell {
namespace {

// A message box in the middle of the screen, placed once its size is known.
class CentredMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        CentreOnScreen(*this);
    }
};

// A box of the program's own, centred on the screen, modal to the whole
// program, with its buttons: Enter presses the default one, Esc and the close
// box the last. Details, when there are any, open under "Show Details...".
// While a progress window stays on top, the box belongs to it, so that it
// shows above it. Answers the place of the button pressed.
int ShowQtBox(const std::string& text, QMessageBox::Icon icon, const std::string& details,
              const QStringList& buttons, int defaultButton = 0) {
    CentredMessageBox box(icon, QString::fromLatin1(kApplicationTitle), QString::fromLocal8Bit(text),
                          QMessageBox::NoButton, ProgressDialog::Shown());
    box.setObjectName(QStringLiteral("messageBox"));
    box.setTextFormat(Qt::PlainText);
    if (!details.empty()) box.setDetailedText(QString::fromLocal8Bit(details));
    box.setWindowModality(Qt::ApplicationModal);
    QList<QPushButton*> pushed;
    for (const QString& button : buttons) pushed.append(box.addButton(button, QMessageBox::AcceptRole));
    box.setDefaultButton(pushed.at(defaultButton));
    box.setEscapeButton(pushed.constLast());
    const ModalCursorPause pause;
    box.exec();
    return static_cast<int>(pushed.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
}

}  // namespace

std::optional<std::string> QtUserInterface::AskThroughOpenDialog(DialogSettings& open) {
    return AskFile(owner_, FileQuestion::Open, open);
}

std::optional<std::string> QtUserInterface::AskFileToSave(DialogSettings& save) {
    return AskFile(owner_, FileQuestion::Save, save);
}

void QtUserInterface::ShowBox(BoxKind kind, const std::string& text, const std::string& details) {
    ShowQtBox(text, kind == BoxKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon, details,
              {QStringLiteral("OK")});
}

bool QtUserInterface::Confirm(const std::string& question, const char* yes, const char* no) {
    return ShowQtBox(question, QMessageBox::Question, {}, {QString::fromUtf8(yes), QString::fromUtf8(no)}) == 0;
}

ReplaceAnswer QtUserInterface::AskToReplaceInBox(const ReplaceQuestion& question) {
    QStringList labels;
    for (const window_rules::ReplaceButton& button : window_rules::kReplaceButtons)
        labels.append(QString::fromUtf8(button.label));
    // Replacing loses the modder's work: Enter keeps the files.
    const int pressed = ShowQtBox(question.text, QMessageBox::Question, question.details, labels, 1);
    if (pressed < 0) return ReplaceAnswer::Cancel;
    return window_rules::kReplaceButtons[static_cast<std::size_t>(pressed)].answer;
}

std::unique_ptr<ProgressWindow> QtUserInterface::CreateProgress() {
    return std::make_unique<ProgressDialog>();
}

}  // namespace quelm::shell

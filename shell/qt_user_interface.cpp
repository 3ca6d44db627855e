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
// While a progress window stays on top, the box belongs to it, so that it
// shows above it.
class CentredMessageBox : public QMessageBox {
public:
    CentredMessageBox() : QMessageBox(ProgressDialog::Shown()) {}

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        CentreOnScreen(*this);
    }
};

// A box of the program's own, centred on the screen, modal to the whole
// program. Details, when there are any, open under "Show Details...".
void SetUpBox(QMessageBox& box, const std::string& text, const std::string& details) {
    box.setObjectName(QStringLiteral("messageBox"));
    box.setWindowTitle(QString::fromLatin1(kApplicationTitle));
    box.setText(QString::fromLocal8Bit(text));
    box.setTextFormat(Qt::PlainText);
    if (!details.empty()) box.setDetailedText(QString::fromLocal8Bit(details));
    box.setWindowModality(Qt::ApplicationModal);
}

// One OK button, which Enter, Esc and the close box all press.
void ShowQtBox(const std::string& text, QMessageBox::Icon icon, const std::string& details) {
    CentredMessageBox box;
    SetUpBox(box, text, details);
    box.setIcon(icon);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    const ModalCursorPause pause;
    box.exec();
}

}  // namespace

std::optional<std::string> QtUserInterface::AskThroughOpenDialog(DialogSettings& open) {
    return AskFile(owner_, FileQuestion::Open, open);
}

std::optional<std::string> QtUserInterface::AskFileToSave(DialogSettings& save) {
    return AskFile(owner_, FileQuestion::Save, save);
}

void QtUserInterface::ShowBox(BoxKind kind, const std::string& text, const std::string& details) {
    ShowQtBox(text, kind == BoxKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon, details);
}

bool QtUserInterface::Confirm(const std::string& question, const char* yes, const char* no) {
    CentredMessageBox box;
    SetUpBox(box, question, {});
    box.setIcon(QMessageBox::Question);
    QPushButton* yesButton = box.addButton(QString::fromUtf8(yes), QMessageBox::AcceptRole);
    box.setEscapeButton(box.addButton(QString::fromUtf8(no), QMessageBox::RejectRole));
    box.setDefaultButton(yesButton);
    const ModalCursorPause pause;
    box.exec();
    return box.clickedButton() == yesButton;
}

ReplaceAnswer QtUserInterface::AskToReplaceInBox(const ReplaceQuestion& question) {
    CentredMessageBox box;
    SetUpBox(box, question.text, question.details);
    box.setIcon(QMessageBox::Question);
    std::vector<std::pair<QAbstractButton*, ReplaceAnswer>> answers;
    for (const window_rules::ReplaceButton& button : window_rules::kReplaceButtons)
        answers.emplace_back(box.addButton(QString::fromUtf8(button.label), QMessageBox::AcceptRole), button.answer);
    // Replacing loses the modder's work: Enter does not choose it.
    box.setDefaultButton(static_cast<QPushButton*>(answers[1].first));
    box.setEscapeButton(answers.back().first);
    const ModalCursorPause pause;
    box.exec();
    for (const auto& [button, answer] : answers)
        if (box.clickedButton() == button) return answer;
    return ReplaceAnswer::Cancel;
}

std::unique_ptr<ProgressWindow> QtUserInterface::CreateProgress() {
    return std::make_unique<ProgressDialog>();
}

}  // namespace quelm::shell

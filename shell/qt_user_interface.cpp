#include "shell/qt_user_interface.h"

#include <QMessageBox>
#include <QPushButton>
#include <utility>

#include "actions/graphics_folder.h"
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
// program, with one OK button that Enter, Esc and the close box all press.
// Details, when there are any, open under "Show Details...".
void ShowBox(const std::string& text, QMessageBox::Icon icon, const std::string& details = {}) {
    CentredMessageBox box(icon, QString::fromLatin1(kApplicationTitle), QString::fromLocal8Bit(text));
    box.setObjectName(QStringLiteral("messageBox"));
    box.setTextFormat(Qt::PlainText);
    if (!details.empty()) box.setDetailedText(QString::fromLocal8Bit(details));
    box.setWindowModality(Qt::ApplicationModal);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    const ModalCursorPause pause;
    box.exec();
}

}  // namespace

std::optional<std::string> QtUserInterface::AskFileToOpen(DialogSettings& open) {
    if (nextOpenAnswer_) {
        open.fileName = *std::exchange(nextOpenAnswer_, std::nullopt);
        return open.fileName;
    }
    return AskFile(owner_, FileQuestion::Open, open);
}

std::optional<std::string> QtUserInterface::AskFileToSave(DialogSettings& save) {
    return AskFile(owner_, FileQuestion::Save, save);
}

void QtUserInterface::ShowMessage(const std::string& text) {
    if (!closing_) ShowBox(text, QMessageBox::NoIcon);
}

void QtUserInterface::ShowFailure(const std::string& text, const std::string& cause) {
    if (!closing_) ShowBox(text, QMessageBox::NoIcon, cause == text ? std::string() : cause);
}

void QtUserInterface::ShowErrorReport(const std::string& text) {
    if (!closing_) ShowBox(text, QMessageBox::Critical);
}

std::unique_ptr<ProgressWindow> QtUserInterface::CreateProgress() {
    return std::make_unique<ProgressDialog>();
}

}  // namespace quelm::shell

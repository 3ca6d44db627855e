#include "shell_win32/windows_user_interface.h"

#include <utility>

#include "shell_win32/progress_window.h"
#include "shell_win32/system_dialogs.h"

namespace quelm::win32 {
namespace {

std::optional<std::string> Ask(HWND owner, FileQuestion question, DialogSettings& settings) {
    std::optional<std::string> answer = Dialogs().askFile(owner, question, settings);
    if (answer) settings.fileName = *answer;
    return answer;
}

}  // namespace

std::optional<std::string> WindowsUserInterface::AskFileToOpen(DialogSettings& open) {
    if (nextOpenAnswer_) {
        open.fileName = *std::exchange(nextOpenAnswer_, std::nullopt);
        return open.fileName;
    }
    return Ask(owner_, FileQuestion::Open, open);
}

std::optional<std::string> WindowsUserInterface::AskFileToSave(DialogSettings& save) {
    return Ask(owner_, FileQuestion::Save, save);
}

void WindowsUserInterface::ShowMessage(const std::string& text) {
    if (!closing_) Dialogs().showBox(owner_, {BoxKind::Message, text, {}});
}

void WindowsUserInterface::ShowFailure(const std::string& text, const std::string& cause) {
    if (!closing_) Dialogs().showBox(owner_, {BoxKind::Failure, text, cause == text ? std::string() : cause});
}

void WindowsUserInterface::ShowErrorReport(const std::string& text) {
    if (!closing_) Dialogs().showBox(owner_, {BoxKind::Error, text, {}});
}

std::unique_ptr<ProgressWindow> WindowsUserInterface::CreateProgress() {
    return std::make_unique<ProgressWindowWin32>();
}

}  // namespace quelm::win32

#include "shell_win32/windows_user_interface.h"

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

std::optional<std::string> WindowsUserInterface::AskThroughOpenDialog(DialogSettings& open) {
    return Ask(owner_, FileQuestion::Open, open);
}

std::optional<std::string> WindowsUserInterface::AskFileToSave(DialogSettings& save) {
    return Ask(owner_, FileQuestion::Save, save);
}

void WindowsUserInterface::ShowBox(BoxKind kind, const std::string& text, const std::string& details) {
    Dialogs().showBox(owner_, {kind, text, details});
}

ReplaceAnswer WindowsUserInterface::AskToReplaceInBox(const ReplaceQuestion& question) {
    return Dialogs().askToReplace(owner_, question);
}

std::unique_ptr<ProgressWindow> WindowsUserInterface::CreateProgress() {
    return std::make_unique<ProgressWindowWin32>();
}

}  // namespace quelm::win32

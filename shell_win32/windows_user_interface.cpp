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

// While a progress window stays on top, the box belongs to it, so that it
// shows above it.
void WindowsUserInterface::ShowBox(BoxKind kind, const std::string& text, const std::string& details) {
    const ProgressWindowWin32* progress = ProgressWindowWin32::Shown();
    Dialogs().showBox(progress != nullptr ? progress->Handle() : owner_, {kind, text, details});
}

bool WindowsUserInterface::Confirm(const std::string& question, const char* yes, const char* no) {
    return Dialogs().confirm(owner_, question, yes, no);
}

ReplaceAnswer WindowsUserInterface::AskToReplaceInBox(const ReplaceQuestion& question) {
    return Dialogs().askToReplace(owner_, question);
}

std::unique_ptr<ProgressWindow> WindowsUserInterface::CreateProgress() {
    return std::make_unique<ProgressWindowWin32>();
}

}  // namespace quelm::win32

/*
 * Carries each user-interface call of the actions to the shared system dialogs. The open and save
 * questions go through one helper that also stores the chosen path in the settings. While a
 * progress window is shown, boxes and the replace question are given to it as owner so that they
 * appear above it. Confirm always keeps the main window as owner, and CreateProgress makes a new
 * Win32 progress window on each call.
 */
#include "shell_win32/windows_user_interface.h"

#include "shell_win32/progress_window.h"
#include "shell_win32/system_dialogs.h"

namespace quelm::win32 {
namespace {

// When a path is chosen, it is also stored in settings.fileName, which these settings carry into
// their next use; a cancelled dialog returns nullopt and leaves the settings unchanged.
std::optional<std::string> Ask(HWND owner, FileQuestion question, DialogSettings& settings) {
    std::optional<std::string> answer = Dialogs().askFile(owner, question, settings);
    if (answer) settings.fileName = *answer;
    return answer;
}

// While a progress window stays on top, boxes belong to it, so that they
// show above it.
HWND BoxOwner(HWND owner) {
    // A null result means no progress window is up, and then the main window stays the owner.
    const ProgressWindowWin32* progress = ProgressWindowWin32::Shown();
    return progress != nullptr ? progress->Handle() : owner;
}

}  // namespace

std::optional<std::string> WindowsUserInterface::AskThroughOpenDialog(DialogSettings& open) {
    return Ask(owner_, FileQuestion::Open, open);
}

std::optional<std::string> WindowsUserInterface::AskFileToSave(DialogSettings& save) {
    return Ask(owner_, FileQuestion::Save, save);
}

void WindowsUserInterface::ShowBox(BoxKind kind, const std::string& text, const std::string& details) {
    Dialogs().showBox(BoxOwner(owner_), {kind, text, details});
}

// Unlike ShowBox and AskToReplaceInBox, this keeps the main window as owner even while a progress
// window is shown.
bool WindowsUserInterface::Confirm(const std::string& question, const char* yes, const char* no) {
    return Dialogs().confirm(owner_, question, yes, no);
}

ReplaceAnswer WindowsUserInterface::AskToReplaceInBox(const ReplaceQuestion& question) {
    return Dialogs().askToReplace(BoxOwner(owner_), question);
}

std::unique_ptr<ProgressWindow> WindowsUserInterface::CreateProgress() {
    return std::make_unique<ProgressWindowWin32>();
}

}  // namespace quelm::win32

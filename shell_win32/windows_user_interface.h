// The user-interface operations of the actions on the Windows API: the file
// questions through the system's file dialogs owned by the main window, the
// message box with the failure's cause behind it, the general error report and
// the progress window.
#pragma once

#include <optional>
#include <string>

#include "actions/window_user_interface.h"
#include "shell_win32/win32_api.h"

namespace quelm::win32 {

class WindowsUserInterface : public WindowUserInterface {
public:
    // The owner holds the dialogs and boxes while they are shown.
    void SetOwner(HWND owner) { owner_ = owner; }

    std::optional<std::string> AskFileToSave(DialogSettings& save) override;
    std::unique_ptr<ProgressWindow> CreateProgress() override;
    // A box with two buttons; true when the user pressed the first.
    bool Confirm(const std::string& question, const char* yes, const char* no);

protected:
    std::optional<std::string> AskThroughOpenDialog(DialogSettings& open) override;
    void ShowBox(BoxKind kind, const std::string& text, const std::string& details) override;
    ReplaceAnswer AskToReplaceInBox(const ReplaceQuestion& question) override;

private:
    HWND owner_ = nullptr;
};

}  // namespace quelm::win32

// The user-interface operations of the actions on the Windows API: the file
// questions through the system's file dialogs owned by the main window, the
// message box with the failure's cause behind it, the general error report and
// the progress window.
#pragma once

#include <optional>
#include <string>

#include "actions/user_interface.h"
#include "shell_win32/win32_api.h"

namespace quelm::win32 {

class WindowsUserInterface : public UserInterface {
public:
    // The owner holds the dialogs and boxes while they are shown.
    explicit WindowsUserInterface(HWND owner = nullptr) : owner_(owner) {}
    void SetOwner(HWND owner) { owner_ = owner; }

    std::optional<std::string> AskFileToOpen(DialogSettings& open) override;
    std::optional<std::string> AskFileToSave(DialogSettings& save) override;
    void ShowMessage(const std::string& text) override;
    void ShowFailure(const std::string& text, const std::string& cause) override;
    void ShowErrorReport(const std::string& text) override;
    std::unique_ptr<ProgressWindow> CreateProgress() override;

    // The next open question is answered with the path, without a dialog, as
    // if the user had chosen it there; nullopt withdraws an answer that no
    // question took.
    void AnswerNextOpenQuestion(std::optional<std::string> path) { nextOpenAnswer_ = std::move(path); }
    // The program is ending once the running operation is done: the boxes it
    // still asks for are not shown.
    void CloseRequested() { closing_ = true; }

private:
    HWND owner_;
    std::optional<std::string> nextOpenAnswer_;
    bool closing_ = false;
};

}  // namespace quelm::win32

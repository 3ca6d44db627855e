// The user-interface operations of the actions, done with Qt: the file
// questions through dialogs of the owner window, the message box, the general
// error report and the progress window.
#pragma once

#include "actions/user_interface.h"

class QWidget;

namespace quelm::shell {

class QtUserInterface : public UserInterface {
public:
    // The owner holds each file question's dialog while it is shown.
    explicit QtUserInterface(QWidget& owner) : owner_(owner) {}

    std::optional<std::string> AskFileToOpen(DialogSettings& open) override;
    std::optional<std::string> AskFileToSave(DialogSettings& save) override;
    void ShowMessage(const std::string& text) override;
    // The message box with the failure's own text as its details.
    void ShowFailure(const std::string& text, const std::string& cause) override;
    void ShowErrorReport(const std::string& text) override;
    std::unique_ptr<ProgressWindow> CreateProgress() override;

    // The program is ending once the running operation is done: the boxes it
    // still asks for close again at once, unseen.
    void CloseRequested() { closing_ = true; }

private:
    QWidget& owner_;
    bool closing_ = false;
};

}  // namespace quelm::shell

// The user-interface operations of the actions, done with Qt: the file
// questions through dialogs of the owner window, the message box, the general
// error report and the progress window.
#pragma once

#include <optional>
#include <string>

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

    // The next open question is answered with the path, without a dialog, as
    // if the user had chosen it there; nullopt withdraws an answer that no
    // question took.
    void AnswerNextOpenQuestion(std::optional<std::string> path) { nextOpenAnswer_ = std::move(path); }

    // The program is ending once the running operation is done: the boxes it
    // still asks for close again at once, unseen.
    void CloseRequested() { closing_ = true; }

private:
    QWidget& owner_;
    std::optional<std::string> nextOpenAnswer_;
    bool closing_ = false;
};

}  // namespace quelm::shell

// The user-interface operations of the actions, done with Qt: the file
// questions through dialogs of the owner window, the message box, the general
// error report and the progress window.
#pragma once

#include <optional>
#include <string>

#include "actions/window_user_interface.h"

class QWidget;

namespace quelm::shell {

class QtUserInterface : public WindowUserInterface {
public:
    // The owner holds each file question's dialog while it is shown.
    explicit QtUserInterface(QWidget& owner) : owner_(owner) {}

    std::optional<std::string> AskFileToSave(DialogSettings& save) override;
    std::unique_ptr<ProgressWindow> CreateProgress() override;
    // A box with two buttons; true when the user pressed the first. Esc and
    // the close box press the second.
    bool Confirm(const std::string& question, const char* yes, const char* no);

protected:
    std::optional<std::string> AskThroughOpenDialog(DialogSettings& open) override;
    // The message box, with the details under "Show Details...".
    void ShowBox(BoxKind kind, const std::string& text, const std::string& details) override;
    ReplaceAnswer AskToReplaceInBox(const ReplaceQuestion& question) override;

private:
    QWidget& owner_;
};

}  // namespace quelm::shell

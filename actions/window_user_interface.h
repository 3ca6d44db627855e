// What the windows' user interfaces add to the actions' operations, alike in
// both: a file dropped or named at start answers the next open question
// without a dialog, a failure's cause goes behind its message unless it says
// the same, and once the program is closing no box is shown any more (and no
// file replaced).
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "actions/user_interface.h"

namespace quelm {

enum class BoxKind {
    Message,  // no icon
    Failure,  // no icon; the cause behind the message, where the user can open it
    Error,    // the general error report: the stop icon
};

class WindowUserInterface : public UserInterface {
public:
    std::optional<std::string> AskFileToOpen(DialogSettings& open) final {
        if (!nextOpenAnswer_) return AskThroughOpenDialog(open);
        open.fileName = *std::exchange(nextOpenAnswer_, std::nullopt);
        return open.fileName;
    }
    void ShowMessage(const std::string& text) final { Show(BoxKind::Message, text, {}); }
    void ShowFailure(const std::string& text, const std::string& cause) final {
        Show(BoxKind::Failure, text, TextHoldsCause(text, cause) ? std::string() : cause);
    }
    // Summed up in one box after the action (window_rules::ShowFailureSummary).
    void ShowEntryFailure(const std::string&, const std::string&) final {}
    void ShowErrorReport(const std::string& text) final { Show(BoxKind::Error, text, {}); }
    // Once the program is closing, nothing more is written.
    ReplaceAnswer AskToReplace(const ReplaceQuestion& question) final {
        return closing_ ? ReplaceAnswer::Cancel : AskToReplaceInBox(question);
    }

    // The next open question is answered with the path, without a dialog, as
    // if the user had chosen it there; nullopt withdraws an answer that no
    // question took.
    void AnswerNextOpenQuestion(std::optional<std::string> path) { nextOpenAnswer_ = std::move(path); }
    // The program is ending once the running operation is done: the boxes it
    // still asks for are not shown.
    void CloseRequested() { closing_ = true; }

protected:
    virtual std::optional<std::string> AskThroughOpenDialog(DialogSettings& open) = 0;
    // A box of the program's own, modal to the whole program, with one OK
    // button; details, when there are any, behind the text.
    virtual void ShowBox(BoxKind kind, const std::string& text, const std::string& details) = 0;
    // A box of the program's own with the question, its details behind it,
    // and the buttons of window_rules::kReplaceButtons; closing it cancels.
    virtual ReplaceAnswer AskToReplaceInBox(const ReplaceQuestion& question) = 0;

private:
    void Show(BoxKind kind, const std::string& text, const std::string& details) {
        if (!closing_) ShowBox(kind, text, details);
    }

    std::optional<std::string> nextOpenAnswer_;
    bool closing_ = false;
};

}  // namespace quelm

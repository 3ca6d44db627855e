// The user-interface operations on a terminal: file questions are answered
// from the command line, messages go to standard error (or the stream the
// options name), each failure with its cause behind it on the same line.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "actions/user_interface.h"

namespace quelm::cli {

class TerminalUi : public UserInterface {
public:
    struct Options {
        bool showProgress = false;  // a progress bar on the messages' stream
        std::FILE* output = stdout;     // what a command prints as its result
        std::FILE* messages = stderr;   // the messages and the progress bar
        // Files that differ from what a command would write in their place
        // are kept, not replaced; either way a note says how many.
        bool keepDiffering = false;
    };

    TerminalUi(std::optional<std::string> openAnswer, std::optional<std::string> saveAnswer, Options options);

    std::optional<std::string> AskFileToOpen(DialogSettings& open) override;
    std::optional<std::string> AskFileToSave(DialogSettings& save) override;
    void ShowMessage(const std::string& text) override;
    void ShowFailure(const std::string& text, const std::string& cause) override;
    void ShowErrorReport(const std::string& text) override;
    ReplaceAnswer AskToReplace(const ReplaceQuestion& question) override;
    std::unique_ptr<ProgressWindow> CreateProgress() override;
    // Each of an action's notes as a line "note: TEXT".
    void ShowNotes(const std::vector<std::string>& notes);

private:
    std::FILE* StartMessageLine();

    std::optional<std::string> openAnswer_;
    std::optional<std::string> saveAnswer_;
    Options options_;
    bool barOnLine_ = false;  // a progress bar's line waits for its end
};

}  // namespace quelm::cli

// A user-interface double: answers file questions from a script and records
// every message, error report and progress call.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "actions/user_interface.h"

namespace quelm::testing {

struct ProgressLog {
    std::vector<std::string> calls;  // "show CAPTION", "max N", "step", "remove"
    // The window's cancel button is never enabled; this stands in for it.
    bool cancelAfterFirstStep = false;
};

class ScriptedProgress : public ProgressWindow {
public:
    explicit ScriptedProgress(ProgressLog& log) : log_(log) {}
    ~ScriptedProgress() override { log_.calls.push_back("remove"); }
    void ShowProgress(const std::string& caption) override {
        log_.calls.push_back("show " + caption);
        cancelled_ = false;
    }
    void SetProgressMax(int maximum) override {
        log_.calls.push_back("max " + std::to_string(maximum));
    }
    void StepProgress() override {
        log_.calls.push_back("step");
        if (log_.cancelAfterFirstStep) cancelled_ = true;
    }
    bool Cancelled() const override { return cancelled_; }

private:
    ProgressLog& log_;
    bool cancelled_ = false;
};

class ScriptedUi : public UserInterface {
public:
    // Answers for the Open and Save dialogs, in order; nullopt is a cancel.
    std::deque<std::optional<std::string>> openAnswers;
    std::deque<std::optional<std::string>> saveAnswers;
    // The settings each question was asked with.
    std::vector<DialogSettings> openQuestions;
    std::vector<DialogSettings> saveQuestions;
    std::vector<std::string> messages;
    // The cause behind each message: empty for plain messages.
    std::vector<std::string> causes;
    std::vector<std::string> errorReports;
    ProgressLog progress;
    // Answers to the questions before replacing files, in order; none left
    // replaces them. The questions as asked.
    std::deque<ReplaceAnswer> replaceAnswers;
    std::vector<ReplaceQuestion> replaceQuestions;
    // Runs while the next Save question is open, as another program would.
    std::function<void()> duringSaveQuestion;
    // Runs while the next question whether to replace files is open.
    std::function<void()> duringReplaceQuestion;

    std::optional<std::string> AskFileToOpen(DialogSettings& open) override {
        return Answer(open, openAnswers, openQuestions);
    }
    std::optional<std::string> AskFileToSave(DialogSettings& save) override {
        if (duringSaveQuestion) std::exchange(duringSaveQuestion, nullptr)();
        return Answer(save, saveAnswers, saveQuestions);
    }
    void ShowMessage(const std::string& text) override { ShowFailure(text, {}); }
    void ShowFailure(const std::string& text, const std::string& cause) override {
        messages.push_back(text);
        causes.push_back(cause);
    }
    void ShowErrorReport(const std::string& text) override { errorReports.push_back(text); }
    ReplaceAnswer AskToReplace(const ReplaceQuestion& question) override {
        replaceQuestions.push_back(question);
        if (duringReplaceQuestion) std::exchange(duringReplaceQuestion, nullptr)();
        if (replaceAnswers.empty()) return ReplaceAnswer::Replace;
        const ReplaceAnswer answer = replaceAnswers.front();
        replaceAnswers.pop_front();
        return answer;
    }
    std::unique_ptr<ProgressWindow> CreateProgress() override {
        progress.calls.push_back("create");
        return std::make_unique<ScriptedProgress>(progress);
    }

private:
    static std::optional<std::string> Answer(DialogSettings& settings,
                                             std::deque<std::optional<std::string>>& answers,
                                             std::vector<DialogSettings>& questions) {
        questions.push_back(settings);
        if (answers.empty()) return std::nullopt;
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        if (answer) settings.fileName = *answer;
        return answer;
    }
};

}  // namespace quelm::testing

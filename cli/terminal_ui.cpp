/*
 * Carries out the user-interface operations on a terminal without asking anyone. Each file
 * question takes its answer from the command line once, and the replace question is answered from
 * the keep-differing option. Messages and the progress bar share one stream and the barOnLine_
 * flag. A message first closes an open bar line, and the bar's destructor closes it too, so no
 * text lands after a bar.
 */
#include "cli/terminal_ui.h"

#include <cstdio>
#include <utility>

namespace quelm::cli {

namespace {

// A one-line bar on standard error, redrawn at each whole percent.
class TerminalProgress : public ProgressWindow {
public:
    // barOnLine tells the messages that the bar's line is still open.
    TerminalProgress(bool visible, std::FILE* stream, bool& barOnLine)
        : visible_(visible), stream_(stream), barOnLine_(barOnLine) {}
    // Ends the open bar line so the next message or prompt starts on a line of its own.
    ~TerminalProgress() override {
        if (barOnLine_) std::fputs("\n", stream_);
        barOnLine_ = false;
    }
    void ShowProgress(const std::string& caption) override {
        caption_ = caption;
        // Until SetProgressMax is called, the steps count against 100.
        position_ = 0;
        maximum_ = 100;
        Draw();
    }
    // No redraw here; the next step draws with the new maximum.
    void SetProgressMax(int maximum) override { maximum_ = maximum; }
    void StepProgress() override {
        ++position_;
        Draw();
    }
    // A terminal run cannot be cancelled.
    bool Cancelled() const override { return false; }

private:
    void Draw() {
        if (!visible_) return;
        // The 64-bit product keeps 100 times a large position from overflowing: 3 of 7 gives 300 /
        // 7 = 42, and a maximum of 0 or less gives 0.
        int percent = maximum_ > 0 ? static_cast<int>(100LL * position_ / maximum_) : 0;
        // A redraw is skipped only while the same percent is already on the line; after a message
        // has closed the line, even an unchanged percent is drawn again, and the -1 start makes
        // the first draw happen.
        if (barOnLine_ && percent == drawnPercent_) return;
        // The carriage return redraws over the same line, and no newline follows, so the line
        // stays open.
        std::fprintf(stream_, "\r%s %3d%%", caption_.c_str(), percent);
        std::fflush(stream_);
        barOnLine_ = true;
        drawnPercent_ = percent;
    }

    bool visible_;
    std::FILE* stream_;
    bool& barOnLine_;
    std::string caption_;
    int position_ = 0;
    int maximum_ = 100;
    int drawnPercent_ = -1;
};

// Each answer is handed out once and then cleared, so a second question of the same kind gets
// nothing. A given answer is also stored as the dialog's file name.
std::optional<std::string> TakeAnswer(std::optional<std::string>& answer, DialogSettings& settings) {
    std::optional<std::string> given = std::exchange(answer, std::nullopt);
    if (given) settings.fileName = *given;
    return given;
}

}  // namespace

TerminalUi::TerminalUi(std::optional<std::string> openAnswer, std::optional<std::string> saveAnswer,
                       Options options)
    : openAnswer_(std::move(openAnswer)), saveAnswer_(std::move(saveAnswer)), options_(options) {}

std::optional<std::string> TerminalUi::AskFileToOpen(DialogSettings& open) { return TakeAnswer(openAnswer_, open); }

std::optional<std::string> TerminalUi::AskFileToSave(DialogSettings& save) { return TakeAnswer(saveAnswer_, save); }

void TerminalUi::ShowMessage(const std::string& text) { ShowFailure(text, {}); }

void TerminalUi::ShowFailure(const std::string& text, const std::string& cause) {
    std::FILE* messages = StartMessageLine();
    std::fwrite(text.data(), 1, text.size(), messages);
    // A cause of several lines, such as every line that would stop a
    // repack, follows on lines of its own.
    if (!TextHoldsCause(text, cause)) {
        // A one-line cause follows the text after ": ", while a cause of several lines starts on
        // the next line.
        std::fputs(cause.find('\n') == std::string::npos ? ": " : "\n", messages);
        std::fwrite(cause.data(), 1, cause.size(), messages);
    }
    std::fputs("\n", messages);
}

void TerminalUi::ShowNotes(const std::vector<std::string>& notes) {
    for (const std::string& note : notes) std::fprintf(StartMessageLine(), "note: %s\n", note.c_str());
}

// A message gets a line of its own, after what the command printed so far.
std::FILE* TerminalUi::StartMessageLine() {
    // Flushing the command's output first keeps its lines ahead of the message when both streams
    // reach one terminal.
    std::fflush(options_.output);
    if (barOnLine_) std::fputs("\n", options_.messages);
    barOnLine_ = false;
    return options_.messages;
}

ReplaceAnswer TerminalUi::AskToReplace(const ReplaceQuestion& question) {
    // Nothing is asked: -n keeps the file and anything else replaces it, and the matching note is
    // printed either way.
    ShowNotes({options_.keepDiffering ? question.keptNote : question.replacedNote});
    return options_.keepDiffering ? ReplaceAnswer::Keep : ReplaceAnswer::Replace;
}

void TerminalUi::ShowErrorReport(const std::string& text) { ShowFailure(text, {}); }

std::unique_ptr<ProgressWindow> TerminalUi::CreateProgress() {
    // The bar holds barOnLine_ by reference, so it must be destroyed before this TerminalUi.
    return std::make_unique<TerminalProgress>(options_.showProgress, options_.messages, barOnLine_);
}

}  // namespace quelm::cli

// Times one operation of the real main window, offscreen: from the button's
// press to the table painted after it. The window runs its own actions, its
// own progress window and its own table; only its file questions are
// answered here, in advance, as a user would answer them.
//
//   quelm_window_bench list ARCHIVE            open, then cancel the unpack's question
//   quelm_window_bench unpack ARCHIVE MANIFEST open, then unpack to MANIFEST's folder
//   quelm_window_bench repack MANIFEST ARCHIVE repack into ARCHIVE
//
// Prints the wall and the CPU milliseconds of the operation on one line. A
// message box that the operation would show is printed instead, and the exit
// status is then 1.
#include <QApplication>
#include <QFileInfo>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <utility>

#include "actions/failures.h"
#include "actions/repack.h"
#include "actions/unpack.h"
#include "shell/main_window.h"

namespace {

using quelm::DialogSettings;
using quelm::ProgressWindow;
using quelm::UserInterface;

// The window's own user interface with its two file questions answered.
class AnsweredQuestions : public UserInterface {
public:
    AnsweredQuestions(UserInterface& window, std::optional<std::string> open, std::optional<std::string> save)
        : window_(window), open_(std::move(open)), save_(std::move(save)) {}

    std::optional<std::string> AskFileToOpen(DialogSettings& open) override { return Answer(open, open_); }
    std::optional<std::string> AskFileToSave(DialogSettings& save) override { return Answer(save, save_); }
    void ShowMessage(const std::string& text) override { Shown(text); }
    void ShowFailure(const std::string& text, const std::string& cause) override { Shown(text + ": " + cause); }
    void ShowErrorReport(const std::string& text) override { Shown(text); }
    quelm::ReplaceAnswer AskToReplace(const quelm::ReplaceQuestion& question) override {
        Shown(question.text);
        return quelm::ReplaceAnswer::Replace;
    }
    std::unique_ptr<ProgressWindow> CreateProgress() override { return window_.CreateProgress(); }

    static bool AnyShown() { return shown_; }

private:
    static std::optional<std::string> Answer(DialogSettings& settings, const std::optional<std::string>& answer) {
        if (answer) settings.fileName = *answer;
        return answer;
    }
    static void Shown(const std::string& text) {
        std::fprintf(stderr, "message box: %s\n", text.c_str());
        shown_ = true;
    }

    UserInterface& window_;
    std::optional<std::string> open_;
    std::optional<std::string> save_;
    static inline bool shown_ = false;
};

quelm::shell::ToolbarActions AnsweredActions(std::optional<std::string> open, std::optional<std::string> save) {
    const auto answered = [open, save](auto action) {
        return [=](quelm::Workspace& workspace, UserInterface& window) {
            AnsweredQuestions ui(window, open, save);
            return quelm::RunAction(ui, [&] { return action(workspace, ui); });
        };
    };
    return {answered(quelm::actions::OpenAndUnpack), answered(quelm::actions::RepackFromManifest)};
}

int Usage() {
    std::fputs("usage: quelm_window_bench list ARCHIVE | unpack ARCHIVE MANIFEST | repack MANIFEST ARCHIVE\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const QString operation = arguments.value(1);
    const std::size_t files = operation == "list" ? 1 : 2;
    if ((operation != "list" && operation != "unpack" && operation != "repack") ||
        static_cast<std::size_t>(arguments.size()) != 2 + files)
        return Usage();
    // Absolute, as the file dialogs answer: the actions change the current folder.
    const auto answer = [&](int at) { return QFileInfo(arguments[at]).absoluteFilePath().toStdString(); };
    const std::string first = answer(2);
    const std::optional<std::string> second = files == 2 ? std::optional(answer(3)) : std::nullopt;

    quelm::shell::MainWindow window("", AnsweredActions(first, second));
    window.show();
    QApplication::processEvents();

    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    if (operation == "repack")
        window.OnRepack();
    else
        window.OnOpen();
    QApplication::processEvents();  // the view takes the table's new shape
    window.repaint();               // and paints it
    const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - start;
    const double cpu = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    std::printf("%.1f %.1f\n", wall.count(), cpu);
    return AnsweredQuestions::AnyShown() ? 1 : 0;
}

// Times one operation of the real main window, offscreen: from the button's
// press to the table painted after it. The window runs its own actions, its
// own progress window and its own table; only its file questions are
// answered here, in advance, as a user would answer them.
//
//   quelm_window_bench start                   show the empty window, nothing more
//   quelm_window_bench list ARCHIVE            open, then cancel the unpack's question
//   quelm_window_bench unpack ARCHIVE MANIFEST open, then unpack to MANIFEST's folder
//   quelm_window_bench repack MANIFEST ARCHIVE repack into ARCHIVE
//   quelm_window_bench filter ARCHIVE TEXT     list, then type TEXT into the filter box
//
// Prints on one line the wall and the CPU milliseconds of the operation, the
// steady clock's nanoseconds when the window was first painted and when a
// new directory was first painted in its table (0 if none was), and the CPU
// milliseconds of the process at that moment. The steady clock is the
// system's monotonic one, so that the caller can time both from the start of
// the process. A message box that the operation would show is printed
// instead, and the exit status is then 1.
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QTableView>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <utility>

#include "actions/failures.h"
#include "actions/repack.h"
#include "actions/unpack.h"
#include "shell/directory_table_model.h"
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

long long SteadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double CpuMilliseconds() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

int Usage() {
    std::fputs("usage: quelm_window_bench start | list ARCHIVE | unpack ARCHIVE MANIFEST | repack MANIFEST ARCHIVE | "
               "filter ARCHIVE TEXT\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const QString operation = arguments.value(1);
    const std::size_t files = operation == "start" ? 0 : operation == "list" ? 1 : 2;
    if ((operation != "start" && operation != "list" && operation != "unpack" && operation != "repack" &&
         operation != "filter") ||
        static_cast<std::size_t>(arguments.size()) != 2 + files)
        return Usage();
    // Absolute, as the file dialogs answer: the actions change the current folder.
    const auto answer = [&](int at) { return QFileInfo(arguments[at]).absoluteFilePath().toStdString(); };
    const std::optional<std::string> first = files > 0 ? std::optional(answer(2)) : std::nullopt;
    const bool filter = operation == "filter";
    const std::optional<std::string> second = files == 2 && !filter ? std::optional(answer(3)) : std::nullopt;

    quelm::shell::MainWindow window("", AnsweredActions(first, second));
    // Connected after the window's own handler, which paints the new rows.
    long long painted = 0;
    double paintedCpu = 0;
    auto* model = qobject_cast<quelm::shell::DirectoryTableModel*>(
        window.findChild<QTableView*>(QStringLiteral("directoryTable"))->model());
    QObject::connect(model, &quelm::shell::DirectoryTableModel::DirectoryReplaced, [&] {
        if (painted != 0) return;
        painted = SteadyNanoseconds();
        paintedCpu = CpuMilliseconds();
    });
    window.show();
    QApplication::processEvents();
    window.repaint();
    const long long shown = SteadyNanoseconds();
    QLineEdit* filterBox = window.findChild<QLineEdit*>(QStringLiteral("filterBox"));
    if (filter) {
        window.OnOpen();
        QApplication::processEvents();
    }

    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = CpuMilliseconds();
    if (filter)
        filterBox->setText(arguments[3]);
    else if (operation == "repack")
        window.OnRepack();
    else if (operation != "start")
        window.OnOpen();
    QApplication::processEvents();  // the view takes the table's new shape
    window.repaint();               // and paints it
    const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - start;
    std::printf("%.1f %.1f %lld %lld %.1f\n", wall.count(), CpuMilliseconds() - cpuStart, shown, painted, paintedCpu);
    return AnsweredQuestions::AnyShown() ? 1 : 0;
}

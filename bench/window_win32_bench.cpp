// Times the Windows window's listing: from the open button's press to the
// list view painted with the listed archive, the unpack's question cancelled.
// The window runs its own actions and list view; only the system's dialogs are
// answered here, in advance, as a user would answer them.
//
//   quelm_window_win32_bench ARCHIVE
//
// Prints the wall milliseconds of the whole open command, the rows listed,
// and the system's time (nanoseconds since 1970) when the window was first
// painted and when the list view was first painted with the listed rows, so
// that the caller can time both from the start of the process. A box that
// the listing would show is printed instead, and the exit status is then 1.
#include <chrono>
#include <cstdio>
#include <string>

#include "shell_win32/main_window.h"
#include "shell_win32/resource_ids.h"
#include "shell_win32/run_program.h"
#include "shell_win32/system_dialogs.h"

namespace {

long long SystemNanoseconds() {
    constexpr long long kFrom1601To1970 = 116444736000000000LL;  // in 100 ns
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    const long long ticks = (static_cast<long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    return (ticks - kFrom1601To1970) * 100;
}

long long listPainted = 0;

// Notes when the list view has painted more rows than the empty table's one.
LRESULT CALLBACK NotePaint(HWND view, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    const LRESULT result = DefSubclassProc(view, message, wParam, lParam);
    if (message == WM_PAINT && listPainted == 0 && ListView_GetItemCount(view) > 1) listPainted = SystemNanoseconds();
    return result;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: quelm_window_win32_bench ARCHIVE\n", stderr);
        return 2;
    }
    quelm::win32::InitialiseCommonControls();
    const std::string archive = argv[1];
    bool shown = false;
    const auto show = [&](const std::string& text) {
        std::fprintf(stderr, "message box: %s\n", text.c_str());
        shown = true;
    };
    quelm::win32::SetDialogs(
        {.askFile = [&](HWND, quelm::win32::FileQuestion question, const quelm::DialogSettings&) {
             return question == quelm::win32::FileQuestion::Open ? std::optional(archive) : std::nullopt;
         },
         .showBox = [&](HWND, const quelm::win32::Box& box) { show(box.text + " " + box.cause); },
         .askToReplace = [&](HWND, const quelm::ReplaceQuestion& question) {
             show(question.text);
             return quelm::ReplaceAnswer::Cancel;
         },
         .openObject = [](const std::string&) {},
         .confirm = [&](HWND, const std::string& question, const std::string&, const std::string&) {
             show(question);
             return false;
         }});

    quelm::win32::MainWindow window("");
    window.Show();
    UpdateWindow(window.Handle());
    const long long windowPainted = SystemNanoseconds();
    SetWindowSubclass(window.List().Handle(), NotePaint, 1, 0);
    const auto start = std::chrono::steady_clock::now();
    SendMessageW(window.Handle(), WM_COMMAND, QUELM_COMMAND_OPEN, 0);
    UpdateWindow(window.List().Handle());
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::printf("%.0f %d %lld %lld\n", took.count(), ListView_GetItemCount(window.List().Handle()), windowPainted,
                listPainted);
    return shown ? 1 : 0;
}

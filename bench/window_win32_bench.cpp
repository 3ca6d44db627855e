// Times the Windows window's listing: from the open button's press to the
// list view painted with the listed archive, the unpack's question cancelled.
// The window runs its own actions and list view; only the system's dialogs are
// answered here, in advance, as a user would answer them.
//
//   quelm_window_win32_bench ARCHIVE
//
// Prints the wall milliseconds of the listing and the rows listed. A box that
// the listing would show is printed instead, and the exit status is then 1.
#include <chrono>
#include <cstdio>
#include <string>

#include "shell_win32/main_window.h"
#include "shell_win32/resource_ids.h"
#include "shell_win32/run_program.h"
#include "shell_win32/system_dialogs.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: quelm_window_win32_bench ARCHIVE\n", stderr);
        return 2;
    }
    quelm::win32::InitialiseCommonControls();
    const std::string archive = argv[1];
    bool shown = false;
    quelm::win32::SetDialogs(
        {[&](HWND, quelm::win32::FileQuestion question, const quelm::DialogSettings&) {
             return question == quelm::win32::FileQuestion::Open ? std::optional(archive) : std::nullopt;
         },
         [&](HWND, const quelm::win32::Box& box) {
             std::fprintf(stderr, "message box: %s %s\n", box.text.c_str(), box.cause.c_str());
             shown = true;
         },
         [](const std::string&) {}});

    quelm::win32::MainWindow window("");
    window.Show();
    UpdateWindow(window.Handle());
    const auto start = std::chrono::steady_clock::now();
    SendMessageW(window.Handle(), WM_COMMAND, QUELM_COMMAND_OPEN, 0);
    UpdateWindow(window.List().Handle());
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::printf("%.0f %d\n", took.count(), ListView_GetItemCount(window.List().Handle()));
    return shown ? 1 : 0;
}

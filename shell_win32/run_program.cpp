/*
 * Starts the program: registers the common control classes, builds the main window and ends with
 * code 0 when the graphics-folder check fails. Otherwise it shows the window, opens any file given
 * and answers the message loop's exit code.
 */
#include "shell_win32/run_program.h"

#include "shell_win32/main_window.h"
#include "shell_win32/message_loop.h"

namespace quelm::win32 {

void InitialiseCommonControls() {
    const INITCOMMONCONTROLSEX controls{.dwSize = sizeof(INITCOMMONCONTROLSEX),
                                        .dwICC = ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS |
                                                 ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
}

int RunProgram(const std::string& graphicsFolder, const std::string& fileToOpen) {
    InitialiseCommonControls();
    MainWindow window(graphicsFolder);
    if (!window.CheckGraphicsFolder()) return 0;
    window.Show();
    if (!fileToOpen.empty()) window.OpenFile(fileToOpen);
    return RunMessageLoop();
}

}  // namespace quelm::win32

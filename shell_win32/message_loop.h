// The program's message loop, the loop of a modal window, and letting the
// pending messages run inside a long operation. Every loop hands keys to the
// main window's accelerators while that window takes input, and lets Tab and
// the arrow keys move between the controls of a window.
#pragma once

#include <vector>

#include "shell_win32/win32_api.h"

namespace quelm::win32 {

// The window whose accelerator table the loops use; none at start.
void SetAcceleratorTarget(HWND window, HACCEL accelerators);

// Runs until WM_QUIT; answers its exit code.
int RunMessageLoop();

// Hands every waiting message to its window and returns once none waits.
// A WM_QUIT taken meanwhile is posted again for the loop that ends on it.
void LetPendingMessagesRun();

// While it lives, the program's other windows take no input: every enabled
// top-level window of the thread but the one kept is disabled, and enabled
// again when it goes.
class OtherWindowsDisabled {
public:
    explicit OtherWindowsDisabled(HWND kept);
    ~OtherWindowsDisabled();
    OtherWindowsDisabled(const OtherWindowsDisabled&) = delete;
    OtherWindowsDisabled& operator=(const OtherWindowsDisabled&) = delete;

private:
    HWND kept_;
    std::vector<HWND> disabled_;
};

// Runs the messages of the program while the modal window is open, every
// other window of the program disabled, and returns once it is destroyed; a
// WM_QUIT meanwhile ends it and is posted again.
void RunModal(HWND window);

}  // namespace quelm::win32

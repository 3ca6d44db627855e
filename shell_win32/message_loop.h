// The program's message loop, the loop of a modal window, and letting the
// pending messages run inside a long operation. Every loop hands keys to the
// main window's accelerators while that window takes input, and lets Tab and
// the arrow keys move between the controls of a window.
#pragma once

#include "shell_win32/win32_api.h"

namespace quelm::win32 {

// The window whose accelerator table the loops use; none at start.
void SetAcceleratorTarget(HWND window, HACCEL accelerators);

// Runs until WM_QUIT; answers its exit code.
int RunMessageLoop();

// Hands every waiting message to its window and returns once none waits.
// A WM_QUIT taken meanwhile is posted again for the loop that ends on it.
void LetPendingMessagesRun();

// Runs the messages of the program while the modal window is open, its owner
// disabled, and returns once it is destroyed; a WM_QUIT meanwhile ends it and
// is posted again.
void RunModal(HWND window, HWND owner);

}  // namespace quelm::win32

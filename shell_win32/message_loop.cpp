/*
 * Routes every message of the program's loops through one dispatch step: first the accelerator
 * table of the registered target, then the dialog keys of the message's top-level window, then
 * ordinary translation and dispatch. The target and table are file-level state set by
 * SetAcceleratorTarget, so the main loop, the modal loop and the pending-message pump all see the
 * same keys.
 */
#include "shell_win32/message_loop.h"

namespace quelm::win32 {
namespace {

HWND acceleratorTarget = nullptr;
HACCEL acceleratorTable = nullptr;

void Dispatch(MSG& message) {
    // Keys reach the accelerators only while the target is enabled, so a modal window that
    // disabled the main window does not fire its commands.
    if (acceleratorTable != nullptr && IsWindowEnabled(acceleratorTarget) != FALSE &&
        TranslateAcceleratorW(acceleratorTarget, acceleratorTable, &message) != 0)
        return;
    HWND top = GetAncestor(message.hwnd, GA_ROOT);
    if (top != nullptr && IsDialogMessageW(top, &message) != FALSE) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

}  // namespace

void SetAcceleratorTarget(HWND window, HACCEL accelerators) {
    acceleratorTarget = window;
    acceleratorTable = accelerators;
}

int RunMessageLoop() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) Dispatch(message);
    return static_cast<int>(message.wParam);
}

void LetPendingMessagesRun() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
        // The pump stops and posts WM_QUIT again, so the outer loop still ends on it.
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        Dispatch(message);
    }
}

OtherWindowsDisabled::OtherWindowsDisabled(HWND kept) : kept_(kept) {
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM self) -> BOOL {
            auto& disabling = *reinterpret_cast<OtherWindowsDisabled*>(self);
            if (window != disabling.kept_ && IsWindowEnabled(window) != FALSE) {
                EnableWindow(window, FALSE);
                disabling.disabled_.push_back(window);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(this));
}

OtherWindowsDisabled::~OtherWindowsDisabled() {
    for (HWND window : disabled_)
        if (IsWindow(window) != FALSE) EnableWindow(window, TRUE);
}

void RunModal(HWND window) {
    // Lives for the whole loop; its destructor enables the other windows again once the modal
    // window is gone or a quit arrives.
    const OtherWindowsDisabled others(window);
    MSG message;
    while (IsWindow(window) != FALSE) {
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        Dispatch(message);
    }
}

}  // namespace quelm::win32

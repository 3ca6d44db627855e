#include "shell_win32/message_loop.h"

namespace quelm::win32 {
namespace {

HWND acceleratorTarget = nullptr;
HACCEL acceleratorTable = nullptr;

void Dispatch(MSG& message) {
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
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        Dispatch(message);
    }
}

void RunModal(HWND window, HWND owner) {
    const bool ownerWasEnabled = owner != nullptr && EnableWindow(owner, FALSE) == FALSE;
    MSG message;
    while (IsWindow(window) != FALSE) {
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        Dispatch(message);
    }
    if (ownerWasEnabled) EnableWindow(owner, TRUE);
}

}  // namespace quelm::win32

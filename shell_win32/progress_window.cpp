/*
 * Shows a topmost progress window that does not take focus, with a bar and a Cancel button laid
 * out once in the constructor at 96-dpi sizes. ShowProgress resets the bar to 0..100 in steps of
 * 1, clears the cancel flag, and registers the object as the one Shown() reports; the destructor
 * drops that registration. The owner then calls SetProgressMax and StepProgress once per item, and
 * each step can run pending messages. The Cancel command and the close box reach OnMessage, which
 * only sets the flag that the owner reads through Cancelled().
 */
#include "shell_win32/progress_window.h"

#include "actions/window_rules.h"
#include "shell_win32/message_loop.h"
#include "shell_win32/text.h"

namespace quelm::win32 {
namespace {

// Pending messages run at most this often: often enough for the windows to
// stay alive, and not once for each of 100,000 entries.
constexpr auto kMessagesInterval = std::chrono::milliseconds(15);
constexpr SIZE kClient{234, 88};
constexpr int kCancelId = IDCANCEL;  // also what Esc sends

// The window that Shown() answers. ShowProgress sets it and only the destruction of that same
// object clears it, so a window shown later takes over.
ProgressWindowWin32* shownProgress = nullptr;

}  // namespace

ProgressWindowWin32::ProgressWindowWin32() {
    Create(L"QuelmProgress", FromUtf8(window_rules::kProgressTitle), WS_POPUP | WS_CAPTION | WS_SYSMENU,
           WS_EX_TOPMOST | WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW, kClient, nullptr);
    // The font is kept in font_ because the window only holds its handle. It is set before the
    // controls are added because AddControl asks the parent for its font.
    font_ = FormFont(8, DpiOf(Handle()));
    SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    AddControl(Handle(), L"STATIC", L"", SS_ETCHEDFRAME, {4, 4, 225, 77});
    bar_ = AddControl(Handle(), PROGRESS_CLASSW, L"", 0, {12, 20, 209, 16});
    cancelButton_ = AddControl(Handle(), L"BUTTON", FromUtf8(window_rules::kCancel), BS_PUSHBUTTON | WS_TABSTOP,
                               {79, 48, 75, 25}, kCancelId);
}

ProgressWindowWin32::~ProgressWindowWin32() {
    // The pointer is cleared only when it still names this object, so destroying an older, hidden
    // window does not forget a newer one on screen.
    if (shownProgress == this) shownProgress = nullptr;
}

ProgressWindowWin32* ProgressWindowWin32::Shown() {
    return shownProgress;
}

void ProgressWindowWin32::ShowProgress(const std::string& caption) {
    SetWindowTextW(Handle(), FromProgramText(caption).c_str());
    CentreOnScreen(Handle());
    // SW_SHOWNOACTIVATE leaves the focus with the window that started the operation.
    ShowWindow(Handle(), SW_SHOWNOACTIVATE);
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    // The range is 0..100 until SetProgressMax changes it, and a step of 1 moves the bar one unit
    // per StepProgress.
    SendMessageW(bar_, PBM_SETRANGE32, 0, 100);
    SendMessageW(bar_, PBM_SETSTEP, 1, 0);
    SendMessageW(bar_, PBM_SETPOS, 0, 0);
    cancelled_ = false;
    EnableWindow(cancelButton_, TRUE);
    shownProgress = this;
    // Runs messages once so the window paints before the first step; the timestamp then starts the
    // interval after that run.
    LetPendingMessagesRun();
    lastMessages_ = std::chrono::steady_clock::now();
}

void ProgressWindowWin32::SetProgressMax(int maximum) {
    SendMessageW(bar_, PBM_SETRANGE32, 0, maximum);
}

void ProgressWindowWin32::StepProgress() {
    SendMessageW(bar_, PBM_STEPIT, 0, 0);
    const auto now = std::chrono::steady_clock::now();
    // With steps 5 ms apart, messages run only about every third step.
    if (now - lastMessages_ < kMessagesInterval) return;
    LetPendingMessagesRun();
    // The clock is read again after the messages, so time spent handling them does not count
    // toward the next interval.
    lastMessages_ = std::chrono::steady_clock::now();
}

void ProgressWindowWin32::Cancel() {
    cancelled_ = true;
    EnableWindow(cancelButton_, FALSE);
}

LRESULT ProgressWindowWin32::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            // Only the Cancel command acts; any other command is swallowed and answers 0.
            if (LOWORD(wParam) == kCancelId) Cancel();
            return 0;
        case WM_CLOSE:
            // The close box cancels; the window stays until its owner, which
            // still steps it, removes it.
            Cancel();
            return 0;
        default:
            return Window::OnMessage(message, wParam, lParam);
    }
}

}  // namespace quelm::win32

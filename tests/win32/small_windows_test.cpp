// The about window, the progress window and how the file dialogs are set up
// and answered, on the Windows API.
#include <gtest/gtest.h>

#include "shell_win32/about_window.h"
#include "shell_win32/message_loop.h"
#include "shell_win32/progress_window.h"
#include "shell_win32/system_dialogs.h"
#include "shell_win32/text.h"
#include "window_driver.h"

namespace quelm::testing {
namespace {

using namespace std::string_literals;

TEST(WindowsAboutWindow, AClickOnAnAddressHandsItsTextToTheShellAndKeepsTheWindow) {
    ScriptedDialogs dialogs;
    win32::AboutWindow about(nullptr);
    EXPECT_EQ(win32::WindowText(about.Handle()), L"Quelm V2.0.1");
    EXPECT_NE(GetWindowLongPtrW(about.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    // Each click is sent as Windows reports one: WM_COMMAND to the parent, with the label's
    // control id and STN_CLICKED in wParam and the label's handle as lParam.
    for (HWND label : {about.WebAddress(), about.SupportAddress()})
        SendMessageW(about.Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(label), STN_CLICKED),
                     reinterpret_cast<LPARAM>(label));
    // The ScriptedDialogs above records the texts in opened, in click order, in place of the
    // system shell.
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"https://quelm.example/", "support@quelm.example"}));
    EXPECT_TRUE(IsWindow(about.Handle()));
    SendMessageW(about.Handle(), WM_CLOSE, 0, 0);
    // Handle() reads null only once the window has been destroyed.
    EXPECT_EQ(about.Handle(), nullptr) << "the close box ends it";
}

TEST(WindowsAboutWindow, EscAndEnterCloseIt) {
    // A new window is made for each key, because the first key already destroys its window.
    for (const WPARAM key : {WPARAM{VK_ESCAPE}, WPARAM{VK_RETURN}}) {
        win32::AboutWindow about(nullptr);
        // The window is shown, brought to the foreground and focused so that the key reaches it as
        // a user's would.
        ShowWindow(about.Handle(), SW_SHOW);
        SetForegroundWindow(about.Handle());
        SetFocus(about.Handle());
        // As the message loops hand a key to the window: the dialog manager
        // makes it IDCANCEL or IDOK.
        PostMessageW(about.Handle(), WM_KEYDOWN, key, 0);
        // The posted key waits in the queue until this runs it; checked before this, the window
        // would still be open.
        RunPendingMessages();
        EXPECT_EQ(about.Handle(), nullptr) << key;
    }
}

TEST(WindowsModalWindows, LeaveTheProgramsOtherWindowsWithoutInputWhileOpen) {
    win32::AboutWindow modal(nullptr);
    win32::ProgressWindowWin32 other;
    {
        // While the guard lives, each of the program's windows other than the one it is given is
        // disabled. Leaving the scope enables them again.
        const win32::OtherWindowsDisabled disabled(modal.Handle());
        EXPECT_TRUE(IsWindowEnabled(modal.Handle()));
        EXPECT_FALSE(IsWindowEnabled(other.Handle()));
    }
    EXPECT_TRUE(IsWindowEnabled(other.Handle()));
}

TEST(WindowsProgressWindow, ShowsStepsAndCancelEscAndTheCloseBoxAskToStop) {
    win32::ProgressWindowWin32 progress;
    const LONG_PTR style = GetWindowLongPtrW(progress.Handle(), GWL_STYLE);
    EXPECT_NE(style & WS_SYSMENU, 0) << "a close box";
    EXPECT_NE(GetWindowLongPtrW(progress.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_FALSE(IsWindowVisible(progress.Handle()));
    progress.ShowProgress("Unpacking Azp");
    EXPECT_TRUE(IsWindowVisible(progress.Handle()));
    EXPECT_EQ(win32::WindowText(progress.Handle()), L"Unpacking Azp");
    // With a maximum of 4, three steps leave the bar at 3. PBM_GETRANGE with FALSE returns the
    // upper limit.
    progress.SetProgressMax(4);
    for (int step = 0; step < 3; ++step) progress.StepProgress();
    EXPECT_EQ(SendMessageW(progress.Bar(), PBM_GETPOS, 0, 0), 3);
    EXPECT_EQ(SendMessageW(progress.Bar(), PBM_GETRANGE, FALSE, 0), 4);

    const std::pair<const char*, UINT> requests[] = {{"Cancel or Esc", WM_COMMAND}, {"close box", WM_CLOSE}};
    for (const auto& [what, message] : requests) {
        // The loop expects ShowProgress to enable Cancel and clear the cancelled flag again, so
        // the second request starts like the first.
        progress.ShowProgress("Unpacking Azp");
        EXPECT_TRUE(IsWindowEnabled(progress.CancelButton())) << what;
        EXPECT_FALSE(progress.Cancelled()) << what;
        // Cancel and Esc both arrive as WM_COMMAND with IDCANCEL, and the close box arrives as
        // WM_CLOSE.
        SendMessageW(progress.Handle(), message, message == WM_COMMAND ? IDCANCEL : 0, 0);
        EXPECT_TRUE(progress.Cancelled()) << what;
        EXPECT_FALSE(IsWindowEnabled(progress.CancelButton())) << what << ": asked once";
        EXPECT_TRUE(IsWindowVisible(progress.Handle())) << what << ": the owner still steps it";
    }
}

TEST(WindowsFileDialogs, TakeTheActionsSettingsAndGiveTheFirstChosenFile) {
    // Filters come as parts separated by pipes. The dialog wants each part ended by a NUL and the
    // whole list by a second NUL, and the s suffix keeps the embedded NULs in the literal.
    EXPECT_EQ(win32::DialogFilter("*.azp|*.azp"), L"*.azp\0*.azp\0\0"s);
    EXPECT_EQ(win32::DialogFilter("Text|*.txt|All|*.*"), L"Text\0*.txt\0All\0*.*\0\0"s);
    EXPECT_EQ(win32::DefaultExtension("*.azp"), L"azp");
    EXPECT_EQ(win32::DefaultExtension(".txt"), L"txt");
    // A single choice is the full path. Several choices are the folder followed by each name, so
    // the first file is the folder, a backslash and the first name, and a root that already ends
    // in a backslash gets no second one.
    EXPECT_EQ(win32::FirstChosenFile(L"C:\\a\\Tanks.azp\0\0"s), L"C:\\a\\Tanks.azp");
    EXPECT_EQ(win32::FirstChosenFile(L"C:\\a\0One.azp\0Two.azp\0\0"s), L"C:\\a\\One.azp");
    EXPECT_EQ(win32::FirstChosenFile(L"C:\\\0One.azp\0\0"s), L"C:\\One.azp");
}

}  // namespace
}  // namespace quelm::testing

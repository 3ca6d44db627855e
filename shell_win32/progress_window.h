// The progress window of the long operations (unpack and repack): a small
// window above all others, with a bar and a Cancel button. Cancel, Esc and the
// close box ask the owner to stop after the step in hand. Stepping it lets
// pending messages run, which keeps the program alive.
#pragma once

#include <chrono>

#include "actions/user_interface.h"
#include "shell_win32/window.h"

namespace quelm::win32 {

class ProgressWindowWin32 : public Window, public ProgressWindow {
public:
    // Created hidden. Destroying the object removes the window.
    ProgressWindowWin32();
    ~ProgressWindowWin32() override;

    // The progress window on the screen, if any: boxes shown meanwhile
    // belong to it, so that they show above it.
    static ProgressWindowWin32* Shown();

    void ShowProgress(const std::string& caption) override;
    void SetProgressMax(int maximum) override;
    void StepProgress() override;
    bool Cancelled() const override { return cancelled_; }

    HWND Bar() const { return bar_; }
    HWND CancelButton() const { return cancelButton_; }

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Asks the owner to stop; the button then waits, disabled, for the owner
    // to remove the window.
    void Cancel();

    Font font_;
    HWND bar_ = nullptr;
    HWND cancelButton_ = nullptr;
    bool cancelled_ = false;
    std::chrono::steady_clock::time_point lastMessages_{};
};

}  // namespace quelm::win32

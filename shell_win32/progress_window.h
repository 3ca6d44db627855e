// The progress window of the long operations (unpack and repack): a small
// window above all others, without title-bar buttons, with a bar and a Cancel
// button that is never enabled. Stepping it lets pending messages run, which
// keeps the program alive.
#pragma once

#include <chrono>

#include "actions/user_interface.h"
#include "shell_win32/window.h"

namespace quelm::win32 {

class ProgressWindowWin32 : public Window, public ProgressWindow {
public:
    // Created hidden. Destroying the object removes the window.
    ProgressWindowWin32();

    void ShowProgress(const std::string& caption) override;
    void SetProgressMax(int maximum) override;
    void StepProgress() override;
    bool Cancelled() const override { return cancelled_; }

    HWND Bar() const { return bar_; }
    HWND CancelButton() const { return cancelButton_; }

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    Font font_;
    HWND bar_ = nullptr;
    HWND cancelButton_ = nullptr;
    bool cancelled_ = false;
    std::chrono::steady_clock::time_point lastMessages_{};
};

}  // namespace quelm::win32

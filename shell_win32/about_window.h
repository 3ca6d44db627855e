// The about window: name and version, a picture, credits, the web address and
// the support address, each of which the shell opens on a click. Modal; each
// opening gets a fresh window. Sizes stay those of 96 dots per inch, scaled to
// the screen as a whole.
#pragma once

#include "shell_win32/window.h"

namespace quelm::win32 {

class AboutWindow : public Window {
public:
    explicit AboutWindow(HWND owner);

    // Shows the window and returns once it is closed.
    void RunModal();
    HWND WebAddress() const { return webAddress_; }
    HWND SupportAddress() const { return supportAddress_; }

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    HWND AddLabel(const char* text, RECT place, DWORD style = 0, HFONT font = nullptr);
    void WritePictureCredit();
    void OpenAddress(HWND label);

    HWND owner_;
    Font font_;
    Font smallFont_;
    Font linkFont_;
    Bitmap picture_;
    Brush linkBackground_;
    HWND webAddress_ = nullptr;
    HWND supportAddress_ = nullptr;
};

}  // namespace quelm::win32

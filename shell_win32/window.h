// The base of the program's own windows: one window class per kind, the
// window's messages handed to its object, and the window destroyed with the
// object. Sizes are given at 96 dots per inch and scaled to the window's
// screen (the program is aware of each monitor's scale).
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "shell_win32/win32_api.h"

namespace quelm::win32 {

// A GDI object, deleted with its owner.
struct GdiDeleter {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
using Font = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiDeleter>;
using Bitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, GdiDeleter>;
using Brush = std::unique_ptr<std::remove_pointer_t<HBRUSH>, GdiDeleter>;

// The dots per inch of the window's screen.
int DpiOf(HWND window);
// A length at 96 dots per inch scaled to the dots per inch given.
int Scaled(int length, int dpi);
// "MS Sans Serif" at the given size in points, or in pixels at 96 dots per
// inch when pixels is true; underlined on request.
Font FormFont(int size, int dpi, bool pixels = false, bool underlined = false);

// A window's frame size for a client area of the given size.
SIZE FramedSize(DWORD style, DWORD extendedStyle, int width, int height, int dpi);
// Puts the window in the middle of its screen's work area.
void CentreOnScreen(HWND window);
// A child control with the window's font.
HWND AddControl(HWND parent, const wchar_t* windowClass, const std::wstring& text, DWORD style, RECT place, int id = 0,
                DWORD extendedStyle = 0);

class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window();

    HWND Handle() const { return handle_; }

protected:
    // Registers the kind's class once and creates the window. The client area
    // of the given size (at 96 dots per inch) gets its frame around it.
    void Create(const wchar_t* windowClass, const std::wstring& title, DWORD style, DWORD extendedStyle, SIZE client,
                HWND owner);
    // The window's messages; the default handling for those it leaves.
    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // The window was destroyed by the system (its owner went): the object
    // must no longer destroy it.
    virtual void OnDestroyed() {}

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND handle_ = nullptr;
};

}  // namespace quelm::win32

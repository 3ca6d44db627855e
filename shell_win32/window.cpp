/*
 * Scales 96-dpi lengths to a window's dpi and uses them to build fonts, frame sizes, centred
 * positions and child controls. Window ties an HWND to its object. Create registers the class on
 * first use with Procedure as its window procedure and passes this through CreateWindowExW. On
 * WM_NCCREATE, Procedure stores the object in GWLP_USERDATA and sets handle_, and later messages
 * go to the virtual OnMessage. WM_NCDESTROY cuts that link and calls OnDestroyed. The destructor
 * cuts the link itself before DestroyWindow.
 */
#include "shell_win32/window.h"

#include <stdexcept>

namespace quelm::win32 {
namespace {

constexpr int kBaseDpi = USER_DEFAULT_SCREEN_DPI;

}  // namespace

int DpiOf(HWND window) {
    const UINT dpi = window != nullptr ? GetDpiForWindow(window) : GetDpiForSystem();
    // A dpi of 0 from the system falls back to 96.
    return dpi != 0 ? static_cast<int>(dpi) : kBaseDpi;
}

int Scaled(int length, int dpi) {
    // MulDiv rounds the result: Scaled(75, 144) is 75*144/96 = 112.5, which rounds to 113.
    return MulDiv(length, dpi, kBaseDpi);
}

Font FormFont(int size, int dpi, bool pixels, bool underlined) {
    // A negative height asks for the character height. At 96 dpi, 8 points gives -MulDiv(8, 96,
    // 72) = -11.
    const int height = pixels ? -Scaled(size, dpi) : -MulDiv(size, dpi, 72);
    return Font(CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, underlined ? TRUE : FALSE, FALSE, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                            L"MS Sans Serif"));
}

SIZE FramedSize(DWORD style, DWORD extendedStyle, int width, int height, int dpi) {
    RECT frame{0, 0, Scaled(width, dpi), Scaled(height, dpi)};
    // The rectangle grows outward by the frame, so its new width and height are the framed size.
    AdjustWindowRectExForDpi(&frame, style, FALSE, extendedStyle, static_cast<UINT>(dpi));
    return {frame.right - frame.left, frame.bottom - frame.top};
}

void CentreOnScreen(HWND window) {
    MONITORINFO screen{.cbSize = sizeof(MONITORINFO)};
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &screen);
    RECT frame;
    GetWindowRect(window, &frame);
    const RECT& area = screen.rcWork;
    const LONG width = frame.right - frame.left;
    const LONG height = frame.bottom - frame.top;
    // Example: a work area from 0 to 1920 and a window 400 wide give a left edge of 760.
    SetWindowPos(window, nullptr, area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND AddControl(HWND parent, const wchar_t* windowClass, const std::wstring& text, DWORD style, RECT place, int id,
                DWORD extendedStyle) {
    const int dpi = DpiOf(parent);
    // The RECT is read as left, top, width and height, since right and bottom are passed as the
    // width and height.
    HWND control = CreateWindowExW(extendedStyle, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style,
                                   Scaled(place.left, dpi), Scaled(place.top, dpi), Scaled(place.right, dpi),
                                   Scaled(place.bottom, dpi), parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, static_cast<WPARAM>(SendMessageW(parent, WM_GETFONT, 0, 0)), FALSE);
    return control;
}

Window::~Window() {
    if (handle_ == nullptr) return;
    // Clearing the user data first sends the destroy messages to DefWindowProcW, because the
    // derived object's OnMessage and OnDestroyed overrides are already gone by now.
    SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
    DestroyWindow(handle_);
}

void Window::Create(const wchar_t* windowClass, const std::wstring& title, DWORD style, DWORD extendedStyle,
                    SIZE client, HWND owner) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW kind{};
    // The class is registered once per name. Later Create calls with that name reuse it, along
    // with its procedure, icon and background.
    if (GetClassInfoExW(instance, windowClass, &kind) == FALSE) {
        kind = {.cbSize = sizeof(WNDCLASSEXW), .lpfnWndProc = Procedure, .hInstance = instance,
                .hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1)), .hCursor = LoadCursorW(nullptr, IDC_ARROW),
                .hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), .lpszClassName = windowClass};
        RegisterClassExW(&kind);
    }
    const int dpi = DpiOf(owner);
    const SIZE framed = FramedSize(style, extendedStyle, client.cx, client.cy, dpi);
    CreateWindowExW(extendedStyle, windowClass, title.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT, framed.cx,
                    framed.cy, owner, nullptr, instance, this);
    // Procedure sets handle_ during CreateWindowExW, so null here means creation failed.
    if (handle_ == nullptr) throw std::runtime_error("The window cannot be created");
}

LRESULT Window::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(handle_, message, wParam, lParam);
}

LRESULT CALLBACK Window::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // lpCreateParams is the this passed by Create. It is stored before any other message so that
    // every later message finds the object.
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->handle_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages that arrive before WM_NCCREATE, or after the link is cut, get the default handling.
    if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        self->handle_ = nullptr;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        // handle_ is already null, so the object's destructor will not call DestroyWindow again.
        self->OnDestroyed();
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->OnMessage(message, wParam, lParam);
}

}  // namespace quelm::win32

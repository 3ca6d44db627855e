#include "shell_win32/about_window.h"

#include "actions/window_rules.h"
#include "shell_win32/message_loop.h"
#include "shell_win32/resource_ids.h"
#include "shell_win32/system_dialogs.h"
#include "shell_win32/text.h"

namespace quelm::win32 {
namespace {

constexpr SIZE kClient{341, 232};
// The panel's place; the controls' places are given from its corner.
constexpr POINT kPanel{4, 4};
constexpr int kTextPixels = 11;
constexpr int kSmallTextPixels = 8;
constexpr int kWebAddressId = 1;
constexpr int kSupportAddressId = 2;

RECT InPanel(RECT place) {
    return {place.left + kPanel.x, place.top + kPanel.y, place.right, place.bottom};
}

// A text's size in the window's font.
SIZE TextSize(HWND label, const std::wstring& text) {
    HDC device = GetDC(label);
    const HGDIOBJ was = SelectObject(device, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(device, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(device, was);
    ReleaseDC(label, device);
    return size;
}

}  // namespace

AboutWindow::AboutWindow(HWND owner) : owner_(owner) {
    Create(L"QuelmAbout", FromUtf8(window_rules::kAboutTitle), WS_POPUP | WS_CAPTION | WS_SYSMENU,
           WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, kClient, owner);
    const int dpi = DpiOf(Handle());
    font_ = FormFont(kTextPixels, dpi, true);
    smallFont_ = FormFont(kSmallTextPixels, dpi, true);
    linkFont_ = FormFont(kTextPixels, dpi, true, true);
    linkBackground_.reset(CreateSolidBrush(GetSysColor(COLOR_SCROLLBAR)));
    SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    AddControl(Handle(), L"STATIC", L"", SS_ETCHEDFRAME, {kPanel.x, kPanel.y, 333, 225});

    picture_.reset(static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(QUELM_ABOUT_PICTURE),
                                                   IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    HWND image = AddControl(Handle(), L"STATIC", L"", SS_BITMAP | SS_REALSIZECONTROL, InPanel({92, 20, 164, 94}));
    SendMessageW(image, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture_.get()));
    pictureCredit_ = AddLabel("By Quelm", {208, 24, 0, 0});
    SendMessageW(pictureCredit_, WM_SETFONT, reinterpret_cast<WPARAM>(smallFont_.get()), FALSE);
    SetWindowPos(pictureCredit_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

    AddLabel("Credits :", {12, 124, 0, 0});
    AddLabel("Authors :", {28, 152, 60, 0});
    AddLabel("Quelm", {92, 152, 0, 0});
    webAddress_ = AddLabel(window_rules::kWebAddress, {28, 172, 0, 0}, SS_NOTIFY);
    SetWindowLongPtrW(webAddress_, GWLP_ID, kWebAddressId);
    SendMessageW(webAddress_, WM_SETFONT, reinterpret_cast<WPARAM>(linkFont_.get()), FALSE);
    AddLabel("Support :", {12, 196, 60, 0}, SS_RIGHT);
    supportAddress_ = AddLabel(window_rules::kSupportAddress, {92, 196, 0, 0}, SS_NOTIFY);
    SetWindowLongPtrW(supportAddress_, GWLP_ID, kSupportAddressId);
    CentreOnScreen(Handle());
}

// A label as wide as its text unless a width is given, one line high.
HWND AboutWindow::AddLabel(const char* text, RECT place, DWORD style) {
    const std::wstring wide = FromUtf8(text);
    HWND label = AddControl(Handle(), L"STATIC", wide, style, InPanel(place));
    const int dpi = DpiOf(Handle());
    const SIZE size = TextSize(label, wide);
    const int width = place.right > 0 ? Scaled(place.right, dpi) : size.cx + Scaled(2, dpi);
    SetWindowPos(label, nullptr, 0, 0, width, size.cy + Scaled(2, dpi), SWP_NOMOVE | SWP_NOZORDER);
    return label;
}

void AboutWindow::RunModal() {
    ShowWindow(Handle(), SW_SHOW);
    win32::RunModal(Handle(), owner_);
}

// The shell's answer is not used: a text it cannot open changes nothing here.
void AboutWindow::OpenAddress(HWND label) {
    const std::string text = ToProgramText(WindowText(label));
    try {
        Dialogs().openObject(text);
    } catch (...) {
    }
}

LRESULT AboutWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            if (const auto label = reinterpret_cast<HWND>(lParam);
                HIWORD(wParam) == STN_CLICKED && (label == webAddress_ || label == supportAddress_))
                OpenAddress(label);
            // The window has no button of its own: Esc (IDCANCEL) leaves it open.
            return 0;
        case WM_CTLCOLORSTATIC: {
            const auto label = reinterpret_cast<HWND>(lParam);
            const auto device = reinterpret_cast<HDC>(wParam);
            if (label == webAddress_) {
                SetTextColor(device, RGB(0, 0, 255));
                SetBkColor(device, GetSysColor(COLOR_SCROLLBAR));
                return reinterpret_cast<LRESULT>(linkBackground_.get());
            }
            if (label == pictureCredit_) {
                SetTextColor(device, RGB(255, 255, 255));
                SetBkMode(device, TRANSPARENT);
                return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
            }
            return Window::OnMessage(message, wParam, lParam);
        }
        case WM_SETCURSOR:
            if (reinterpret_cast<HWND>(wParam) == webAddress_) {
                SetCursor(LoadCursorW(nullptr, IDC_APPSTARTING));
                return TRUE;
            }
            return Window::OnMessage(message, wParam, lParam);
        case WM_CLOSE:
            // Enabled again before the window goes, so that the owner takes
            // the activation back.
            EnableWindow(owner_, TRUE);
            DestroyWindow(Handle());
            return 0;
        default:
            return Window::OnMessage(message, wParam, lParam);
    }
}

}  // namespace quelm::win32

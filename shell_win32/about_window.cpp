#include "shell_win32/about_window.h"

#include <algorithm>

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
constexpr POINT kPicture{92, 20};
constexpr POINT kPictureCredit{208, 24};
constexpr int kWebAddressId = 1;
constexpr int kSupportAddressId = 2;

RECT InPanel(RECT place) {
    return {place.left + kPanel.x, place.top + kPanel.y, place.right, place.bottom};
}

}  // namespace

AboutWindow::AboutWindow(HWND owner) : owner_(owner) {
    Create(L"QuelmAbout", FromUtf8(window_rules::kAboutTitle), WS_POPUP | WS_CAPTION | WS_SYSMENU,
           WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, kClient, owner);
    const int dpi = DpiOf(Handle());
    font_ = FormFont(kTextPixels, dpi, true);
    smallFont_ = FormFont(kSmallTextPixels, USER_DEFAULT_SCREEN_DPI, true);  // on the picture, which scales with its control
    linkFont_ = FormFont(kTextPixels, dpi, true, true);
    linkBackground_.reset(CreateSolidBrush(GetSysColor(COLOR_SCROLLBAR)));
    SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    AddControl(Handle(), L"STATIC", L"", SS_ETCHEDFRAME, {kPanel.x, kPanel.y, 333, 225});

    picture_.reset(static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(QUELM_ABOUT_PICTURE),
                                                   IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    WritePictureCredit();
    HWND image = AddControl(Handle(), L"STATIC", L"", SS_BITMAP | SS_REALSIZECONTROL,
                            InPanel({kPicture.x, kPicture.y, 164, 94}));
    SendMessageW(image, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture_.get()));

    AddLabel("Credits :", {12, 124, 0, 0});
    AddLabel("Authors :", {28, 152, 60, 0});
    AddLabel("Quelm", {92, 152, 0, 0});
    webAddress_ = AddLabel(window_rules::kWebAddress, {28, 172, 0, 0}, SS_NOTIFY, linkFont_.get());
    SetWindowLongPtrW(webAddress_, GWLP_ID, kWebAddressId);
    AddLabel("Support :", {12, 196, 60, 0}, SS_RIGHT);
    supportAddress_ = AddLabel(window_rules::kSupportAddress, {92, 196, 0, 0}, SS_NOTIFY);
    SetWindowLongPtrW(supportAddress_, GWLP_ID, kSupportAddressId);
    CentreOnScreen(Handle());
}

// A label one line high, as wide as its text or as the width given, whichever
// is more: a font wider than the one the places were made for cuts nothing
// off. A right-aligned label keeps its right edge.
HWND AboutWindow::AddLabel(const char* text, RECT place, DWORD style, HFONT font) {
    const std::wstring wide = FromUtf8(text);
    if ((style & SS_TYPEMASK) == SS_LEFT) style |= SS_LEFTNOWORDWRAP;
    HWND label = AddControl(Handle(), L"STATIC", wide, style, InPanel(place));
    if (font != nullptr) SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    const int dpi = DpiOf(Handle());
    const SIZE size = TextMeasure(label).Size(wide);
    const int given = Scaled(place.right, dpi);
    const int width = std::max(given, static_cast<int>(size.cx) + Scaled(2, dpi));
    const int left = Scaled(InPanel(place).left, dpi) - ((style & SS_RIGHT) != 0 ? width - given : 0);
    SetWindowPos(label, nullptr, left, Scaled(InPanel(place).top, dpi), width, size.cy + Scaled(2, dpi), SWP_NOZORDER);
    return label;
}

// The credit line over the picture's upper right part: white, small, on the
// picture itself, so that nothing is drawn between the two.
void AboutWindow::WritePictureCredit() {
    HDC device = CreateCompatibleDC(nullptr);
    const HGDIOBJ wasPicture = SelectObject(device, picture_.get());
    const HGDIOBJ wasFont = SelectObject(device, smallFont_.get());
    SetTextColor(device, RGB(255, 255, 255));
    SetBkMode(device, TRANSPARENT);
    const std::wstring credit = L"By Quelm";
    TextOutW(device, kPictureCredit.x - kPicture.x, kPictureCredit.y - kPicture.y, credit.c_str(),
             static_cast<int>(credit.size()));
    SelectObject(device, wasFont);
    SelectObject(device, wasPicture);
    DeleteDC(device);
}

void AboutWindow::RunModal() {
    ShowWindow(Handle(), SW_SHOW);
    win32::RunModal(Handle());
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
            // The window has no button of its own: Esc (IDCANCEL) and Enter
            // (IDOK) close it.
            if (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK) PostMessageW(Handle(), WM_CLOSE, 0, 0);
            return 0;
        case WM_CTLCOLORSTATIC: {
            const auto label = reinterpret_cast<HWND>(lParam);
            const auto device = reinterpret_cast<HDC>(wParam);
            if (label == webAddress_) {
                SetTextColor(device, RGB(0, 0, 255));
                SetBkColor(device, GetSysColor(COLOR_SCROLLBAR));
                return reinterpret_cast<LRESULT>(linkBackground_.get());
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
            // The owner is enabled again before the window goes, so that it
            // takes the activation back.
            EnableWindow(owner_, TRUE);
            DestroyWindow(Handle());
            return 0;
        default:
            return Window::OnMessage(message, wParam, lParam);
    }
}

}  // namespace quelm::win32

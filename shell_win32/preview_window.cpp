/*
 * Builds a top-level window for one archive entry from facts that window_rules reads once, in the
 * constructor: a zoom list, an attribute switch, an optional export button, three text labels and
 * a PictureViewWin32. The constructor creates the window, sets its font, reads the entry, builds
 * the controls and draws the picture, and only then places the window beside its owner, lays the
 * controls out and shows it. When the facts carry a reason instead of a picture, the view is
 * hidden and the controls that act on it are disabled. The switch recolours the stored view
 * through DrawPicture; a zoom change goes straight to the picture view.
 */
#include "shell_win32/preview_window.h"

#include <windowsx.h>

#include <algorithm>

#include "shell_win32/text.h"

namespace quelm::win32 {
namespace {

// Control IDs that OnMessage matches in WM_COMMAND.
constexpr int kZoomId = 1;
constexpr int kShowAttributeId = 2;
constexpr int kPictureId = 3;
constexpr int kExportId = 4;
// Sizes before scaling to the window's DPI with Scaled; kLine is the height of one text line of a
// label.
constexpr int kExportWidth = 100;
constexpr int kPreviewHintWidth = 300;
constexpr int kMargin = 8;
constexpr int kLine = 18;
constexpr int kControlRow = 24;
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

RECT WindowRect(HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    return frame;
}

window_rules::Rect ToRect(const RECT& rect) {
    // Turns edges into origin and extent: {10, 20, 110, 70} gives left 10, top 20, width 100,
    // height 50.
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

std::wstring ShownText(HWND control) {
    // A hidden label reads as empty, which is how the text getters report a line that is not
    // shown.
    return IsWindowVisible(control) != FALSE ? WindowText(control) : std::wstring();
}

}  // namespace

PreviewWindowWin32::PreviewWindowWin32(const std::string& archivePath, const DirectoryEntry& entry, HWND owner,
                                       int othersOpen, std::function<void()> exportPicture)
    : exportPictureAction_(std::move(exportPicture)) {
    // Created at the rules' preview size; it is moved once its real frame size is known.
    Create(L"QuelmPreview", FromProgramText(entry.name), kStyle, 0,
           {window_rules::kPreviewWidth, window_rules::kPreviewHeight}, owner);
    font_ = FormFont(8, DpiOf(Handle()));
    SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    window_rules::EntryFacts facts = window_rules::ReadEntryFacts(archivePath, entry);
    // The view is moved out before CreateControls, which uses only the texts of facts.
    view_ = std::move(facts.view);
    CreateControls(facts);
    DrawPicture();

    MONITORINFO screen{.cbSize = sizeof(MONITORINFO)};
    // The owner's monitor, or else the primary one, gives the work area the placement must stay
    // inside.
    GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY), &screen);
    const window_rules::Rect frame = ToRect(WindowRect(Handle()));
    const window_rules::Rect at = window_rules::PlaceBesideOwner(ToRect(WindowRect(owner)), {frame.width, frame.height},
                                                                 othersOpen, ToRect(screen.rcWork));
    SetWindowPos(Handle(), nullptr, at.left, at.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Runs here because WM_SIZE during creation skipped it, before picture_ existed.
    Layout();
    ShowWindow(Handle(), SW_SHOW);
}

void PreviewWindowWin32::CreateControls(const window_rules::EntryFacts& facts) {
    // For a drop-down list the 120-pixel height is that of the open list, not of the closed box.
    zoom_ = AddControl(Handle(), WC_COMBOBOXW, L"", CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL, {0, 0, 70, 120},
                       kZoomId);
    for (const window_rules::ZoomChoice& choice : window_rules::kZoomChoices)
        ComboBox_AddString(zoom_, FromUtf8(choice.label).c_str());
    // The picture view's zoom is not set here; it changes only on a selection change or through
    // ChooseZoom.
    ComboBox_SetCurSel(zoom_, 0);
    showAttribute_ = AddControl(Handle(), L"BUTTON", FromUtf8(window_rules::kShowAttribute),
                                BS_AUTOCHECKBOX | WS_TABSTOP, {0, 0, 200, 20}, kShowAttributeId);
    AddHint(showAttribute_, window_rules::kShowAttributeHint);
    // The button exists only with an export action; each later use of exportPicture_ checks it for
    // null.
    if (exportPictureAction_)
        exportPicture_ = AddControl(Handle(), L"BUTTON", FromUtf8(window_rules::kExportPng),
                                    BS_PUSHBUTTON | WS_TABSTOP, {}, kExportId);
    sizes_ = AddControl(Handle(), L"STATIC", FromUtf8(facts.sizes), SS_LEFT, {});
    anchors_ = AddControl(Handle(), L"STATIC", FromUtf8(facts.anchors), SS_LEFT, {});
    // Empty anchors hide their label, and Layout then gives it no room.
    if (facts.anchors.empty()) ShowWindow(anchors_, SW_HIDE);
    message_ = AddControl(Handle(), L"STATIC", FromProgramText(facts.instead), SS_LEFT, {});
    picture_ = std::make_unique<PictureViewWin32>(Handle(), kPictureId);
    // A non-empty reason hides the picture instead and disables the zoom, the switch and the
    // export button, as there is nothing to act on.
    if (facts.instead.empty()) {
        ShowWindow(message_, SW_HIDE);
    } else {
        ShowWindow(picture_->Handle(), SW_HIDE);
        EnableWindow(zoom_, FALSE);
        EnableWindow(showAttribute_, FALSE);
        if (exportPicture_ != nullptr) EnableWindow(exportPicture_, FALSE);
    }
}

// A hint that shows while the pointer rests on the control; its tooltip
// window is this window's and goes with it.
void PreviewWindowWin32::AddHint(HWND control, const char* text) {
    HWND tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle(), nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    std::wstring hint = FromUtf8(text);
    // TTF_IDISHWND makes uId the control's handle, and TTF_SUBCLASS lets the tooltip watch the
    // control's mouse messages itself.
    TTTOOLINFOW tool{.cbSize = sizeof(TTTOOLINFOW), .uFlags = TTF_IDISHWND | TTF_SUBCLASS, .hwnd = Handle(),
                     .uId = reinterpret_cast<UINT_PTR>(control), .lpszText = hint.data()};
    SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    // Long hints wrap at this scaled width.
    SendMessageW(tips, TTM_SETMAXTIPWIDTH, 0, Scaled(kPreviewHintWidth, DpiOf(Handle())));
}

// The zoom and the switch on top, each on a line of its own, then the facts,
// the message and the picture in the rest.
void PreviewWindowWin32::Layout() {
    const int dpi = DpiOf(Handle());
    RECT client{};
    GetClientRect(Handle(), &client);
    const int margin = Scaled(kMargin, dpi);
    // Clamped at 0 so a window narrower than its margins gives no negative width.
    const int width = std::max(0, static_cast<int>(client.right) - 2 * margin);
    const int line = Scaled(kLine, dpi);
    int top = margin;
    SetWindowPos(zoom_, nullptr, margin, top, Scaled(70, dpi), Scaled(120, dpi), SWP_NOZORDER);
    if (exportPicture_ != nullptr)
        SetWindowPos(exportPicture_, nullptr, margin + width - Scaled(kExportWidth, dpi), top,
                     Scaled(kExportWidth, dpi), Scaled(22, dpi), SWP_NOZORDER);
    top += Scaled(kControlRow, dpi);
    SetWindowPos(showAttribute_, nullptr, margin, top, width, Scaled(22, dpi), SWP_NOZORDER);
    // Half a margin separates the controls from the text labels.
    top += Scaled(kControlRow, dpi) + margin / 2;
    for (HWND label : {sizes_, anchors_, message_}) {
        if (IsWindowVisible(label) == FALSE) continue;
        // With a scaled line of 18, the sizes and anchors labels take 36 pixels each and the
        // message 72.
        const int height = label == message_ ? 4 * line : 2 * line;
        SetWindowPos(label, nullptr, margin, top, width, height, SWP_NOZORDER);
        top += height;
    }
    // The picture takes the rest down to the bottom margin, never a negative height.
    SetWindowPos(picture_->Handle(), nullptr, margin, top, width,
                 std::max(0, static_cast<int>(client.bottom) - margin - top), SWP_NOZORDER);
}

int PreviewWindowWin32::Zoom() const {
    // No selection (CB_ERR, -1) counts as the first choice, and an index past the table as the
    // last.
    const auto chosen = static_cast<std::size_t>(std::max(0, ComboBox_GetCurSel(zoom_)));
    return window_rules::kZoomChoices[std::min(chosen, window_rules::kZoomChoices.size() - 1)].zoom;
}

void PreviewWindowWin32::DrawPicture() {
    // Without a picture the view stays empty, so ShowsPicture answers false.
    if (!view_.HasPicture()) return;
    const bool attribute = Button_GetCheck(showAttribute_) == BST_CHECKED;
    std::vector<std::uint32_t> colours(view_.pixels.size());
    for (int y = 0; y < view_.height; ++y)
        for (int x = 0; x < view_.width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * view_.width + static_cast<std::size_t>(x);
            // Each colour depends on the pixel, its position and whether the attribute is shown,
            // so the whole picture is rebuilt whenever the switch changes.
            colours[at] = images::ShownColour(view_.pixels[at], x, y, attribute);
        }
    picture_->SetPicture(std::move(colours), view_.width, view_.height);
}

std::wstring PreviewWindowWin32::SizesText() const {
    return ShownText(sizes_);
}
std::wstring PreviewWindowWin32::AnchorsText() const {
    return ShownText(anchors_);
}
std::wstring PreviewWindowWin32::MessageText() const {
    return ShownText(message_);
}

void PreviewWindowWin32::ChooseZoom(int zoom) {
    for (std::size_t at = 0; at < window_rules::kZoomChoices.size(); ++at)
        if (window_rules::kZoomChoices[at].zoom == zoom) ComboBox_SetCurSel(zoom_, static_cast<int>(at));
    picture_->SetZoom(Zoom());
}

void PreviewWindowWin32::ShowAttribute(bool shown) {
    // Setting the check sends no BN_CLICKED, so the picture is redrawn here.
    Button_SetCheck(showAttribute_, shown ? BST_CHECKED : BST_UNCHECKED);
    DrawPicture();
}

std::uint32_t PreviewWindowWin32::ShownPixel(int x, int y) const {
    // The colour after ShownColour, as drawn, not the entry's raw pixel.
    return picture_->Pixel(x, y);
}

LRESULT PreviewWindowWin32::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            if (picture_ != nullptr) Layout();  // not while the window is being created
            return 0;
        case WM_COMMAND:
            // The zoom goes straight to the view; a click on the switch recolours the picture, and
            // one on the export button runs the action it was given.
            if (LOWORD(wParam) == kZoomId && HIWORD(wParam) == CBN_SELCHANGE) picture_->SetZoom(Zoom());
            if (LOWORD(wParam) == kShowAttributeId && HIWORD(wParam) == BN_CLICKED) DrawPicture();
            if (LOWORD(wParam) == kExportId && HIWORD(wParam) == BN_CLICKED) exportPictureAction_();
            if (LOWORD(wParam) == IDCANCEL) DestroyWindow(Handle());  // Esc closes the window
            return 0;
        default:
            return Window::OnMessage(message, wParam, lParam);
    }
}

}  // namespace quelm::win32

/*
 * Draws a 32-bit picture in a child window at a zoom set through window_rules, centred or
 * scrolled. Every change of picture, zoom or size goes through UpdateScrollBars, which resets both
 * scroll ranges and repaints. Scroll only moves a position and repaints, and Paint reads the
 * positions back to place the picture.
 */
#include "shell_win32/picture_view.h"

#include <algorithm>
#include <tuple>

#include "actions/window_rules.h"

namespace quelm::win32 {
namespace {

constexpr int kLine = 16;  // pixels that an arrow of a scroll bar moves

}  // namespace

PictureViewWin32::PictureViewWin32(HWND parent, int id) {
    Create(L"QuelmPicture", L"", WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, 0, {0, 0}, parent);
    // The ID is set after creation so the parent can tell this view by it.
    SetWindowLongPtrW(Handle(), GWLP_ID, id);
    UpdateScrollBars();
}

void PictureViewWin32::SetPicture(std::vector<std::uint32_t> colours, int width, int height) {
    colours_ = std::move(colours);
    width_ = width;
    height_ = height;
    UpdateScrollBars();
}

void PictureViewWin32::SetZoom(int zoom) {
    zoom_ = zoom;
    UpdateScrollBars();
}

std::uint32_t PictureViewWin32::Pixel(int x, int y) const {
    // Row-major index; at() throws std::out_of_range when the index falls past the stored colours,
    // as when no picture is set.
    return colours_.at(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x));
}

SIZE PictureViewWin32::ShownSize() const {
    RECT client{};
    GetClientRect(Handle(), &client);
    const window_rules::Size shown = window_rules::ShownPictureSize(
        {colours_.empty() ? 0 : width_, height_}, {client.right, client.bottom}, zoom_);
    return {shown.width, shown.height};
}

// A fitted picture never scrolls; one at a factor scrolls where it is larger
// than the view.
void PictureViewWin32::UpdateScrollBars() {
    RECT client{};
    GetClientRect(Handle(), &client);
    // In fit mode the range becomes 0 to 0 and the page covers it, so neither bar scrolls.
    const SIZE shown = zoom_ == window_rules::kFit ? SIZE{0, 0} : ShownSize();
    for (const auto& [bar, length, page] : {std::tuple{SB_HORZ, shown.cx, client.right},
                                            std::tuple{SB_VERT, shown.cy, client.bottom}}) {
        SCROLLINFO info{.cbSize = sizeof(SCROLLINFO), .fMask = SIF_RANGE | SIF_PAGE, .nMin = 0,
                        .nMax = std::max(0, static_cast<int>(length) - 1), .nPage = static_cast<UINT>(page)};
        SetScrollInfo(Handle(), bar, &info, TRUE);
    }
    InvalidateRect(Handle(), nullptr, FALSE);
}

void PictureViewWin32::Scroll(int bar, int request) {
    SCROLLINFO info{.cbSize = sizeof(SCROLLINFO), .fMask = SIF_ALL};
    GetScrollInfo(Handle(), bar, &info);
    const int page = static_cast<int>(info.nPage);
    int at = info.nPos;
    switch (request) {
        case SB_LINEUP: at -= kLine; break;
        case SB_LINEDOWN: at += kLine; break;
        case SB_PAGEUP: at -= page; break;
        case SB_PAGEDOWN: at += page; break;
        // nTrackPos is filled because SIF_ALL was asked for; it follows the thumb while it is
        // dragged.
        case SB_THUMBTRACK: at = info.nTrackPos; break;
        case SB_TOP: at = 0; break;
        case SB_BOTTOM: at = info.nMax; break;
        default: return;
    }
    info.fMask = SIF_POS;
    info.nPos = at;  // the system keeps it in range
    SetScrollInfo(Handle(), bar, &info, TRUE);
    InvalidateRect(Handle(), nullptr, FALSE);
}

void PictureViewWin32::Paint() {
    PAINTSTRUCT paint;
    HDC device = BeginPaint(Handle(), &paint);
    RECT client{};
    GetClientRect(Handle(), &client);
    // The whole view is filled first so the margins around a centred picture are painted.
    FillRect(device, &client, GetSysColorBrush(COLOR_BTNSHADOW));
    if (!colours_.empty()) {
        const SIZE shown = ShownSize();
        // Centred where it is smaller than the view, at the scroll position where larger.
        const auto origin = [&](int bar, LONG length, LONG room) {
            // A 200-pixel picture in a 500-pixel view starts at 150; a larger one starts at minus
            // the scroll position, so a position of 40 shifts it 40 pixels left or up.
            return length <= room ? static_cast<int>(room - length) / 2 : -GetScrollPos(Handle(), bar);
        };
        BITMAPINFO format{};
        // The negative height makes the bitmap top-down, matching colours_ with its top row first;
        // at 32 bits with BI_RGB each value reads as 0x00RRGGBB.
        format.bmiHeader = {.biSize = sizeof(BITMAPINFOHEADER), .biWidth = width_, .biHeight = -height_,
                            .biPlanes = 1, .biBitCount = 32, .biCompression = BI_RGB};
        // The whole source is stretched to the shown size, so each pixel becomes a block of the
        // zoom factor.
        StretchDIBits(device, origin(SB_HORZ, shown.cx, client.right), origin(SB_VERT, shown.cy, client.bottom),
                      shown.cx, shown.cy, 0, 0, width_, height_, colours_.data(), &format, DIB_RGB_COLORS, SRCCOPY);
    }
    EndPaint(Handle(), &paint);
}

LRESULT PictureViewWin32::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE: UpdateScrollBars(); return 0;
        case WM_HSCROLL: Scroll(SB_HORZ, LOWORD(wParam)); return 0;
        case WM_VSCROLL: Scroll(SB_VERT, LOWORD(wParam)); return 0;
        case WM_ERASEBKGND: return 1;  // the painting covers the whole view
        case WM_PAINT: Paint(); return 0;
        default: return Window::OnMessage(message, wParam, lParam);
    }
}

}  // namespace quelm::win32

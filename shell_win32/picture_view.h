// A picture at a chosen zoom, its pixels drawn as sharp squares: 1x, 2x, 4x,
// or fitted to the view; centred where it is smaller than the view, scrolled
// where it is larger.
#pragma once

#include <cstdint>
#include <vector>

#include "shell_win32/window.h"

namespace quelm::win32 {

class PictureViewWin32 : public Window {
public:
    PictureViewWin32(HWND parent, int id);

    // 0xRRGGBB colours, top row first.
    void SetPicture(std::vector<std::uint32_t> colours, int width, int height);
    // A whole factor, or window_rules::kFit.
    void SetZoom(int zoom);
    std::uint32_t Pixel(int x, int y) const;
    bool Empty() const { return colours_.empty(); }

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    SIZE ShownSize() const;
    void UpdateScrollBars();
    void Scroll(int bar, int request);
    void Paint();

    std::vector<std::uint32_t> colours_;
    int width_ = 0;
    int height_ = 0;
    int zoom_ = 0;
};

}  // namespace quelm::win32

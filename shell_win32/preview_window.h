// The picture window of one archive entry: its picture at a chosen zoom, its
// size, its width and height and its slot-0 anchors, or why it has no
// picture. It reads the entry once, when it opens, and changes nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "actions/window_rules.h"
#include "shell_win32/picture_view.h"
#include "shell_win32/window.h"

namespace quelm::win32 {

class PreviewWindowWin32 : public Window {
public:
    // A window of the owner's, placed beside it; othersOpen counts the picture
    // windows already open, which it cascades from. With exportPicture, an
    // "Export PNG..." button runs it for a picture.
    PreviewWindowWin32(const std::string& archivePath, const DirectoryEntry& entry, HWND owner, int othersOpen,
                       std::function<void()> exportPicture = {});

    // Texts of the controls, as shown, or empty for a hidden control.
    std::wstring SizesText() const;
    std::wstring AnchorsText() const;
    std::wstring MessageText() const;
    bool ShowsPicture() const { return !picture_->Empty(); }
    HWND Picture() const { return picture_->Handle(); }
    HWND ExportButton() const { return exportPicture_; }
    // The zoom chosen (window_rules::kFit or a factor) and the switch.
    void ChooseZoom(int zoom);
    void ShowAttribute(bool shown);
    // 0xRRGGBB of the shown picture at x, y.
    std::uint32_t ShownPixel(int x, int y) const;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void CreateControls(const window_rules::EntryFacts& facts);
    void AddHint(HWND control, const char* text);
    void Layout();
    void DrawPicture();
    int Zoom() const;

    Font font_;
    images::EntryView view_;
    HWND zoom_ = nullptr;
    HWND showAttribute_ = nullptr;
    HWND exportPicture_ = nullptr;
    std::function<void()> exportPictureAction_;
    HWND sizes_ = nullptr;
    HWND anchors_ = nullptr;
    HWND message_ = nullptr;
    std::unique_ptr<PictureViewWin32> picture_;
};

}  // namespace quelm::win32

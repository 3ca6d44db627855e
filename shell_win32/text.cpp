/*
 * Converts text between the system's ANSI code page, UTF-8 and UTF-16. Each conversion calls the
 * API twice: once to measure, then again to fill a buffer of exactly that size. WindowText reads a
 * window's text, and TextMeasure keeps a device context with the window's font selected for its
 * lifetime, restoring the earlier font before release.
 */
#include "shell_win32/text.h"

namespace quelm::win32 {
namespace {

std::wstring Widen(UINT codePage, std::string_view text) {
    // Empty input is answered at once, because a length of zero makes the measuring call fail.
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // Passing the length instead of -1 means no terminating NUL is counted or written, so the
    // string holds only the characters.
    std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

}  // namespace

std::wstring FromProgramText(std::string_view text) {
    return Widen(CP_ACP, text);
}

std::wstring FromUtf8(std::string_view text) {
    return Widen(CP_UTF8, text);
}

std::string ToProgramText(std::wstring_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_ACP, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::wstring WindowText(HWND window) {
    // The +1 is room for the NUL that GetWindowTextW writes. The resize to the copied count then
    // drops it.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

TextMeasure::TextMeasure(HWND window)
    : window_(window),
      device_(GetDC(window)),
      was_(SelectObject(device_, reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0)))) {}

TextMeasure::~TextMeasure() {
    SelectObject(device_, was_);
    ReleaseDC(window_, device_);
}

SIZE TextMeasure::Size(std::wstring_view text) const {
    SIZE size{};
    GetTextExtentPoint32W(device_, text.data(), static_cast<int>(text.size()), &size);
    return size;
}

}  // namespace quelm::win32

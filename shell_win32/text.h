// Texts between the program's own (the system's code page, as the actions and
// the file layer take them), UTF-8 (the windows' fixed texts) and the UTF-16
// of the Windows API.
#pragma once

#include <string>
#include <string_view>

#include "shell_win32/win32_api.h"

namespace quelm::win32 {

std::wstring FromProgramText(std::string_view text);
std::wstring FromUtf8(std::string_view text);
// Characters that the code page lacks become its stand-in character.
std::string ToProgramText(std::wstring_view text);
// A text of a window or control.
std::wstring WindowText(HWND window);

// Measures texts in a window's font while it lives.
class TextMeasure {
public:
    explicit TextMeasure(HWND window);
    ~TextMeasure();
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    SIZE Size(std::wstring_view text) const;
    int Width(std::wstring_view text) const { return static_cast<int>(Size(text).cx); }

private:
    HWND window_;
    HDC device_;
    HGDIOBJ was_;
};

}  // namespace quelm::win32

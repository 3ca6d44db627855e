// What the main window keeps between runs, in the registry under
// HKEY_CURRENT_USER\Software\Quelm, the usual place of a Windows program's
// settings: its place and size, whether it was maximised, the widths of the
// Offset and Size columns, the folders last used for archives and manifests,
// and the files opened last. Settings that cannot be written are not kept;
// nothing else happens.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "actions/window_rules.h"
#include "shell_win32/win32_api.h"

namespace quelm::win32 {

struct KeptWindow {
    std::optional<RECT> normal;  // the frame when not maximised, in screen coordinates
    bool maximised = false;
    std::vector<int> columnWidths;  // in pixels of the window's screen
    window_rules::KeptFiles files;
};

KeptWindow ReadKeptWindow();
void WriteKeptWindow(const KeptWindow& kept);

// The key under HKEY_CURRENT_USER that holds them; the tests use one of their
// own. Answers the one it replaces.
std::wstring SetSettingsKey(std::wstring key);

}  // namespace quelm::win32

// What the Windows sources of the file layer share. Windows side of
// platform/ only.
#pragma once

#include "platform/windows_api.h"

#include <cstdint>
#include <string>

#include "platform/file.h"

namespace quelm::platform::internal {

// The system's words for an error code, on one line.
std::string SystemReason(DWORD error);

// An open that the file layer accepted, or why it did not: error is the
// code of a failed CreateFileW, 0 when the opened file was refused.
struct OpenOutcome {
    HANDLE handle = INVALID_HANDLE_VALUE;
    DWORD error = 0;
    std::string reason;
    std::int64_t size = 0;  // of the file opened
};

// Opens PATH in MODE with the sharing rules of File, the flags EXTRA added.
OpenOutcome OpenAccepted(const std::wstring& path, OpenMode mode, DWORD extra);

// True when PATH is a reparse point (a symbolic link or a junction).
bool IsReparsePoint(const std::wstring& path);

}  // namespace quelm::platform::internal

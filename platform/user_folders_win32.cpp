// Windows side of the user's folders.
#include "platform/windows_api.h"

#include <optional>

#include "platform/file.h"
#include "platform/file_internal.h"
#include "platform/paths.h"
#include "platform/user_folders.h"
#include "platform/windows_text.h"

namespace quelm::platform {

std::string UserDataFolder() {
    const wchar_t* const name = L"LOCALAPPDATA";
    const DWORD needed = GetEnvironmentVariableW(name, nullptr, 0);  // with the closing NUL
    // An unset variable reports 0 and an empty one 1, the closing NUL alone; neither names a
    // folder.
    if (needed <= 1) throw FileError(internal::kUserDataFolderFailure);
    std::wstring folder(needed, L'\0');
    const DWORD length = GetEnvironmentVariableW(name, folder.data(), needed);
    // The second call returns the length without the NUL, so a result not below needed means the
    // value grew between the two calls, and it is refused rather than read cut short.
    if (length == 0 || length >= needed) throw FileError(internal::kUserDataFolderFailure);
    folder.resize(length);
    std::optional<std::string> ansi = internal::AnsiPath(folder);
    if (!ansi || ansi->empty()) throw FileError(internal::kUserDataFolderFailure);
    // A value such as C:\Data gets one separator added; one that already ends in a separator is
    // kept as it is.
    if (!IsPathSeparator(ansi->back())) *ansi += kPathSeparator;
    return *ansi;
}

}  // namespace quelm::platform

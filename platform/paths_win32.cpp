// Windows side of paths, existence tests and the current folder. Paths are
// text in the system's ANSI code page, handed to the wide Windows API.
#include "platform/windows_api.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cwctype>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file.h"
#include "platform/file_internal.h"
#include "platform/paths.h"
#include "platform/windows_internal.h"
#include "platform/windows_text.h"

namespace quelm::platform {

using internal::WidePath;

namespace internal {

std::wstring WidePath(const std::string& path) {
    if (path.empty() || path.size() > INT_MAX) return {};
    const int length = static_cast<int>(path.size());
    const int wideLength = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path.data(), length, nullptr, 0);
    if (wideLength <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path.data(), length, wide.data(), wideLength) != wideLength)
        return {};
    return wide;
}

std::optional<std::string> AnsiPath(const std::wstring& path) {
    if (path.empty()) return std::string();
    if (path.size() > INT_MAX) return std::nullopt;
    const int length = static_cast<int>(path.size());
    // UTF-8 has room for every character but takes neither the best-fit
    // flag nor the question whether a stand-in was used.
    const UINT codePage = GetACP();
    const bool utf8 = codePage == CP_UTF8;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL standIn = FALSE;
    BOOL* standInUsed = utf8 ? nullptr : &standIn;
    const int size = WideCharToMultiByte(codePage, flags, path.data(), length, nullptr, 0, nullptr, standInUsed);
    if (size <= 0 || standIn) return std::nullopt;
    std::string ansi(static_cast<std::size_t>(size), '\0');
    if (WideCharToMultiByte(codePage, flags, path.data(), length, ansi.data(), size, nullptr, standInUsed) != size ||
        standIn)
        return std::nullopt;
    return ansi;
}

}  // namespace internal

namespace {

DWORD Attributes(const std::string& path) { return GetFileAttributesW(WidePath(path).c_str()); }

bool HasAttribute(const std::string& path, DWORD attribute) {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & attribute) != 0;
}

// A name that Windows takes for a device in every folder: what it compares
// is the part before the first dot, less the blanks at its end.
bool IsDeviceName(std::wstring_view name) {
    std::wstring_view baseText = name.substr(0, name.find(L'.'));
    while (!baseText.empty() && baseText.back() == L' ') baseText.remove_suffix(1);
    // Device names have 3 to 7 letters: a longer name needs no more looks,
    // which an archive check of a million names would pay a million times.
    if (baseText.size() < 3 || baseText.size() > 7) return false;
    std::wstring base(baseText);
    std::transform(base.begin(), base.end(), base.begin(), [](wchar_t c) { return std::towupper(c); });
    for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"})
        if (base == device) return true;
    if (base.size() != 4 || (!base.starts_with(L"COM") && !base.starts_with(L"LPT"))) return false;
    const wchar_t number = base.back();
    return (number >= L'1' && number <= L'9') || number == L'\u00B9' || number == L'\u00B2' || number == L'\u00B3';
}

}  // namespace

bool FileExists(const std::string& path) {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool FolderExists(const std::string& path) { return HasAttribute(path, FILE_ATTRIBUTE_DIRECTORY); }

void ForEachNameInFolder(const std::string& folder, const std::function<void(std::string_view)>& take) {
    std::wstring pattern = WidePath(folder);
    if (pattern.empty()) return;
    if (pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
    WIN32_FIND_DATAW found{};
    const HANDLE first = FindFirstFileW((pattern + L"*").c_str(), &found);
    if (first == INVALID_HANDLE_VALUE) return;
    const std::unique_ptr<void, BOOL(WINAPI*)(HANDLE)> listing(first, FindClose);
    do {
        const std::wstring_view name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        if (const std::optional<std::string> ansi = internal::AnsiPath(std::wstring(name))) take(*ansi);
    } while (FindNextFileW(listing.get(), &found));
}

// A write-protected medium, say: the volume refuses every write.
bool OnReadOnlyVolume(const std::string& path) {
    wchar_t volume[MAX_PATH + 1] = {};
    DWORD flags = 0;
    return GetVolumePathNameW(WidePath(path).c_str(), volume, MAX_PATH + 1) &&
           GetVolumeInformationW(volume, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) &&
           (flags & FILE_READ_ONLY_VOLUME) != 0;
}

bool IsReadOnly(const std::string& path) {
    const DWORD attributes = Attributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    return (attributes & FILE_ATTRIBUTE_READONLY) != 0 || OnReadOnlyVolume(path);
}

void SetCurrentFolder(const std::string& path) {
    if (!SetCurrentDirectoryW(WidePath(path).c_str()))
        throw FileError(internal::FolderChangeFailure(path), internal::SystemReason(GetLastError()));
}

std::string AbsolutePath(const std::string& path) {
    const std::wstring wide = WidePath(path);
    std::wstring absolute(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetFullPathNameW(wide.c_str(), static_cast<DWORD>(absolute.size()), absolute.data(), nullptr);
        if (length == 0) throw FileError(internal::kCurrentFolderFailure, internal::SystemReason(GetLastError()));
        if (length < absolute.size()) {
            absolute.resize(length);
            break;
        }
        absolute.resize(length);  // the size asked for, with its closing NUL
    }
    std::optional<std::string> ansi = internal::AnsiPath(absolute);
    if (!ansi) throw FileError(internal::kCurrentFolderFailure, internal::kNotInCodePage);
    return *ansi;
}

std::string CurrentFolder() {
    std::wstring folder;
    for (;;) {
        const DWORD needed = GetCurrentDirectoryW(0, nullptr);  // with the closing NUL
        if (needed == 0) throw FileError(internal::kCurrentFolderFailure, internal::SystemReason(GetLastError()));
        folder.resize(needed);
        const DWORD length = GetCurrentDirectoryW(needed, folder.data());
        if (length == 0) throw FileError(internal::kCurrentFolderFailure, internal::SystemReason(GetLastError()));
        if (length < needed) {
            folder.resize(length);
            break;
        }
        // Another thread changed to a longer folder in between: ask again.
    }
    std::optional<std::string> ansi = internal::AnsiPath(folder);
    if (!ansi) throw FileError(internal::kCurrentFolderFailure, internal::kNotInCodePage);
    return *ansi;
}

// Each folder on the way is made in turn, from the outermost. Those that exist
// already, and a drive or a share, refuse harmlessly: only the end counts.
void CreateFolders(const std::string& path) {
    const std::wstring wide = WidePath(path);
    for (std::size_t end = wide.find_first_of(L"\\/", 1); end != std::wstring::npos;
         end = wide.find_first_of(L"\\/", end + 1))
        CreateDirectoryW(wide.substr(0, end).c_str(), nullptr);
    const DWORD error = CreateDirectoryW(wide.c_str(), nullptr) ? ERROR_SUCCESS : GetLastError();
    if (FolderExists(path)) return;
    throw FileError(internal::FolderCreateFailure(path),
                    error == ERROR_ALREADY_EXISTS ? internal::kNotAFolder : internal::SystemReason(error));
}

std::string ExecutableFolder() {
    constexpr std::size_t kLongestPath = 32768;
    std::wstring executable(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, executable.data(), static_cast<DWORD>(executable.size()));
        if (length == 0) throw FileError(internal::kExecutableFolderFailure);
        if (length < executable.size()) {
            executable.resize(length);
            break;
        }
        // The name was cut to fit: try again with more room.
        if (executable.size() >= kLongestPath) throw FileError(internal::kExecutableFolderFailure);
        executable.resize(executable.size() * 2);
    }
    const std::size_t separator = executable.find_last_of(L"\\/");
    if (separator == std::wstring::npos) throw FileError(internal::kExecutableFolderFailure);
    std::optional<std::string> folder = internal::AnsiPath(executable.substr(0, separator + 1));
    if (!folder) throw FileError(internal::kExecutableFolderFailure);
    return *folder;
}

bool CanBeFileName(std::string_view name) {
    // ASCII reads the same in every code page: it is widened in place, with
    // no conversion and no allocation, which an archive check of a million
    // names would pay a million times.
    std::array<wchar_t, kLongestFileName> asciiName;
    const bool ascii = name.size() <= asciiName.size() &&
                       std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) std::copy(name.begin(), name.end(), asciiName.begin());
    const std::wstring converted = ascii ? std::wstring() : WidePath(std::string(name));
    const std::wstring_view wide = ascii ? std::wstring_view(asciiName.data(), name.size()) : converted;
    if (wide.empty() || wide.size() > kLongestFileName || wide.back() == L'.' || wide.back() == L' ') return false;
    for (wchar_t c : wide)
        if (c < L' ' || std::wstring_view(L"<>:\"|?*").find(c) != std::wstring_view::npos) return false;
    return !IsDeviceName(wide);
}

}  // namespace quelm::platform

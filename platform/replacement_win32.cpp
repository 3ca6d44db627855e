// Windows side of the replacement files: the new file lies under a temporary
// name beside the target, opened without sharing, and is moved over it.
#include "platform/windows_api.h"

#include <optional>
#include <string>
#include <utility>

#include "platform/file.h"
#include "platform/file_internal.h"
#include "platform/windows_internal.h"
#include "platform/windows_text.h"

namespace quelm::platform {

using internal::CreateFailure;
using internal::SystemReason;
using internal::WidePath;

namespace {

// The final path of an open file, "\\?\" taken off; nothing when it has no
// place in the ANSI code page.
std::optional<std::string> FinalPath(HANDLE handle) {
    std::wstring path(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD length = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) return std::nullopt;
        if (length < path.size()) {
            path.resize(length);
            if (path.starts_with(L"\\\\?\\UNC\\")) path = L"\\\\" + path.substr(8);
            else if (path.starts_with(L"\\\\?\\")) path = path.substr(4);
            return internal::AnsiPath(path);
        }
        path.resize(length);  // the size asked for, with its closing NUL
    }
    return std::nullopt;
}

}  // namespace

namespace internal {

// The system follows the links in opening the file; where it cannot (a link
// that leads nowhere), the link itself is replaced.
std::string FinalTarget(const std::string& path) {
    const std::wstring wide = WidePath(path);
    if (!IsReparsePoint(wide)) return path;
    HANDLE handle = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return path;
    const std::optional<std::string> target = FinalPath(handle);
    CloseHandle(handle);
    return target.value_or(path);
}

}  // namespace internal

ReplacementFile::~ReplacementFile() {
    if (committed_ || temporaryName_.empty()) return;
    temporary_.Close();  // Windows removes no file that is open without sharing
    DeleteFileW(WidePath(folder_->Path() + temporaryName_).c_str());
}

File ReplacementFile::HoldTarget() const {
    const std::wstring wide = WidePath(folder_->Path() + name_);
    File held;
    held.path_ = path_;
    if (internal::IsReparsePoint(wide)) return held;  // a link, which the new file replaces
    internal::OpenOutcome outcome =
        internal::OpenAccepted(wide, OpenMode::ReadWriteExclusive, FILE_FLAG_OPEN_REPARSE_POINT);
    if (outcome.handle == INVALID_HANDLE_VALUE) {
        if (outcome.error != ERROR_FILE_NOT_FOUND) throw FileError(CreateFailure(path_), std::move(outcome.reason));
        return held;
    }
    held.handle_ = outcome.handle;
    held.sizeWhenOpened_ = outcome.size;
    return held;
}

File ReplacementFile::CreateTemporary() {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = internal::TemporaryName();
        HANDLE handle = CreateFileW(WidePath(folder_->Path() + name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            File temporary;
            temporary.path_ = path_;
            temporary.handle_ = handle;
            temporaryName_ = std::move(name);
            return temporary;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS) throw FileError(CreateFailure(path_), SystemReason(error));
    }
    throw FileError(CreateFailure(path_), SystemReason(ERROR_FILE_EXISTS));
}

void ReplacementFile::HoldTargetFound() {
    if (targetLooked_) return;
    targetLooked_ = true;
    target_ = HoldTarget();
}

void ReplacementFile::Commit() {
    const bool synced = durability_ == Durability::Synced;
    File& stream = Stream();  // made now if nothing was written
    if (synced) stream.Sync();
    const std::wstring from = WidePath(folder_->Path() + temporaryName_);
    const std::wstring to = WidePath(folder_->Path() + name_);
    // A file open without sharing can be neither moved nor replaced: both
    // holds end just before the move.
    temporary_.Close();
    const DWORD flags = (synced ? MOVEFILE_WRITE_THROUGH : 0);
    // A place thought free takes the new file at once; one found taken after
    // all has what stands there held, as any other, before it is replaced.
    bool moved = !targetLooked_ && MoveFileExW(from.c_str(), to.c_str(), flags);
    if (!moved) HoldTargetFound();
    target_.Close();
    if (!moved && !MoveFileExW(from.c_str(), to.c_str(), flags | MOVEFILE_REPLACE_EXISTING)) {
        const std::string reason = SystemReason(GetLastError());
        throw FileError(CreateFailure(path_) + ": " + reason, reason);
    }
    committed_ = true;
}

}  // namespace quelm::platform

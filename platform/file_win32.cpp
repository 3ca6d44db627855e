// Windows side of the file layer. The share modes and the read-only attribute
// are the system's own: CreateFileW refuses what they forbid.
#include "platform/windows_api.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/file.h"
#include "platform/file_internal.h"
#include "platform/paths.h"
#include "platform/windows_text.h"

namespace quelm::platform {

using internal::CreateFailure;
using internal::OpenFailure;
using internal::WidePath;

namespace {

struct Access {
    DWORD rights;
    DWORD share;
    DWORD disposition;
};

Access AccessFor(OpenMode mode) {
    switch (mode) {
        case OpenMode::ReadExclusive: return {GENERIC_READ, 0, OPEN_EXISTING};
        case OpenMode::ReadShared: return {GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING};
        case OpenMode::ReadWriteExclusive: return {GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING};
        case OpenMode::CreateExclusive: return {GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS};
    }
    return {GENERIC_READ, 0, OPEN_EXISTING};
}

// No security attributes: the handle is not inherited by child processes.
HANDLE Open(const std::wstring& path, const Access& access) {
    return CreateFileW(path.c_str(), access.rights, access.share, nullptr, access.disposition, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

// A file on a disk only: a device, a pipe or a console is never taken as a file.
bool IsDiskFile(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION information{};
    return GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &information) &&
           (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string SystemReason(DWORD error) { return std::system_category().message(static_cast<int>(error)); }

// ReadFile and WriteFile take a 32-bit count: larger transfers go in pieces.
DWORD TransferSize(std::size_t count) {
    constexpr std::size_t kLargestTransfer = std::size_t{1} << 30;
    return static_cast<DWORD>(std::min(count, kLargestTransfer));
}

}  // namespace

namespace internal {

void RemoveFileQuietly(const std::string& path) noexcept {
    try {
        DeleteFileW(WidePath(path).c_str());
    } catch (...) {  // out of memory for the path: the file stays
    }
}

}  // namespace internal

File::File(const std::string& path, OpenMode mode) : path_(path) {
    HANDLE handle = Open(WidePath(path), AccessFor(mode));
    if (handle != INVALID_HANDLE_VALUE) handle_ = handle;
    if (handle_ == nullptr || !IsDiskFile(handle_)) {
        Close();
        throw FileError(OpenFailure(path, mode));
    }
}

void File::Close() noexcept {
    if (handle_ != nullptr) CloseHandle(handle_);
    handle_ = nullptr;
}

std::int64_t File::Size() const {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle_, &size)) throw FileError(internal::SizeFailure(path_));
    return size.QuadPart;
}

void File::Seek(std::int64_t position) {
    LARGE_INTEGER distance{};
    distance.QuadPart = position;
    if (!SetFilePointerEx(handle_, distance, nullptr, FILE_BEGIN)) throw FileError(internal::SeekFailure(path_));
}

std::size_t File::ReadSome(void* buffer, std::size_t count) {
    DWORD got = 0;
    if (!ReadFile(handle_, buffer, TransferSize(count), &got, nullptr)) throw FileError(internal::ReadFailure(path_));
    return got;
}

std::size_t File::WriteSome(const void* data, std::size_t count) {
    DWORD put = 0;
    if (!WriteFile(handle_, data, TransferSize(count), &put, nullptr)) {
        const DWORD error = GetLastError();
        throw FileError(internal::WriteFailure(path_, SystemReason(error)));
    }
    if (put == 0) throw FileError(internal::WriteFailure(path_, SystemReason(ERROR_DISK_FULL)));
    return put;
}

// Windows writes a file out in its own time; Sync() flushes it.
void File::StartWritingOut(std::size_t) noexcept {}

void File::Sync() {
    if (!FlushFileBuffers(handle_)) {
        const DWORD error = GetLastError();
        throw FileError(internal::WriteFailure(path_, SystemReason(error)));
    }
}

File ReplacementFile::CreateTemporary(const std::string& path, std::string& temporaryPath) {
    const std::string folder = FolderPart(path);
    const Access access{GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW};
    for (int attempt = 0; attempt < 100; ++attempt) {
        File temporary;
        temporary.path_ = path;
        std::string name = internal::TemporaryPath(folder);
        const std::wstring wide = WidePath(name);  // kept until GetLastError() is read
        HANDLE handle = Open(wide, access);
        if (handle != INVALID_HANDLE_VALUE) {
            temporary.handle_ = handle;
            temporaryPath = std::move(name);
            return temporary;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) break;
    }
    throw FileError(CreateFailure(path));
}

void ReplacementFile::Commit() {
    const bool synced = durability_ == Durability::Synced;
    File& stream = Stream();  // made now if nothing was written
    if (synced) stream.Sync();
    const std::wstring from = WidePath(temporaryPath_);
    const std::wstring to = WidePath(path_);
    // A file open without sharing can be neither moved nor replaced: both
    // holds end just before the move.
    temporary_.Close();
    target_.Close();
    const DWORD flags = MOVEFILE_REPLACE_EXISTING | (synced ? MOVEFILE_WRITE_THROUGH : 0);
    if (!MoveFileExW(from.c_str(), to.c_str(), flags)) {
        const DWORD error = GetLastError();
        throw FileError(CreateFailure(path_) + ": " + SystemReason(error));
    }
    committed_ = true;
}

}  // namespace quelm::platform

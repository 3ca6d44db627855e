// Windows side of the file layer. The share modes and the read-only attribute
// are the system's own: CreateFileW refuses what they forbid.
#include "platform/windows_api.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/file.h"
#include "platform/file_internal.h"
#include "platform/paths.h"
#include "platform/windows_internal.h"
#include "platform/windows_text.h"

namespace quelm::platform {

using internal::OpenFailure;
using internal::SystemReason;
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

// A file on a disk only: a device, a pipe, a console, a folder or a link
// is never taken as a file. Nothing when accepted, and then size is the file's.
std::optional<std::string> Refusal(HANDLE handle, std::int64_t& size) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileType(handle) != FILE_TYPE_DISK) return internal::kNotAFile;
    if (!GetFileInformationByHandle(handle, &information)) return SystemReason(GetLastError());
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return internal::kAFolder;
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return internal::kALink;
    size = static_cast<std::int64_t>((std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow);
    return std::nullopt;
}

// The system's "access denied" says neither that PATH is a folder nor that
// it is read-only: the file layer says which.
std::string OpenReason(DWORD error, const std::wstring& path) {
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return internal::kHeld;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES) {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return internal::kAFolder;
        if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return internal::kReadOnly;
    }
    return SystemReason(error);
}

// ReadFile and WriteFile take a 32-bit count: larger transfers go in pieces.
DWORD TransferSize(std::size_t count) {
    constexpr std::size_t kLargestTransfer = std::size_t{1} << 30;
    return static_cast<DWORD>(std::min(count, kLargestTransfer));
}

}  // namespace

namespace internal {

std::string SystemReason(DWORD error) {
    std::string reason = std::system_category().message(static_cast<int>(error));
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' '))
        reason.pop_back();
    return reason;
}

// No security attributes: the handle is not inherited by child processes.
OpenOutcome OpenAccepted(const std::wstring& path, OpenMode mode, DWORD extra) {
    const Access access = AccessFor(mode);
    HANDLE handle = CreateFileW(path.c_str(), access.rights, access.share, nullptr, access.disposition,
                                FILE_ATTRIBUTE_NORMAL | extra, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return {INVALID_HANDLE_VALUE, error, OpenReason(error, path)};
    }
    std::int64_t size = 0;
    std::optional<std::string> refusal = Refusal(handle, size);
    if (!refusal) return {handle, 0, {}, size};
    CloseHandle(handle);
    return {INVALID_HANDLE_VALUE, 0, std::move(*refusal)};
}

bool IsReparsePoint(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

}  // namespace internal

File::File(const std::string& path, OpenMode mode) : path_(path) {
    internal::OpenOutcome outcome = internal::OpenAccepted(WidePath(path), mode, 0);
    if (outcome.handle == INVALID_HANDLE_VALUE) throw FileError(OpenFailure(path, mode), std::move(outcome.reason));
    handle_ = outcome.handle;
    sizeWhenOpened_ = outcome.size;
}

// A link in the file's place is removed before a create, refused otherwise;
// the open itself does not follow one that appears meanwhile.
File::File(const Folder& folder, const std::string& name, OpenMode mode) : path_(folder.Path() + name) {
    const auto [parent, final] = folder.Below(name, OpenFailure(path_, mode));
    const std::wstring wide = WidePath(parent.Path() + final);
    if (internal::IsReparsePoint(wide) && (mode != OpenMode::CreateExclusive || !DeleteFileW(wide.c_str())))
        throw FileError(OpenFailure(path_, mode), internal::kALink);
    internal::OpenOutcome outcome = internal::OpenAccepted(wide, mode, FILE_FLAG_OPEN_REPARSE_POINT);
    if (outcome.handle == INVALID_HANDLE_VALUE) throw FileError(OpenFailure(path_, mode), std::move(outcome.reason));
    handle_ = outcome.handle;
    sizeWhenOpened_ = outcome.size;
}

void File::Close() noexcept {
    if (handle_ == nullptr) return;
    if (reserved_) ReleaseReserved();
    CloseHandle(handle_);
    handle_ = nullptr;
    reserved_ = false;
}

std::int64_t File::Size() const {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle_, &size)) throw FileError(internal::SizeFailure(path_), SystemReason(GetLastError()));
    return size.QuadPart;
}

void File::Seek(std::int64_t position) {
    LARGE_INTEGER distance{};
    distance.QuadPart = position;
    if (!SetFilePointerEx(handle_, distance, nullptr, FILE_BEGIN))
        throw FileError(internal::SeekFailure(path_), SystemReason(GetLastError()));
}

std::size_t File::ReadSome(void* buffer, std::size_t count) {
    DWORD got = 0;
    if (!ReadFile(handle_, buffer, TransferSize(count), &got, nullptr))
        throw FileError(internal::ReadFailure(path_), SystemReason(GetLastError()));
    return got;
}

std::size_t File::WriteSome(const void* data, std::size_t count) {
    DWORD put = 0;
    const bool written = WriteFile(handle_, data, TransferSize(count), &put, nullptr);
    if (!written || put == 0) {
        // Nothing written and no error: the disk has no room left.
        const std::string reason = SystemReason(written ? ERROR_DISK_FULL : GetLastError());
        throw FileError(internal::WriteFailure(path_, reason), reason);
    }
    return put;
}

// Every copy passes through the program's buffer.
std::int64_t File::CopyInSystem(File&, std::int64_t) noexcept { return 0; }

// Windows writes a file out in its own time; Sync() flushes it.
void File::StartWritingOut(std::size_t) noexcept {}

void File::Sync() {
    if (!FlushFileBuffers(handle_)) {
        const std::string reason = SystemReason(GetLastError());
        throw FileError(internal::WriteFailure(path_, reason), reason);
    }
}

void File::Reserve(std::int64_t size) {
    FILE_ALLOCATION_INFO allocation{};
    allocation.AllocationSize.QuadPart = size;
    if (size <= 0) return;
    if (SetFileInformationByHandle(handle_, FileAllocationInfo, &allocation, sizeof allocation)) {
        reserved_ = true;
        return;
    }
    // Room that the file system cannot set aside is left to the writes.
    const DWORD error = GetLastError();
    if (error != ERROR_DISK_FULL && error != ERROR_HANDLE_DISK_FULL) return;
    const std::string reason = SystemReason(error);
    throw FileError(internal::WriteFailure(path_, reason), reason);
}

// An allocation of the file's own size frees what lies past its end.
void File::ReleaseReserved() noexcept {
    FILE_ALLOCATION_INFO allocation{};
    if (GetFileSizeEx(handle_, &allocation.AllocationSize))
        SetFileInformationByHandle(handle_, FileAllocationInfo, &allocation, sizeof allocation);
}

// A read at an offset moves a synchronous handle's position too, which
// ReadAt leaves undefined.
std::size_t File::ReadSomeAt(std::int64_t position, void* buffer, std::size_t count) {
    if (position < 0) throw FileError(internal::ReadFailure(path_), SystemReason(ERROR_NEGATIVE_SEEK));
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(position));
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(position) >> 32);
    DWORD got = 0;
    if (ReadFile(handle_, buffer, TransferSize(count), &got, &at)) return got;
    const DWORD error = GetLastError();
    if (error == ERROR_HANDLE_EOF) return 0;
    throw FileError(internal::ReadFailure(path_), SystemReason(error));
}

// Under a temporary name, shared with no one and deleted by the system when
// its handle closes, also when the program is killed.
File File::Scratch(const std::string& folder) {
    File scratch;
    scratch.path_ = folder;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring name = WidePath(internal::FolderWithSeparator(folder) + internal::TemporaryName());
        HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            scratch.handle_ = handle;
            return scratch;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) break;
    }
    throw FileError(internal::CreateFailure(folder), SystemReason(GetLastError()));
}

}  // namespace quelm::platform

// Windows side of the open folders: the folder, and each folder below it on
// the way to a name, held open without delete sharing so that none can be
// renamed or replaced meanwhile; reparse points below it are not followed.
#include "platform/windows_api.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "platform/file.h"
#include "platform/file_internal.h"
#include "platform/paths.h"
#include "platform/windows_internal.h"
#include "platform/windows_text.h"

namespace quelm::platform {

using internal::SystemReason;
using internal::WidePath;

namespace {

// A folder held open for as long as the handle lives. FLAGS: with
// FILE_FLAG_OPEN_REPARSE_POINT a link is opened as itself, not followed.
HANDLE OpenFolderHandle(const std::string& path, DWORD flags) {
    return CreateFileW(WidePath(path).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
}

// Why the handle is no folder to look names up in; nothing when it is one.
std::optional<std::string> FolderRefusal(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(handle, &information)) return SystemReason(GetLastError());
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return internal::kThroughLink;
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return internal::kNotAFolder;
    return std::nullopt;
}

// True while the process of that number runs (or may run: one that this one
// may not look at).
bool ProcessRuns(std::uint64_t process) {
    if (process == internal::CurrentProcess()) return true;
    if (process > MAXDWORD) return false;
    HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process));
    if (handle == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD exitCode = 0;
    const bool runs = GetExitCodeProcess(handle, &exitCode) && exitCode == STILL_ACTIVE;
    CloseHandle(handle);
    return runs;
}

}  // namespace

namespace internal {

std::uint64_t CurrentProcess() { return GetCurrentProcessId(); }

}  // namespace internal

Folder::Folder(const std::string& path) : path_(internal::FolderWithSeparator(path)) {
    const std::string failure = internal::FolderOpenFailure(path);
    HANDLE handle = OpenFolderHandle(path.empty() ? "." : path, 0);
    if (handle == INVALID_HANDLE_VALUE) throw FileError(failure, SystemReason(GetLastError()));
    handles_.push_back(handle);
    if (const auto refusal = FolderRefusal(handle)) throw FileError(failure, *refusal);
}

Folder::~Folder() { Close(); }

Folder::Folder(Folder&& other) noexcept : path_(std::move(other.path_)), handles_(std::move(other.handles_)) {
    other.handles_.clear();
}

Folder& Folder::operator=(Folder&& other) noexcept {
    if (this != &other) {
        Close();
        path_ = std::move(other.path_);
        handles_ = std::move(other.handles_);
        other.handles_.clear();
    }
    return *this;
}

void Folder::Close() noexcept {
    for (HANDLE handle : handles_) CloseHandle(handle);
    handles_.clear();
}

std::pair<Folder, std::string> Folder::Below(const std::string& name, const std::string& failureText) const {
    if (const auto refusal = internal::NameRefusal(name)) throw FileError(failureText, *refusal);
    const internal::NameParts parts = internal::SplitName(name);
    Folder parent;
    parent.path_ = path_;
    for (const std::string& part : internal::PathParts(parts.folder)) {
        // Named without a separator behind it, a file opens too, and is
        // refused as no folder: with one, Windows says only "invalid name".
        HANDLE handle = OpenFolderHandle(parent.path_ + part, FILE_FLAG_OPEN_REPARSE_POINT);
        parent.path_ += part + kPathSeparator;
        if (handle == INVALID_HANDLE_VALUE) throw FileError(failureText, SystemReason(GetLastError()));
        parent.handles_.push_back(handle);
        if (const auto refusal = FolderRefusal(handle)) throw FileError(failureText, *refusal);
    }
    if (parent.handles_.empty()) {
        HANDLE copy = nullptr;
        if (!DuplicateHandle(GetCurrentProcess(), handles_.back(), GetCurrentProcess(), &copy, 0, FALSE,
                             DUPLICATE_SAME_ACCESS))
            throw FileError(failureText, SystemReason(GetLastError()));
        parent.handles_.push_back(copy);
    }
    return {std::move(parent), std::string(parts.final)};
}

// NTFS and FAT tell no case apart in names.
bool Folder::IgnoresCase() const { return true; }

// A lock file in the folder, deleted by the system when its last holder
// closes it, also at a process's end. A writer opens it for writing and
// shares it with no one; readers open it for reading and share it with
// readers only. Every holder lets the others' delete-on-close through.
FolderLock::FolderLock(const Folder& folder, Use use) {
    const bool writing = use == Use::Writing;
    const DWORD access = DELETE | GENERIC_READ | (writing ? GENERIC_WRITE : 0);
    const DWORD share = FILE_SHARE_DELETE | (writing ? 0 : FILE_SHARE_READ);
    HANDLE handle = CreateFileW(WidePath(folder.Path() + "~quelm-folder.lock").c_str(), access, share, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        handle_ = handle;
        return;
    }
    // A folder where no lock file can be made is used unlocked.
    if (GetLastError() == ERROR_SHARING_VIOLATION)
        throw InUse(internal::FolderInUseFailure(folder.Path(), use));
}

FolderLock::~FolderLock() {
    if (handle_ != nullptr) CloseHandle(handle_);
}

void Folder::RemoveStaleTemporaries() const {
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(handles_.back(), &information)) return;
    const std::uint64_t index = (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
    const std::uint64_t made = (std::uint64_t{information.ftCreationTime.dwHighDateTime} << 32) |
                               information.ftCreationTime.dwLowDateTime;
    if (!internal::FirstReplacementIn(information.dwVolumeSerialNumber, index, made)) return;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(WidePath(path_ + "~quelm-*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        // One that is still open is held without delete sharing: it stays.
        const std::optional<std::string> name = internal::AnsiPath(found.cFileName);
        const std::optional<std::uint64_t> maker = name ? internal::TemporaryMaker(*name) : std::nullopt;
        if (maker && !ProcessRuns(*maker)) DeleteFileW(WidePath(path_ + *name).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

}  // namespace quelm::platform

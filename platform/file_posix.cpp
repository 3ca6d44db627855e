// POSIX side of the file layer. The Windows share modes are emulated with
// flock() on the open file description: an exclusive open takes LOCK_EX, a
// shared read LOCK_SH, both without waiting, so a second open of the same file
// conflicts also within one process (fcntl() locks would not).
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file.h"
#include "platform/file_internal.h"
#include "platform/paths.h"

namespace quelm::platform {

using internal::CreateFailure;
using internal::OpenFailure;

namespace {

int OpenFlags(OpenMode mode) {
    switch (mode) {
        case OpenMode::ReadExclusive:
        case OpenMode::ReadShared: return O_RDONLY;
        case OpenMode::ReadWriteExclusive: return O_RDWR;
        case OpenMode::CreateExclusive: return O_RDWR | O_CREAT;
    }
    return O_RDONLY;
}

// Only a regular file is opened as a file (not a folder, a pipe or a device),
// and a read-only one never for writing: checked here, not left to open(),
// since root may write to any file. O_NONBLOCK, with which it was opened,
// changes nothing for a regular file, so it stays.
bool AcceptOpenedFile(int descriptor, OpenMode mode) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return false;
    return !internal::Writes(mode) || (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

// A new file needs no emptying, and is better not truncated: on ext4 a
// truncation to 0 makes the close start writing the file out at once.
bool IsEmpty(int descriptor) {
    struct stat status {};
    return ::fstat(descriptor, &status) == 0 && status.st_size == 0;
}

std::string SystemReason(int error) { return std::strerror(error); }

void SyncFolder(const std::string& folder) {
    int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

}  // namespace

namespace internal {

void RemoveFileQuietly(const std::string& path) noexcept { ::unlink(path.c_str()); }

}  // namespace internal

File::File(const std::string& path, OpenMode mode) : path_(path) {
    // O_NONBLOCK: a pipe would otherwise hold the open until a writer came.
    handle_ = ::open(path.c_str(), OpenFlags(mode) | O_CLOEXEC | O_NONBLOCK, 0666);
    const int lock = mode == OpenMode::ReadShared ? LOCK_SH : LOCK_EX;
    // The file is emptied only once the lock is held, so a failed create
    // never destroys another holder's file.
    if (handle_ < 0 || !AcceptOpenedFile(handle_, mode) || ::flock(handle_, lock | LOCK_NB) != 0 ||
        (mode == OpenMode::CreateExclusive && !IsEmpty(handle_) && ::ftruncate(handle_, 0) != 0)) {
        Close();
        throw FileError(OpenFailure(path, mode));
    }
}

void File::Close() noexcept {
    if (handle_ != kNoHandle) ::close(handle_);
    handle_ = kNoHandle;
}

std::int64_t File::Size() const {
    struct stat status {};
    if (::fstat(handle_, &status) != 0) throw FileError(internal::SizeFailure(path_));
    return status.st_size;
}

void File::Seek(std::int64_t position) {
    if (::lseek(handle_, static_cast<off_t>(position), SEEK_SET) < 0)
        throw FileError(internal::SeekFailure(path_));
}

std::size_t File::ReadSome(void* buffer, std::size_t count) {
    for (;;) {
        ssize_t got = ::read(handle_, buffer, count);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) throw FileError(internal::ReadFailure(path_));
    }
}

std::size_t File::WriteSome(const void* data, std::size_t count) {
    for (;;) {
        ssize_t put = ::write(handle_, data, count);
        if (put > 0) return static_cast<std::size_t>(put);
        // Nothing written and no error: the disk has no room left.
        if (put == 0) throw FileError(internal::WriteFailure(path_, SystemReason(ENOSPC)));
        if (errno != EINTR) throw FileError(internal::WriteFailure(path_, SystemReason(errno)));
    }
}

void File::StartWritingOut([[maybe_unused]] std::size_t count) noexcept {
#ifdef __linux__
    const off_t end = ::lseek(handle_, 0, SEEK_CUR);
    const auto length = static_cast<off_t>(count);
    if (end >= length) ::sync_file_range(handle_, end - length, length, SYNC_FILE_RANGE_WRITE);
#endif
}

void File::Sync() {
    if (::fsync(handle_) != 0) throw FileError(internal::WriteFailure(path_, SystemReason(errno)));
}

File ReplacementFile::CreateTemporary(const std::string& path, std::string& temporaryPath) {
    const std::string folder = FolderPart(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        File temporary;
        temporary.path_ = path;
        std::string name = internal::TemporaryPath(folder);
        temporary.handle_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (temporary.handle_ < 0 && errno == EEXIST) continue;
        if (temporary.handle_ < 0) break;
        if (::flock(temporary.handle_, LOCK_EX | LOCK_NB) != 0) {
            internal::RemoveFileQuietly(name);
            break;
        }
        temporaryPath = std::move(name);
        return temporary;
    }
    throw FileError(CreateFailure(path));
}

void ReplacementFile::Commit() {
    const bool synced = durability_ == Durability::Synced;
    File& stream = Stream();  // made now if nothing was written
    if (synced) stream.Sync();
    if (::rename(temporaryPath_.c_str(), path_.c_str()) != 0)
        throw FileError(CreateFailure(path_) + ": " + SystemReason(errno));
    committed_ = true;
    temporary_.Close();
    target_.Close();
    if (synced) SyncFolder(FolderPart(path_));
}

}  // namespace quelm::platform

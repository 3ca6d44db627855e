// POSIX side of the file layer. The Windows share modes are emulated with
// flock() on the open file description: an exclusive open takes LOCK_EX, a
// shared read LOCK_SH, both without waiting, so a second open of the same file
// conflicts also within one process (fcntl() locks would not).
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file.h"
#include "platform/file_internal.h"
#include "platform/paths.h"
#include "platform/posix_internal.h"

namespace quelm::platform {

using internal::OpenFailure;
using internal::SystemReason;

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
// changes nothing for a regular file, so it stays. Nothing when accepted,
// and then size is the file's, emptied or not.
std::optional<std::string> Refusal(int descriptor, OpenMode mode, std::int64_t& size) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return SystemReason(errno);
    if (S_ISDIR(status.st_mode)) return internal::kAFolder;
    if (!S_ISREG(status.st_mode)) return internal::kNotAFile;
    if (internal::Writes(mode) && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return internal::kReadOnly;
    if (::flock(descriptor, (mode == OpenMode::ReadShared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? internal::kHeld : SystemReason(errno);
    // A new file needs no emptying, and is better not truncated: on ext4 a
    // truncation to 0 makes the close start writing the file out at once.
    // It is emptied only once the lock is held, so a failed create never
    // destroys another holder's file.
    const bool emptied = mode == OpenMode::CreateExclusive && status.st_size != 0;
    if (emptied && ::ftruncate(descriptor, 0) != 0) return SystemReason(errno);
    size = emptied ? 0 : status.st_size;
    return std::nullopt;
}

}  // namespace

namespace internal {

std::string SystemReason(int error) {
    if (error == EISDIR) return kAFolder;
    return std::strerror(error);
}

OpenOutcome OpenAccepted(int directory, const char* name, OpenMode mode, int extra) {
    // O_NONBLOCK: a pipe would otherwise hold the open until a writer came.
    const int descriptor = ::openat(directory, name, OpenFlags(mode) | extra | O_CLOEXEC | O_NONBLOCK, 0666);
    if (descriptor < 0) return {-1, errno, SystemReason(errno)};
    std::int64_t size = 0;
    std::optional<std::string> refusal = Refusal(descriptor, mode, size);
    if (!refusal) return {descriptor, 0, {}, size};
    ::close(descriptor);
    return {-1, 0, std::move(*refusal)};
}

}  // namespace internal

File::File(const std::string& path, OpenMode mode) : path_(path) {
    internal::OpenOutcome outcome = internal::OpenAccepted(AT_FDCWD, path.c_str(), mode, 0);
    if (outcome.descriptor < 0) throw FileError(OpenFailure(path, mode), std::move(outcome.reason));
    handle_ = outcome.descriptor;
    sizeWhenOpened_ = outcome.size;
}

File::File(const Folder& folder, const std::string& name, OpenMode mode) : path_(folder.Path() + name) {
    const auto [parent, final] = folder.Below(name, OpenFailure(path_, mode));
    internal::OpenOutcome outcome = internal::OpenAccepted(parent.descriptor_, final.c_str(), mode, O_NOFOLLOW);
    if (outcome.error == ELOOP && mode == OpenMode::CreateExclusive) {
        // A link in the file's place: the new file takes its place.
        ::unlinkat(parent.descriptor_, final.c_str(), 0);
        outcome = internal::OpenAccepted(parent.descriptor_, final.c_str(), mode, O_NOFOLLOW | O_EXCL);
    }
    if (outcome.error == ELOOP) outcome.reason = internal::kALink;
    if (outcome.descriptor < 0) throw FileError(OpenFailure(path_, mode), std::move(outcome.reason));
    handle_ = outcome.descriptor;
    sizeWhenOpened_ = outcome.size;
}

void File::Close() noexcept {
    if (handle_ == kNoHandle) return;
    if (reserved_) ReleaseReserved();
    ::close(handle_);
    handle_ = kNoHandle;
    reserved_ = false;
}

std::int64_t File::Size() const {
    struct stat status {};
    if (::fstat(handle_, &status) != 0) throw FileError(internal::SizeFailure(path_), SystemReason(errno));
    return status.st_size;
}

void File::Seek(std::int64_t position) {
    if (::lseek(handle_, static_cast<off_t>(position), SEEK_SET) < 0)
        throw FileError(internal::SeekFailure(path_), SystemReason(errno));
}

std::size_t File::ReadSome(void* buffer, std::size_t count) {
    for (;;) {
        ssize_t got = ::read(handle_, buffer, count);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) throw FileError(internal::ReadFailure(path_), SystemReason(errno));
    }
}

std::size_t File::WriteSome(const void* data, std::size_t count) {
    for (;;) {
        ssize_t put = ::write(handle_, data, count);
        if (put > 0) return static_cast<std::size_t>(put);
        // Nothing written and no error: the disk has no room left.
        const int error = put == 0 ? ENOSPC : errno;
        if (error != EINTR) throw FileError(internal::WriteFailure(path_, SystemReason(error)), SystemReason(error));
    }
}

std::int64_t File::CopyInSystem([[maybe_unused]] File& source, [[maybe_unused]] std::int64_t count) noexcept {
    std::int64_t done = 0;
#ifdef __linux__
    // In pieces, behind which the writing out goes on as behind Write.
    while (done < count) {
        const auto piece = static_cast<std::size_t>(std::min(count - done, static_cast<std::int64_t>(kPieceSize)));
        const ssize_t copied = ::copy_file_range(source.handle_, nullptr, handle_, nullptr, piece, 0);
        if (copied < 0 && errno == EINTR) continue;
        // 0: the end of source, or a file system that only says so; the
        // reads of the caller find out which.
        if (copied <= 0) break;
        done += copied;
        if (writesOutEarly_) StartWritingOut(static_cast<std::size_t>(copied));
    }
#endif
    return done;
}

void File::StartWritingOut([[maybe_unused]] std::size_t count) noexcept {
#ifdef __linux__
    // In whole stretches of a few MiB, each once the writes that complete it
    // are done: a system call for every write of an entry's size costs more
    // CPU time than the final sync saves, and a page still being written
    // would wait for its own writing out.
    constexpr off_t kWriteOutStretch = off_t{4} << 20;
    notWrittenOut_ += static_cast<std::int64_t>(count);
    if (notWrittenOut_ < kWriteOutStretch) return;
    const off_t end = ::lseek(handle_, 0, SEEK_CUR);
    const off_t from = (end - static_cast<off_t>(notWrittenOut_)) / kWriteOutStretch * kWriteOutStretch;
    const off_t to = end / kWriteOutStretch * kWriteOutStretch;
    notWrittenOut_ = end - to;
    if (end >= 0 && to > from) ::sync_file_range(handle_, from, to - from, SYNC_FILE_RANGE_WRITE);
#endif
}

void File::Sync() {
    if (::fsync(handle_) != 0) {
        const std::string reason = SystemReason(errno);
        throw FileError(internal::WriteFailure(path_, reason), reason);
    }
}

void File::Reserve([[maybe_unused]] std::int64_t size) {
#ifdef __linux__
    if (size <= 0) return;
    if (::fallocate(handle_, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0) {
        reserved_ = true;
        return;
    }
    // Room that the file system cannot set aside is left to the writes.
    if (errno == EOPNOTSUPP || errno == ENOSYS || errno == EINTR) return;
    const std::string reason = SystemReason(errno);
    throw FileError(internal::WriteFailure(path_, reason), reason);
#endif
}

// A truncation to the file's own size frees what lies past its end.
void File::ReleaseReserved() noexcept {
    struct stat status {};
    if (::fstat(handle_, &status) == 0) ::ftruncate(handle_, status.st_size);
}

std::size_t File::ReadSomeAt(std::int64_t position, void* buffer, std::size_t count) {
    for (;;) {
        ssize_t got = ::pread(handle_, buffer, count, static_cast<off_t>(position));
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) throw FileError(internal::ReadFailure(path_), SystemReason(errno));
    }
}

// Without a name from the start where the file system allows it, else named
// only for as long as the open takes.
File File::Scratch(const std::string& folder) {
    const std::string place = folder.empty() ? "." : folder;
    File scratch;
    scratch.path_ = folder;
#ifdef O_TMPFILE
    scratch.handle_ = ::open(place.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#endif
    for (int attempt = 0; scratch.handle_ < 0 && attempt < 100; ++attempt) {
        const std::string name = internal::FolderWithSeparator(place) + internal::TemporaryName();
        scratch.handle_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (scratch.handle_ >= 0) {
            ::unlink(name.c_str());
        } else if (errno != EEXIST) {
            break;
        }
    }
    if (scratch.handle_ < 0) throw FileError(internal::CreateFailure(folder), SystemReason(errno));
    return scratch;
}

}  // namespace quelm::platform

// POSIX side of the file layer. The Windows share modes are emulated with
// flock() on the open file description: an exclusive open takes LOCK_EX, a
// shared read LOCK_SH, both without waiting, so a second open of the same file
// conflicts also within one process.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file.h"
#include "platform/paths.h"

namespace quelm::platform {

namespace {

std::string OpenFailure(const std::string& path, OpenMode mode) {
    return (mode == OpenMode::CreateExclusive ? "Cannot create file " : "Cannot open file ") + path;
}

bool Writes(OpenMode mode) { return mode == OpenMode::ReadWriteExclusive || mode == OpenMode::CreateExclusive; }

int OpenFlags(OpenMode mode) {
    switch (mode) {
        case OpenMode::ReadExclusive:
        case OpenMode::ReadShared: return O_RDONLY;
        case OpenMode::ReadWriteExclusive: return O_RDWR;
        case OpenMode::CreateExclusive: return O_RDWR | O_CREAT;
    }
    return O_RDONLY;
}

// A regular file only: a folder or a device is never opened as a file.
bool IsRegularFile(int descriptor) {
    struct stat status {};
    return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

mode_t CurrentUmask() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

void SyncFolderOf(const std::string& path) {
    std::size_t end = path.find_last_of('/');
    std::string folder = end == std::string::npos ? "." : path.substr(0, end + 1);
    int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

}  // namespace

File::File(const std::string& path, OpenMode mode) : path_(path) {
    if (Writes(mode) && IsReadOnly(path)) throw FileError(OpenFailure(path, mode));
    descriptor_ = ::open(path.c_str(), OpenFlags(mode) | O_CLOEXEC, 0666);
    if (descriptor_ < 0) throw FileError(OpenFailure(path, mode));
    int lock = mode == OpenMode::ReadShared ? LOCK_SH : LOCK_EX;
    // The file is emptied only once the lock is held, so a failed create
    // never destroys another holder's file.
    if (!IsRegularFile(descriptor_) || ::flock(descriptor_, lock | LOCK_NB) != 0 ||
        (mode == OpenMode::CreateExclusive && ::ftruncate(descriptor_, 0) != 0)) {
        Close();
        throw FileError(OpenFailure(path, mode));
    }
}

File::~File() { Close(); }

File::File(File&& other) noexcept
    : path_(std::move(other.path_)), descriptor_(std::exchange(other.descriptor_, -1)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Close();
        path_ = std::move(other.path_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

void File::Close() noexcept {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
}

std::int64_t File::Size() const {
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) throw FileError("Cannot read size of file " + path_);
    return status.st_size;
}

void File::Seek(std::int64_t position) {
    if (::lseek(descriptor_, static_cast<off_t>(position), SEEK_SET) < 0)
        throw FileError("Cannot seek in file " + path_);
}

std::size_t File::Read(void* buffer, std::size_t count) {
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        ssize_t got = ::read(descriptor_, bytes + done, count - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw FileError("Cannot read file " + path_);
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void File::Write(const void* data, std::size_t count) {
    const auto* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < count) {
        errno = 0;
        ssize_t put = ::write(descriptor_, bytes + done, count - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) throw FileError("Cannot write file " + path_ + ": " + std::strerror(errno ? errno : ENOSPC));
        done += static_cast<std::size_t>(put);
    }
}

void File::Sync() {
    if (::fsync(descriptor_) != 0) throw FileError("Cannot write file " + path_ + ": " + std::strerror(errno));
}

ReplacementFile::ReplacementFile(const std::string& path) : path_(path) {
    if (FileExists(path)) target_ = File(path, OpenMode::ReadWriteExclusive);
    std::string name = path + ".XXXXXX";
    int descriptor = ::mkostemp(name.data(), O_CLOEXEC);
    if (descriptor < 0) throw FileError("Cannot create file " + path);
    temporary_.path_ = name;
    temporary_.descriptor_ = descriptor;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0 || ::fchmod(descriptor, 0666 & ~CurrentUmask()) != 0) {
        ::unlink(name.c_str());
        throw FileError("Cannot create file " + path);
    }
}

ReplacementFile::~ReplacementFile() {
    if (!committed_) ::unlink(temporary_.path_.c_str());
}

void ReplacementFile::Commit() {
    temporary_.Sync();
    if (::rename(temporary_.path_.c_str(), path_.c_str()) != 0)
        throw FileError("Cannot create file " + path_ + ": " + std::strerror(errno));
    committed_ = true;
    SyncFolderOf(path_);
}

}  // namespace quelm::platform

// POSIX side of the replacement files. On Linux the new file is made without
// a name (O_TMPFILE) in the target's folder and linked in at the commit, so
// that a process killed before leaves nothing; where the folder's file system
// cannot make such a file, it has a temporary name from the start.
#include <atomic>
#include <cerrno>
#include <climits>
#include <string>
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

using internal::CreateFailure;
using internal::SystemReason;

namespace {

constexpr int kLongestLinkChain = 40;  // as the kernel allows

#ifdef O_TMPFILE
// The link to the file of an open descriptor, through which linkat() gives
// it a name: the way that needs no privilege on every kernel.
std::string DescriptorPath(int descriptor) { return "/proc/self/fd/" + std::to_string(descriptor); }

bool DescriptorPathsAvailable() {
    static const bool available = ::access("/proc/self/fd", X_OK) == 0;
    return available;
}

// A new file without a name in FOLDER, or -1.
int CreateUnnamed(int folder) {
    if (!DescriptorPathsAvailable()) return -1;
    return ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
}

// 0, or the errno value why the unnamed file could not get the name. The
// descriptor itself names the file where the kernel allows it (since Linux
// 6.10 for files one opened oneself, and always with CAP_DAC_READ_SEARCH),
// which spares a lookup through /proc for each file.
int Link(int file, int folder, const std::string& name) {
    static std::atomic<bool> byDescriptor{true};
    if (byDescriptor) {
        if (::linkat(file, "", folder, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
        if (errno != ENOENT) return errno;
        byDescriptor = false;  // refused: the kernel wants the privilege, and is not asked again
    }
    const std::string source = DescriptorPath(file);
    return ::linkat(AT_FDCWD, source.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}
#else
int CreateUnnamed(int) { return -1; }
int Link(int, int, const std::string&) { return ENOTSUP; }
#endif

// A new file under a temporary name of its own in FOLDER, held exclusively
// for as long as it is open, so that no one takes it for a stale one.
int CreateNamed(int folder, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = internal::TemporaryName();
        const int descriptor =
            ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno == EEXIST) continue;
        if (descriptor < 0) break;
        ::flock(descriptor, LOCK_EX | LOCK_NB);  // new and unique: no one else holds it
        return descriptor;
    }
    name.clear();
    return -1;
}

// Gives the unnamed FILE a temporary name in FOLDER; 0 or the errno value.
int LinkUnderTemporaryName(int file, int folder, std::string& name) {
    // Held before it has a name, so that it never lies unheld under one.
    ::flock(file, LOCK_EX | LOCK_NB);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = internal::TemporaryName();
        const int error = Link(file, folder, name);
        if (error != EEXIST) {
            if (error != 0) name.clear();
            return error;
        }
    }
    name.clear();
    return EEXIST;
}

// A file system that keeps no permission bits (a FAT or FUSE driver) refuses
// to set them in one of these ways; the replacement then has what it can.
bool KeepsNoPermissions(int error) { return error == ENOSYS || error == EPERM || error == EOPNOTSUPP; }

// The permission bits of the file replaced go to its replacement.
void KeepPermissions(int replaced, int replacement, const std::string& path) {
    struct stat status {};
    if (::fstat(replaced, &status) != 0) throw FileError(CreateFailure(path), SystemReason(errno));
    if (::fchmod(replacement, status.st_mode & 0777) != 0 && !KeepsNoPermissions(errno))
        throw FileError(CreateFailure(path), SystemReason(errno));
}

}  // namespace

namespace internal {

std::string FinalTarget(const std::string& path) {
    std::string target = path;
    for (int hop = 0; hop < kLongestLinkChain; ++hop) {
        std::string leadsTo(PATH_MAX, '\0');
        const ssize_t length = ::readlink(target.c_str(), leadsTo.data(), leadsTo.size());
        if (length < 0) return target;  // not a link (or nothing there): the end of the chain
        leadsTo.resize(static_cast<std::size_t>(length));
        target = leadsTo.starts_with('/') ? leadsTo : FolderPart(target) + leadsTo;
    }
    throw FileError(CreateFailure(path), SystemReason(ELOOP));
}

}  // namespace internal

ReplacementFile::~ReplacementFile() {
    if (!committed_ && !temporaryName_.empty()) ::unlinkat(folder_->descriptor_, temporaryName_.c_str(), 0);
}

File ReplacementFile::HoldTarget() const {
    internal::OpenOutcome outcome =
        internal::OpenAccepted(folder_->descriptor_, name_.c_str(), OpenMode::ReadWriteExclusive, O_NOFOLLOW);
    File held;
    held.path_ = path_;
    held.handle_ = outcome.descriptor;
    held.sizeWhenOpened_ = outcome.size;
    // Nothing there, or a link, which the new file replaces: nothing to hold.
    if (outcome.descriptor < 0 && outcome.error != ENOENT && outcome.error != ELOOP)
        throw FileError(CreateFailure(path_), std::move(outcome.reason));
    return held;
}

File ReplacementFile::CreateTemporary() {
    File temporary;
    temporary.path_ = path_;
    temporary.handle_ = CreateUnnamed(folder_->descriptor_);
    if (temporary.handle_ < 0) temporary.handle_ = CreateNamed(folder_->descriptor_, temporaryName_);
    if (temporary.handle_ < 0) throw FileError(CreateFailure(path_), SystemReason(errno));
    if (target_.IsOpen()) KeepPermissions(target_.handle_, temporary.handle_, path_);
    return temporary;
}

void ReplacementFile::HoldTargetFound() {
    if (targetLooked_) return;
    targetLooked_ = true;
    target_ = HoldTarget();
    if (target_.IsOpen()) KeepPermissions(target_.handle_, temporary_.handle_, path_);
}

void ReplacementFile::Commit() {
    const bool synced = durability_ == Durability::Synced;
    File& stream = Stream();  // made now if nothing was written
    if (synced) stream.Sync();
    const int folder = folder_->descriptor_;
    const bool unnamed = temporaryName_.empty();
    // Where nothing stood, the unnamed file takes the name at once; where a
    // file or a link stands, it is renamed over it from a temporary name.
    bool placed = unnamed && !target_.IsOpen() && Link(stream.handle_, folder, name_) == 0;
    if (!placed) {
        HoldTargetFound();
        const int error = unnamed ? LinkUnderTemporaryName(stream.handle_, folder, temporaryName_) : 0;
        if (error != 0 || ::renameat(folder, temporaryName_.c_str(), folder, name_.c_str()) != 0) {
            const std::string reason = SystemReason(error != 0 ? error : errno);
            throw FileError(CreateFailure(path_) + ": " + reason, reason);
        }
    }
    committed_ = true;
    temporary_.Close();
    target_.Close();
    if (synced) ::fsync(folder);
}

}  // namespace quelm::platform

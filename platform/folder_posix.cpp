// POSIX side of the open folders: a directory descriptor, names looked up
// from it without following links, and the clean-up of stale temporary files.
#include <algorithm>
#include <atomic>
#include <iterator>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <optional>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <unistd.h>
#if __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
#endif

#include "platform/file.h"
#include "platform/file_internal.h"
#include "platform/posix_internal.h"

namespace quelm::platform {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// Why a name below a folder was refused, from the errno of its lookup.
std::string BelowReason(int error) {
    switch (error) {
        case ELOOP: return internal::kThroughLink;
        case EXDEV: return internal::kOutOfFolder;
        case ENOTDIR: return internal::kNotAFolder;
        default: return internal::SystemReason(error);
    }
}

bool IsLink(int folder, const std::string& name) {
    struct stat status {};
    return ::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode);
}

bool SameFile(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

#if defined(SYS_openat2) && defined(RESOLVE_BENEATH)
// The kernel's lookup, or -1 with errno ENOSYS where it has none.
int OpenFolderByKernel(int base, const std::string& relative) {
    // A kernel without openat2, or a sandbox that forbids it, is not asked twice.
    static std::atomic<bool> refused{false};
    if (!refused) {
        open_how how{};
        how.flags = kFolderFlags;
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;
        for (int attempt = 0; attempt < 16; ++attempt) {
            const long descriptor = ::syscall(SYS_openat2, base, relative.c_str(), &how, sizeof how);
            if (descriptor >= 0) return static_cast<int>(descriptor);
            if (errno != EAGAIN) break;  // EAGAIN: a rename in the folder raced the lookup
        }
        if (errno != ENOSYS && errno != EPERM && errno != EINVAL) return -1;
        refused = true;
    }
    errno = ENOSYS;
    return -1;
}
#else
int OpenFolderByKernel(int, const std::string&) {
    errno = ENOSYS;
    return -1;
}
#endif

// True while the process of that number runs (or may run: one of another
// user's, which this one may not signal).
bool ProcessRuns(std::uint64_t process) {
    if (process == internal::CurrentProcess()) return true;
    if (process == 0 || process > static_cast<std::uint64_t>(INT_MAX)) return false;
    return ::kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM;
}

// Removes the temporary file NAME unless someone holds it. The lock shows
// that no one does; the name must still lead to the file locked, so that
// a file made under that name meanwhile stays.
void RemoveIfUnheld(int folder, const char* name) {
    const int descriptor = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return;
    struct stat opened {}, named {};
    if (::fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(opened, named))
        ::unlinkat(folder, name, 0);
    ::close(descriptor);
}

// True the first time this thread asks for the folder.
bool FirstLookAt(int folder) {
#ifdef STATX_BTIME
    struct statx status {};
    if (::statx(folder, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &status) != 0) return false;
    const std::uint64_t volume = (std::uint64_t{status.stx_dev_major} << 32) | status.stx_dev_minor;
    const std::uint64_t made = (status.stx_mask & STATX_BTIME) == 0
                                   ? 0
                                   : static_cast<std::uint64_t>(status.stx_btime.tv_sec) * 1000000000u +
                                         status.stx_btime.tv_nsec;
    return internal::FirstReplacementIn(volume, status.stx_ino, made);
#else
    struct stat status {};
    return ::fstat(folder, &status) == 0 && internal::FirstReplacementIn(status.st_dev, status.st_ino, 0);
#endif
}

// File systems that fold the case of names, whatever a probe shows: FAT and
// exFAT, NTFS, the Windows shares, and FUSE, whose drivers (exFAT's among
// them) may give each spelling of one file a number of its own.
bool FoldsCaseByKind(int folder) {
    constexpr unsigned long kFoldingKinds[] = {
        0x4d44,      // FAT (msdos, vfat)
        0x2011bab0,  // exFAT
        0x5346544e,  // NTFS (ntfs, ntfs-3g's kernel side)
        0x7366746e,  // NTFS (ntfs3)
        0xff534d42,  // CIFS
        0xfe534d42,  // SMB2
        0x517b,      // SMB
        0x65735546,  // FUSE
    };
    struct statfs status {};
    if (::fstatfs(folder, &status) != 0) return true;  // nothing proves otherwise
    const auto kind = static_cast<unsigned long>(status.f_type) & 0xffffffffu;
    return std::find(std::begin(kFoldingKinds), std::end(kFoldingKinds), kind) != std::end(kFoldingKinds);
}

std::string FlippedCase(std::string name) {
    for (char& c : name) {
        const auto letter = static_cast<unsigned char>(c);
        c = static_cast<char>(std::islower(letter) ? std::toupper(letter) : std::tolower(letter));
    }
    return name;
}

}  // namespace

namespace internal {

std::uint64_t CurrentProcess() { return static_cast<std::uint64_t>(::getpid()); }

int OpenFolderByComponents(int base, const std::string& relative) {
    if (!relative.empty() && relative.front() == '/') {
        errno = EXDEV;
        return -1;
    }
    int current = ::fcntl(base, F_DUPFD_CLOEXEC, 0);
    for (const std::string& part : PathParts(relative)) {
        if (current < 0) break;
        int next = -1;
        if (part == "..") {
            errno = EXDEV;
        } else {
            // O_NOFOLLOW with O_DIRECTORY says "not a folder" for a link.
            next = ::openat(current, part.c_str(), kFolderFlags | O_NOFOLLOW);
            if (next < 0 && errno == ENOTDIR && IsLink(current, part)) errno = ELOOP;
        }
        const int error = errno;
        ::close(current);
        errno = error;
        current = next;
    }
    return current;
}

int OpenFolderBeneath(int base, const std::string& relative) {
    const int descriptor = OpenFolderByKernel(base, relative);
    if (descriptor >= 0 || errno != ENOSYS) return descriptor;
    return OpenFolderByComponents(base, relative);
}

}  // namespace internal

Folder::Folder(const std::string& path) : path_(internal::FolderWithSeparator(path)) {
    descriptor_ = ::open(path.empty() ? "." : path.c_str(), kFolderFlags);
    if (descriptor_ < 0) throw FileError(internal::FolderOpenFailure(path), internal::SystemReason(errno));
}

Folder::~Folder() { Close(); }

Folder::Folder(Folder&& other) noexcept
    : path_(std::move(other.path_)), descriptor_(std::exchange(other.descriptor_, -1)) {}

Folder& Folder::operator=(Folder&& other) noexcept {
    if (this != &other) {
        Close();
        path_ = std::move(other.path_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

void Folder::Close() noexcept {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
}

std::pair<Folder, std::string> Folder::Below(const std::string& name, const std::string& failureText) const {
    if (const auto refusal = internal::NameRefusal(name)) throw FileError(failureText, *refusal);
    const internal::NameParts parts = internal::SplitName(name);
    Folder parent;
    parent.path_ = path_ + name.substr(0, name.size() - parts.final.size());
    parent.descriptor_ = parts.folder.empty() ? ::fcntl(descriptor_, F_DUPFD_CLOEXEC, 0)
                                              : internal::OpenFolderBeneath(descriptor_, std::string(parts.folder));
    if (parent.descriptor_ < 0) throw FileError(failureText, BelowReason(errno));
    return {std::move(parent), std::string(parts.final)};
}

// Only a folder that proves it tells case apart counts so: one of a kind
// that does not fold case, where a new file is not found under its name in
// other letter cases. Whatever is found there counts as the same file, since
// some drivers give each spelling a file number of its own. A folder where
// no probe can be made proves nothing.
bool Folder::IgnoresCase() const {
    if (FoldsCaseByKind(descriptor_)) return true;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = internal::TemporaryName();
        const int probe =
            ::openat(descriptor_, name.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (probe < 0 && errno == EEXIST) continue;
        if (probe < 0) return true;
        struct stat twin {};
        const bool found = ::fstatat(descriptor_, FlippedCase(name).c_str(), &twin, AT_SYMLINK_NOFOLLOW) == 0 ||
                           errno != ENOENT;
        ::unlinkat(descriptor_, name.c_str(), 0);
        ::close(probe);
        return found;
    }
    return true;
}

FolderLock::FolderLock(const Folder& folder, Use use)
    : descriptor_(::openat(folder.descriptor_, ".", kFolderFlags)) {
    if (descriptor_ < 0) return;  // a folder that cannot be opened again cannot be locked either
    if (::flock(descriptor_, (use == Use::Writing ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0 || errno != EWOULDBLOCK)
        return;
    ::close(descriptor_);
    throw InUse(internal::FolderInUseFailure(folder.Path(), use));
}

FolderLock::~FolderLock() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

void Folder::RemoveStaleTemporaries() const {
    if (!FirstLookAt(descriptor_)) return;
    // A descriptor of its own: the listing moves its position.
    const int listed = ::openat(descriptor_, ".", kFolderFlags);
    if (listed < 0) return;
    DIR* listing = ::fdopendir(listed);
    if (listing == nullptr) {
        ::close(listed);
        return;
    }
    while (const dirent* item = ::readdir(listing)) {
        const std::optional<std::uint64_t> maker = internal::TemporaryMaker(item->d_name);
        if (maker && !ProcessRuns(*maker)) RemoveIfUnheld(descriptor_, item->d_name);
    }
    ::closedir(listing);
}

}  // namespace quelm::platform

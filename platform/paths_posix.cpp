// POSIX side of paths, existence tests and the current folder.
#include <cerrno>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file.h"
#include "platform/file_internal.h"
#include "platform/paths.h"
#include "platform/posix_internal.h"

namespace quelm::platform {

namespace {

// stat follows links, so a link to a folder counts as a folder here, and a link that leads nowhere
// makes both tests false.
bool Status(const std::string& path, struct stat& status) { return ::stat(path.c_str(), &status) == 0; }

}  // namespace

bool FileExists(const std::string& path) {
    struct stat status {};
    // Sockets, pipes and devices count as files too.
    return Status(path, status) && !S_ISDIR(status.st_mode);
}

bool FolderExists(const std::string& path) {
    struct stat status {};
    return Status(path, status) && S_ISDIR(status.st_mode);
}

// Root passes access() whatever the mode bits say, which the file layer
// still takes for read-only; a read-only mount fails it for everyone.
bool IsReadOnly(const std::string& path) {
    struct stat status {};
    if (!Status(path, status)) return false;
    // Two tests: no write bit for anyone means read-only even for root; otherwise access() asks
    // the system, which refuses writes on a read-only mount.
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

void ForEachNameInFolder(const std::string& folder, const std::function<void(std::string_view)>& take) {
    // closedir runs on every way out, also when take throws.
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
    if (!listing) return;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string_view name = entry->d_name;
        // The view points into the listing's own buffer and is valid only until the next readdir,
        // so take must copy any name it keeps.
        if (name != "." && name != "..") take(name);
    }
}

void SetCurrentFolder(const std::string& path) {
    if (::chdir(path.c_str()) != 0) throw FileError(internal::FolderChangeFailure(path), internal::SystemReason(errno));
}

std::string CurrentFolder() {
    std::error_code error;
    std::string folder = std::filesystem::current_path(error).string();
    if (error) throw FileError(internal::kCurrentFolderFailure, error.message());
    return folder;
}

std::string AbsolutePath(const std::string& path) {
    // An absolute path comes back as it is, with no "." or ".." parts resolved.
    if (!path.empty() && IsPathSeparator(path.front())) return path;
    std::string folder = CurrentFolder();
    // For example, "/" and "x" give "/x", and "/home/a" and "x" give "/home/a/x".
    return IsPathSeparator(folder.back()) ? folder + path : folder + kPathSeparator + path;
}

void CreateFolders(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) throw FileError(internal::FolderCreateFailure(path), error.message());
    // Without an error the path may still be no folder, so the end is checked.
    if (!FolderExists(path)) throw FileError(internal::FolderCreateFailure(path), internal::kNotAFolder);
}

// Only the length in bytes counts, so an empty name passes.
bool CanBeFileName(std::string_view name) { return name.size() <= kLongestFileName; }

std::string ExecutableFolder() {
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) throw FileError(internal::kExecutableFolderFailure, error.message());
    // Joining an empty part adds the trailing separator: "/usr/bin/quelm" gives "/usr/bin/".
    return (executable.parent_path() / "").string();
}

}  // namespace quelm::platform

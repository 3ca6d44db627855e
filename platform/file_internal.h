// What the POSIX and the Windows side of the file layer share: the failure
// texts, which must read the same on both, and the naming of temporary files.
// For platform/ only.
#pragma once

#include <string>

#include "platform/file.h"

namespace quelm::platform::internal {

std::string OpenFailure(const std::string& path, OpenMode mode);
inline std::string CreateFailure(const std::string& path) { return "Cannot create file " + path; }
inline std::string ReadFailure(const std::string& path) { return "Cannot read file " + path; }
inline std::string WriteFailure(const std::string& path, const std::string& reason) {
    return "Cannot write file " + path + ": " + reason;
}
inline std::string SeekFailure(const std::string& path) { return "Cannot seek in file " + path; }
inline std::string SizeFailure(const std::string& path) { return "Cannot read size of file " + path; }
inline std::string FolderChangeFailure(const std::string& path) { return "Cannot change to folder " + path; }
inline std::string FolderCreateFailure(const std::string& path) { return "Cannot create folder " + path; }
inline constexpr const char* kCurrentFolderFailure = "Cannot read the current folder";
inline constexpr const char* kExecutableFolderFailure = "Cannot locate the program's folder";
inline constexpr const char* kUserDataFolderFailure = "Cannot locate the user's data folder";

// True for the modes that open for writing, which a read-only file refuses.
bool Writes(OpenMode mode);

// A path in FOLDER for a new temporary file, different on every call. The name
// is short and does not grow with the name of the file it will replace, so
// that a file whose name is at the length limit can still be replaced.
std::string TemporaryPath(const std::string& folder);

// Removes a file and ignores any failure: for clean-up after a failure.
void RemoveFileQuietly(const std::string& path) noexcept;

}  // namespace quelm::platform::internal

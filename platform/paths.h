// Paths, existence tests and the process's current folder.
#pragma once

#include <string>

namespace quelm::platform {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// True for a character that ends a folder part of a path on this platform.
bool IsPathSeparator(char c);

// A regular file (a folder of that name does not count).
bool FileExists(const std::string& path);
// A folder (a file of that name does not count).
bool FolderExists(const std::string& path);
// No write permission for anyone, or the read-only attribute on Windows.
bool IsReadOnly(const std::string& path);

// Throws FileError "Cannot change to folder PATH".
void SetCurrentFolder(const std::string& path);
std::string CurrentFolder();
// Creates the folder and any missing parents; throws FileError.
void CreateFolders(const std::string& path);

// The folder of the running executable, with its trailing separator.
std::string ExecutableFolder();

}  // namespace quelm::platform

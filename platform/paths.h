// Paths, existence tests and the process's current folder.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quelm::platform {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// True for a character that separates the parts of a path on this platform.
// Inline: the archive check asks it of every byte of a million names.
constexpr bool IsPathSeparator(char c) {
#ifdef _WIN32
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

// The text up to and including the path's last separator (on Windows also the
// ":" of a drive designator); empty when there is none.
std::string FolderPart(std::string_view path);

// Anything but a folder: a folder of that name does not count.
bool FileExists(const std::string& path);
// A folder (a file of that name does not count).
bool FolderExists(const std::string& path);
// The names of the files and folders in the folder, "." and ".." left out;
// none when it cannot be read. On Windows, names that the code page cannot
// hold are left out too.
std::vector<std::string> NamesInFolder(const std::string& folder);
// The same names, each handed to take as the listing finds it, so that a
// folder of a hundred thousand files is never held in memory as a list.
void ForEachNameInFolder(const std::string& folder, const std::function<void(std::string_view)>& take);
// An existing file or folder that cannot be written: no write permission for
// anyone (the read-only attribute on Windows), or one that the system refuses
// to write, such as one on a read-only mount (a read-only volume on Windows).
bool IsReadOnly(const std::string& path);

// Throws FileError "Cannot change to folder PATH".
void SetCurrentFolder(const std::string& path);
std::string CurrentFolder();
// PATH as it stands on its own, whatever the current folder becomes: joined to
// the current folder unless it is absolute (on Windows also made whole from a
// drive-relative or root-relative path, with "." and ".." parts resolved).
// Throws FileError "Cannot read the current folder".
std::string AbsolutePath(const std::string& path);
// Creates the folder and any missing parents; throws FileError.
void CreateFolders(const std::string& path);

// The folder of the running executable, with its trailing separator.
std::string ExecutableFolder();

// The longest name a file may have: bytes on POSIX, UTF-16 units on Windows.
inline constexpr std::size_t kLongestFileName = 255;

// False for a name (one part of a path, between separators) that no file on
// this system can have: one longer than kLongestFileName, and on Windows the
// device names CON, PRN, AUX, NUL,
// COM1 to COM9, LPT1 to LPT9 (also with the digits 1, 2 and 3 raised),
// CONIN$ and CONOUT$, in any case and also with an extension; names that end
// in a dot or a blank, which Windows drops, so that the file would be another
// one's; names with a control character or one of <>:"|?*; and names that are
// no text of the code page.
bool CanBeFileName(std::string_view name);

}  // namespace quelm::platform

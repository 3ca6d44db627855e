// What the POSIX and the Windows side of the file layer share: the failure
// texts and reasons, which must read the same on both, and the naming of
// temporary files. For platform/ and its tests only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
inline std::string FolderOpenFailure(const std::string& path) { return "Cannot open folder " + path; }
inline std::string FolderInUseFailure(const std::string& path, FolderLock::Use use) {
    return "The folder " + path + " is in use by " +
           (use == FolderLock::Use::Writing ? "another unpack or repack" : "an unpack");
}
inline constexpr const char* kCurrentFolderFailure = "Cannot read the current folder";
inline constexpr const char* kExecutableFolderFailure = "Cannot locate the program's folder";
inline constexpr const char* kUserDataFolderFailure = "Cannot locate the user's data folder";

// The reasons for what the file layer refuses itself, or tells apart where
// the system's words would be vague.
inline constexpr const char* kNotAFile = "It is not a file";
inline constexpr const char* kAFolder = "It is a folder";
inline constexpr const char* kALink = "It is a link";
inline constexpr const char* kReadOnly = "The file is read-only";
inline constexpr const char* kHeld = "Another program has the file open";
inline constexpr const char* kEmptyName = "The name is empty";
inline constexpr const char* kThroughLink = "The name passes through a link";
inline constexpr const char* kOutOfFolder = "The name leads out of the folder";
inline constexpr const char* kNotAFolder = "A part of the name is not a folder";
inline constexpr const char* kNotInCodePage = "A character of the path has no place in the system's code page";

// True for the modes that open for writing, which a read-only file refuses.
bool Writes(OpenMode mode);

// PATH ending in a separator, unless it is empty (the current folder) or,
// on Windows, a drive designator.
std::string FolderWithSeparator(const std::string& path);

// The parts of a name relative to a folder: its folder part (without the
// separator behind it, "" for none) and its final part.
struct NameParts {
    std::string_view folder;
    std::string_view final;
};
NameParts SplitName(std::string_view name);

// The parts of a relative path between its separators, less the empty ones
// and "." (which stay in the same folder).
std::vector<std::string> PathParts(std::string_view path);

// Why a relative name cannot be looked up below a folder at all: it is
// empty, absolute, has a drive designator (Windows) or a ".." part, or
// names the folder itself. Nothing when it can.
std::optional<const char*> NameRefusal(std::string_view name);

// "~quelm-PROCESS-NUMBER.tmp": a name for a new temporary file, different on
// every call. It is short and does not grow with the name of the file it will
// replace, so that a file whose name is at the length limit can still be
// replaced; the process in it tells a later run whether its maker still runs.
std::string TemporaryName();
// The process that made the temporary file of that name; nothing for any
// other name.
std::optional<std::uint64_t> TemporaryMaker(std::string_view name);
std::uint64_t CurrentProcess();

// True the first time it is asked for a folder in this thread: stale
// temporary files are looked for only then. The folder is known by its
// volume, its number there and the time it was made (0 where unknown), since
// the number of a removed folder may come back.
bool FirstReplacementIn(std::uint64_t volume, std::uint64_t folder, std::uint64_t made);

// PATH, or where the symbolic link at PATH leads in the end, the links that
// lead on from there followed too. Links in its folder part stay as they are.
// Throws FileError "Cannot create file PATH" for a loop of links.
std::string FinalTarget(const std::string& path);

}  // namespace quelm::platform::internal

// Temporary folders and whole-file helpers for tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace quelm::testing {

// A fresh folder under the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The folder with a trailing separator, as the actions take folders.
    std::string WithSeparator() const;
    std::string operator/(std::string_view name) const;

private:
    std::filesystem::path path_;
};

// Gives the current folder back when it goes, for tests that change it.
class CurrentFolderKeeper {
public:
    CurrentFolderKeeper();
    ~CurrentFolderKeeper();
    CurrentFolderKeeper(const CurrentFolderKeeper&) = delete;
    CurrentFolderKeeper& operator=(const CurrentFolderKeeper&) = delete;

    // The folder that was current when the keeper was made.
    const std::filesystem::path& Kept() const { return kept_; }

private:
    std::filesystem::path kept_;
};

std::string ReadWholeFile(const std::filesystem::path& path);
void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);
// Clears every write permission bit: the file then counts as read-only (on
// Windows, it gets the read-only attribute).
void MakeReadOnly(const std::filesystem::path& path);
// Removes the file, or the folder and all it holds, read-only files too;
// nothing when there is none.
void RemoveAll(const std::filesystem::path& path);
// The names of the files and folders directly in the folder.
std::set<std::string> FilesIn(const std::filesystem::path& folder);

// The system's words for a file that does not exist, and for a path whose
// folder does not exist (the same words on POSIX).
std::string MissingFileReason();
std::string MissingFolderReason();

// Windows gives no file a name with a part that ends in a dot ("." too):
// such names fail there as no file name at all, before anything else.
#ifdef _WIN32
inline constexpr bool kDotPartsAreFileNames = false;
#else
inline constexpr bool kDotPartsAreFileNames = true;
#endif

// PATH as the programs take paths: on Windows text of the system's ANSI code
// page; nothing when one of its characters has no place there.
std::optional<std::string> ProgramPath(const std::filesystem::path& path);

// Little-endian integers as 2 or 4 bytes of text.
std::string Uint16Bytes(std::uint16_t value);
std::string Int32Bytes(std::int32_t value);

#ifndef _WIN32
// Lets this process write files of at most `limit` bytes, as a full disk
// would: a longer write stores what fits and then fails. POSIX only: Windows
// has no such limit.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uint64_t limit);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    std::uint64_t savedLimit_ = 0;
    void (*savedHandler_)(int) = nullptr;
};

// Runs WORK in a child process of this one and waits for it: WORK's result
// as the child's exit code, or 128 + the number of the signal that ended it.
// POSIX only: Windows has no fork().
int RunInChildProcess(const std::function<int()>& work);
#endif

// The number of a process that has ended.
std::uint64_t EndedProcess();

}  // namespace quelm::testing

// Temporary folders and whole-file helpers for tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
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
// Clears every write permission bit: the file then counts as read-only.
void MakeReadOnly(const std::filesystem::path& path);
// The names of the files and folders directly in the folder.
std::set<std::string> FilesIn(const std::filesystem::path& folder);

// Lets this process write files of at most `limit` bytes, as a full disk
// would: a longer write stores what fits and then fails.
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

// Little-endian integers as 2 or 4 bytes of text.
std::string Uint16Bytes(std::uint16_t value);

// Runs WORK in a child process of this one and waits for it: WORK's result
// as the child's exit code, or 128 + the number of the signal that ended it.
int RunInChildProcess(const std::function<int()>& work);

// Little-endian 32-bit integer as 4 bytes of text.
std::string Int32Bytes(std::int32_t value);

}  // namespace quelm::testing

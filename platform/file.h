// The file layer: files opened with the sharing rules of the archive tool.
//
// Every open is exclusive or shared in the Windows sense, also on POSIX, where
// the share modes are emulated with flock() locks on the open file description.
// A file with no write permission bit counts as read-only, like a file with the
// Windows read-only attribute, even for root.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace quelm::platform {

// A failure of the file layer; its text names the file concerned.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class OpenMode {
    ReadExclusive,       // read only; no other holder, before or during
    ReadShared,          // read only; other readers allowed, no writers
    ReadWriteExclusive,  // an existing file, read and write; no other holder
    CreateExclusive,     // create, or replace and empty; read and write; no other holder
};

// One open file, closed when the object goes.
class File {
public:
    // Throws FileError "Cannot open file PATH", or "Cannot create file PATH"
    // for CreateExclusive.
    File(const std::string& path, OpenMode mode);
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    const std::string& Path() const { return path_; }
    bool IsOpen() const { return handle_ != kNoHandle; }
    std::int64_t Size() const;
    void Seek(std::int64_t position);
    // Reads up to count bytes from the current position; fewer only where the
    // file ends. Returns how many arrived.
    std::size_t Read(void* buffer, std::size_t count);
    // Reads count bytes from the current position; those past the end of the
    // file read as zeros.
    void ReadPadded(void* buffer, std::size_t count);
    // Writes all count bytes or throws FileError (a full disk, say).
    void Write(const void* data, std::size_t count);
    // Forces the written bytes to the disk.
    void Sync();

private:
    friend class ReplacementFile;
    File() = default;
    void Close() noexcept;
    // One system read: 0 only at the end of the file; throws FileError.
    std::size_t ReadSome(void* buffer, std::size_t count);
    // One system write of at least one byte, or FileError.
    std::size_t WriteSome(const void* data, std::size_t count);
    // Has the system start writing the count bytes just written to the disk
    // now, so that a later Sync() finds little left to wait for.
    void StartWritingOut(std::size_t count) noexcept;

#ifdef _WIN32
    using Handle = void*;
    static constexpr Handle kNoHandle = nullptr;
#else
    using Handle = int;  // a file descriptor
    static constexpr Handle kNoHandle = -1;
#endif

    std::string path_;
    bool writesOutEarly_ = false;  // a file that is to be synced
    Handle handle_ = kNoHandle;
};

// A new version of a file, written beside it under a temporary name and put
// in its place only by Commit(), so that a failed writing never destroys the
// file that stood there. Without Commit() the temporary file is removed.
class ReplacementFile {
public:
    enum class Durability {
        Synced,    // the new bytes and their name are on the disk when Commit() returns
        Unsynced,  // the system writes them out in its own time
    };

    // Throws FileError "Cannot create file PATH" when PATH is read-only or
    // another holder has it open.
    explicit ReplacementFile(const std::string& path, Durability durability = Durability::Synced);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // True when the file being replaced already holds exactly these bytes,
    // so that there is nothing to replace.
    bool TargetHolds(const void* data, std::size_t size);
    // Reads up to count bytes of the file being replaced from position on;
    // fewer where it ends, none when there is no such file.
    std::size_t ReadTarget(std::int64_t position, void* buffer, std::size_t count);

    // The new file; throws FileError "Cannot create file PATH" when the
    // temporary file beside PATH cannot be made.
    File& Stream();
    // Renames the new bytes over the path, synced first where the durability
    // asks for it; throws FileError. The stream and the hold on the path end
    // with it.
    void Commit();

private:
    // The file at PATH held exclusively, or no file when nothing is there.
    static File HoldTarget(const std::string& path);
    // A new file beside PATH under a name of its own, held exclusively; the
    // File is named PATH in its failure texts, the name goes to temporaryPath.
    static File CreateTemporary(const std::string& path, std::string& temporaryPath);

    std::string path_;
    Durability durability_;
    std::string temporaryPath_;  // where the new bytes lie until Commit()
    File target_;  // the file being replaced, held exclusively until Commit()
    File temporary_;
    bool committed_ = false;
};

}  // namespace quelm::platform

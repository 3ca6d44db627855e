// The file layer: files opened with the sharing rules of the archive tool.
//
// Every open is exclusive or shared in the Windows sense, also on POSIX, where
// the share modes are emulated with flock() locks on the open file description.
// A file with no write permission bit counts as read-only, like a file with the
// Windows read-only attribute, even for root.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quelm::platform {

// A failure of the file layer; its text names the file concerned, and its
// reason says why the system refused: the system's own words, or ours for
// what the file layer itself refuses.
class FileError : public std::runtime_error {
public:
    // A failure of no known reason.
    explicit FileError(const std::string& text) : std::runtime_error(text) {}
    FileError(const std::string& text, std::string reason) : std::runtime_error(text), reason_(std::move(reason)) {}

    // Empty when not known.
    const std::string& Reason() const noexcept { return reason_; }
    // True when the file was refused because another program holds it open:
    // a lock or sharing conflict, not a missing file or a refused right.
    bool HeldByAnotherProgram() const noexcept;

private:
    std::string reason_;
};

// The failure's text and, for a FileError, its reason behind it on the same
// line ("TEXT: REASON"); a text that ends in its reason already is left so.
std::string TextWithReason(const std::exception& failure);

// The size of the pieces in which files are copied and compared through the
// program's memory: small enough for the processor's cache, large enough
// that the system calls cost little next to the bytes they move.
inline constexpr std::size_t kPieceSize = 128 * 1024;

enum class OpenMode {
    ReadExclusive,       // read only; no other holder, before or during
    ReadShared,          // read only; other readers allowed, no writers
    ReadWriteExclusive,  // an existing file, read and write; no other holder
    CreateExclusive,     // create, or replace and empty; read and write; no other holder
};

// An open folder that files are named in by relative names. Names are looked
// up from the open folder, not from its path, and no symbolic link (on
// Windows, no reparse point) below it is followed: a name whose folder part
// passes through one is refused, and a link in the final place is replaced
// by a new file or refused, never written through.
class Folder {
public:
    // PATH as the user named it, links in it followed; "" is the current
    // folder. Throws FileError "Cannot open folder PATH".
    explicit Folder(const std::string& path);
    ~Folder();
    Folder(Folder&& other) noexcept;
    Folder& operator=(Folder&& other) noexcept;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    // The path, ending in a separator unless empty: what the names join.
    const std::string& Path() const { return path_; }
    // True when two names that differ only in the case of their letters name
    // the same file here. Always so on Windows; tried out with a file on POSIX.
    bool IgnoresCase() const;

private:
    friend class File;
    friend class ReplacementFile;
    friend class FolderLock;
    Folder() = default;
    // The folder that NAME's folder part leads to, and NAME's final part.
    // Throws FileError FAILURE_TEXT, with the reason, for a name that leaves
    // this folder, passes through a link or names no file in a folder.
    std::pair<Folder, std::string> Below(const std::string& name, const std::string& failureText) const;
    // Removes the temporary files that replacements left here and that no
    // running process holds any more; looks only the first time this thread
    // asks for a folder.
    void RemoveStaleTemporaries() const;
    void Close() noexcept;

    std::string path_;
    // Set once RemoveStaleTemporaries() has run for this folder object, so
    // that thousands of replacements in it do not each ask the system.
    mutable bool temporariesLooked_ = false;
#ifdef _WIN32
    // The folder and those below it on the way to a name, held open without
    // delete sharing, so that none can be renamed or replaced meanwhile.
    std::vector<void*> handles_;
#else
    int descriptor_ = -1;
#endif
};

// Keeps the program's other runs out of a folder while one uses it: a writer
// (an unpack) excludes every other holder, readers (repacks) exclude only a
// writer; in this process or another. Held until the object goes; the system
// drops it with a process that ends in any way, so that a killed run never
// leaves the folder blocked. A file system that cannot lock is used unlocked.
class FolderLock {
public:
    enum class Use { Writing, Reading };
    // Thrown when a holder conflicts: "The folder PATH is in use by another
    // unpack or repack" (for Reading, "... by an unpack").
    class InUse : public FileError {
    public:
        using FileError::FileError;
    };

    FolderLock(const Folder& folder, Use use);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
#ifdef _WIN32
    void* handle_ = nullptr;  // the lock file, deleted when its last holder closes it
#else
    int descriptor_ = -1;  // the folder, opened again for its own flock() lock
#endif
};

// One open file, closed when the object goes.
class File {
public:
    // Throws FileError "Cannot open file PATH", or "Cannot create file PATH"
    // for CreateExclusive.
    File(const std::string& path, OpenMode mode);
    // The file NAME below FOLDER, followed through no link: for
    // CreateExclusive a link in its place is replaced by the new file, for
    // the other modes it is refused. Throws FileError "Cannot open file
    // FOLDER-PATH+NAME" ("Cannot create file ..." for CreateExclusive).
    File(const Folder& folder, const std::string& name, OpenMode mode);
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    const std::string& Path() const { return path_; }
    bool IsOpen() const { return handle_ != kNoHandle; }
    std::int64_t Size() const;
    // The size that the open found, which asks the system nothing: for a
    // file that is held while it is read, whose size no holder changes.
    std::int64_t SizeWhenOpened() const { return sizeWhenOpened_; }
    void Seek(std::int64_t position);
    // Reads up to count bytes from the current position; fewer only where the
    // file ends. Returns how many arrived.
    std::size_t Read(void* buffer, std::size_t count);
    // Reads count bytes from the current position; those past the end of the
    // file read as zeros.
    void ReadPadded(void* buffer, std::size_t count);
    // Reads up to count bytes from position on, as Read does, in one system
    // call where it can; the current position is left undefined.
    std::size_t ReadAt(std::int64_t position, void* buffer, std::size_t count);
    // ReadPadded from position on, as ReadAt reads.
    void ReadPaddedAt(std::int64_t position, void* buffer, std::size_t count);
    // Writes all count bytes or throws FileError (a full disk, say).
    void Write(const void* data, std::size_t count);
    // Writes count bytes of source, read from its current position on, as
    // Write does; those past the end of source are written as zeros, as
    // ReadPadded reads them. The system copies them itself where it can,
    // without their passing through the program; the rest pass through
    // buffer (not empty; kPieceSize bytes, say) one piece at a time.
    void CopyFrom(File& source, std::int64_t count, std::span<unsigned char> buffer);
    // Forces the written bytes to the disk.
    void Sync();
    // Sets aside room on the disk for the file's first size bytes, its size
    // unchanged, so that writes within them never find the disk full; what
    // lies past the file's end is given back when it is closed. Throws
    // FileError when the disk has no such room; a file system that cannot
    // set room aside is left to its writes.
    void Reserve(std::int64_t size);
    // A new, empty file for reading and writing in FOLDER ("" the current
    // folder) that no other program sees and that goes when it is closed,
    // however the program ends: for bytes kept a while, never for the user.
    // Throws FileError "Cannot create file FOLDER".
    static File Scratch(const std::string& folder);


private:
    friend class ReplacementFile;
    File() = default;
    void Close() noexcept;
    // One system read: 0 only at the end of the file; throws FileError.
    std::size_t ReadSome(void* buffer, std::size_t count);
    // One system write of at least one byte, or FileError.
    std::size_t WriteSome(const void* data, std::size_t count);
    // One system read from position on: 0 only at the end of the file;
    // throws FileError.
    std::size_t ReadSomeAt(std::int64_t position, void* buffer, std::size_t count);
    // Has the system copy up to count bytes of source to this file within
    // itself, from both current positions on. Returns how many it copied:
    // fewer where source ends, where the system or its file systems cannot
    // copy so, or where it failed, which the caller's own reads and writes
    // then meet and report.
    std::int64_t CopyInSystem(File& source, std::int64_t count) noexcept;
    // Has the system start writing to the disk what the writes since it last
    // did complete of the file's stretches of a few MiB, once they come to
    // one, so that a later Sync() finds little left to wait for.
    void StartWritingOut(std::size_t count) noexcept;

#ifdef _WIN32
    using Handle = void*;
    static constexpr Handle kNoHandle = nullptr;
#else
    using Handle = int;  // a file descriptor
    static constexpr Handle kNoHandle = -1;
#endif

    // Gives back the room that Reserve() set aside past the file's end.
    void ReleaseReserved() noexcept;

    std::string path_;
    bool writesOutEarly_ = false;  // a file that is to be synced
    std::int64_t notWrittenOut_ = 0;  // bytes written behind the last stretch started writing out
    bool reserved_ = false;        // room was set aside past its end
    std::int64_t sizeWhenOpened_ = 0;
    Handle handle_ = kNoHandle;
};

// Every byte of an open file, read from its start in one read: for files
// such as the manifest, which are taken apart whole.
std::string ReadWhole(File& file);

// True for a name like those of the temporary files below ("~quelm-PROCESS-
// NUMBER.tmp"), which a replacement in their folder removes once no running
// process holds them.
bool IsTemporaryName(std::string_view name);

// A new version of a file, written beside it and put in its place only by
// Commit(), so that a failed writing never destroys the file that stood there.
// The new file keeps the permission bits of the one it replaces. Without
// Commit() it leaves nothing behind. On Linux it has no name until Commit(),
// so that not even a killed process leaves it; elsewhere it lies under a
// temporary name "~quelm-PROCESS-NUMBER.tmp", held while in use, and the
// first new file made in a folder removes those that nobody holds any more.
class ReplacementFile {
public:
    enum class Durability {
        Synced,    // the new bytes and their name are on the disk when Commit() returns
        Unsynced,  // the system writes them out in its own time
    };
    // What becomes of a symbolic link that stands at the path.
    enum class FinalLink {
        Replace,       // the link itself is replaced by the new file
        WriteThrough,  // the file that the link leads to is replaced; the link stays
    };
    // What the caller knows of the place before the new file is written.
    // A place thought free is looked at only by Commit(), which finds out
    // anyway: thousands of new files cost no lookup each.
    enum class Place {
        Unknown,     // looked at first: a file there is held from the start
        LikelyFree,  // no file stood there when the caller last looked
    };

    // Throws FileError "Cannot create file PATH" when PATH is read-only,
    // a folder or another holder has it open.
    explicit ReplacementFile(const std::string& path, Durability durability = Durability::Synced,
                             FinalLink link = FinalLink::Replace);
    // The file NAME below FOLDER (see Folder): a link at its place is
    // replaced. Failure texts name FOLDER-PATH+NAME. FOLDER outlives the
    // replacement. A place thought free that holds a file after all is
    // replaced by the same rules, the file there held and checked by Commit().
    ReplacementFile(const Folder& folder, const std::string& name, Durability durability,
                    Place place = Place::Unknown);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // The path as failure texts name it.
    const std::string& Path() const { return path_; }
    // The size of the file being replaced when it was held; -1 when there is
    // no such file (or, for a place thought free, before Commit()).
    std::int64_t TargetSize() const { return target_.IsOpen() ? target_.SizeWhenOpened() : -1; }
    // Reads up to count bytes of the file being replaced from position on;
    // fewer where it ends, none when there is no such file.
    std::size_t ReadTarget(std::int64_t position, void* buffer, std::size_t count);

    // The new file; throws FileError "Cannot create file PATH" when it
    // cannot be made beside PATH.
    File& Stream();
    // Puts the new bytes in the path's place, synced first where the
    // durability asks for it; throws FileError. The stream and the hold on
    // the path end with it.
    void Commit();

private:
    ReplacementFile(std::pair<Folder, std::string> place, std::string path, Durability durability);
    // Holds the target unless the place is thought free, and removes stale
    // temporary files in its folder.
    void Prepare(Place place);
    // The file in the target's place held exclusively, or no file when
    // nothing or a link is there.
    File HoldTarget() const;
    // For a place thought free: holds what is found there all the same,
    // keeping its permission bits for the new file, once.
    void HoldTargetFound();
    // The new file, held exclusively, named path_ in its failure texts.
    File CreateTemporary();

    std::string path_;
    Durability durability_;
    Folder ownFolder_;                // the target's folder, where the replacement opened it itself
    const Folder* folder_ = nullptr;  // the target's folder: ownFolder_ or the caller's
    std::string name_;                // the target's name in it
    bool targetLooked_ = true;        // false for a place thought free until Commit() looks
    File target_;                     // the file being replaced, held exclusively until Commit()
    File temporary_;
    std::string temporaryName_;  // in folder_; empty while the new file has no name
    bool committed_ = false;
};

}  // namespace quelm::platform

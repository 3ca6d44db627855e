// The parts of the file layer that are the same on every platform.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <utility>

#include "platform/file.h"
#include "platform/file_internal.h"
#include "platform/paths.h"

namespace quelm::platform {

namespace internal {

std::string OpenFailure(const std::string& path, OpenMode mode) {
    return mode == OpenMode::CreateExclusive ? CreateFailure(path) : "Cannot open file " + path;
}

bool Writes(OpenMode mode) { return mode == OpenMode::ReadWriteExclusive || mode == OpenMode::CreateExclusive; }


std::string TemporaryPath(const std::string& folder) {
    static std::atomic<std::uint32_t> counter{0};
    static constexpr char kHex[] = "0123456789abcdef";
    std::uint64_t bits = (std::uint64_t{std::random_device{}()} << 32) | counter++;
    std::string name = "~quelm";
    for (int i = 0; i < 16; ++i, bits >>= 4) name += kHex[bits & 0xFu];
    return folder + name + ".tmp";
}

}  // namespace internal

File::~File() { Close(); }

File::File(File&& other) noexcept
    : path_(std::move(other.path_)),
      writesOutEarly_(std::exchange(other.writesOutEarly_, false)),
      handle_(std::exchange(other.handle_, kNoHandle)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Close();
        path_ = std::move(other.path_);
        writesOutEarly_ = std::exchange(other.writesOutEarly_, false);
        handle_ = std::exchange(other.handle_, kNoHandle);
    }
    return *this;
}

std::string FolderPart(std::string_view path) {
    std::size_t end = path.size();
    while (end > 0 && !IsPathSeparator(path[end - 1])) {
#ifdef _WIN32
        if (path[end - 1] == ':') break;
#endif
        --end;
    }
    return std::string(path.substr(0, end));
}

std::size_t File::Read(void* buffer, std::size_t count) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        std::size_t got = ReadSome(bytes + done, count - done);
        if (got == 0) break;  // the end of the file
        done += got;
    }
    return done;
}

void File::ReadPadded(void* buffer, std::size_t count) {
    std::size_t got = Read(buffer, count);
    std::memset(static_cast<unsigned char*>(buffer) + got, 0, count - got);
}

void File::Write(const void* data, std::size_t count) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t done = 0; done < count;) done += WriteSome(bytes + done, count - done);
    if (writesOutEarly_) StartWritingOut(count);
}

ReplacementFile::ReplacementFile(const std::string& path, Durability durability)
    : path_(path), durability_(durability), target_(HoldTarget(path)) {}

ReplacementFile::~ReplacementFile() {
    if (committed_ || temporaryPath_.empty()) return;
    temporary_.Close();  // Windows removes no file that is open without sharing
    internal::RemoveFileQuietly(temporaryPath_);
}

// The temporary file is made at the first write, so that a replacement that
// finds nothing to replace costs no file.
File& ReplacementFile::Stream() {
    if (temporaryPath_.empty()) {
        temporary_ = CreateTemporary(path_, temporaryPath_);
        // Written out as it goes, the new file leaves the final sync little to wait for.
        temporary_.writesOutEarly_ = durability_ == Durability::Synced;
    }
    return temporary_;
}

bool ReplacementFile::TargetHolds(const void* data, std::size_t size) {
    if (!target_.IsOpen() || target_.Size() != static_cast<std::int64_t>(size)) return false;
    auto bytes = std::make_unique_for_overwrite<unsigned char[]>(size);
    target_.Seek(0);
    return target_.Read(bytes.get(), size) == size && std::memcmp(bytes.get(), data, size) == 0;
}

std::size_t ReplacementFile::ReadTarget(std::int64_t position, void* buffer, std::size_t count) {
    if (!target_.IsOpen()) return 0;
    target_.Seek(position);
    return target_.Read(buffer, count);
}

File ReplacementFile::HoldTarget(const std::string& path) {
    try {
        return File(path, OpenMode::ReadWriteExclusive);
    } catch (const FileError&) {
        if (!FileExists(path) && !FolderExists(path)) return File();  // nothing to hold
        throw FileError(internal::CreateFailure(path));
    }
}

}  // namespace quelm::platform

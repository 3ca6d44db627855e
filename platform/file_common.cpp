// The parts of the file layer that are the same on every platform.
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <set>
#include <tuple>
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

std::string FolderWithSeparator(const std::string& path) {
    if (path.empty() || IsPathSeparator(path.back())) return path;
#ifdef _WIN32
    if (path.back() == ':') return path;  // "C:" names the current folder of a drive
#endif
    return path + kPathSeparator;
}

NameParts SplitName(std::string_view name) {
    std::size_t final = name.size();
    while (final > 0 && !IsPathSeparator(name[final - 1])) --final;
    return {name.substr(0, final == 0 ? 0 : final - 1), name.substr(final)};
}

std::vector<std::string> PathParts(std::string_view path) {
    std::vector<std::string> parts;
    for (std::size_t start = 0; start < path.size();) {
        std::size_t end = start;
        while (end < path.size() && !IsPathSeparator(path[end])) ++end;
        const std::string_view part = path.substr(start, end - start);
        if (!part.empty() && part != ".") parts.emplace_back(part);
        start = end + 1;
    }
    return parts;
}

std::optional<const char*> NameRefusal(std::string_view name) {
    if (name.empty()) return kEmptyName;
    if (IsPathSeparator(name.front())) return kOutOfFolder;
#ifdef _WIN32
    // A drive designator, or a stream of a file: neither is a file in the folder.
    if (name.find(':') != std::string_view::npos) return kOutOfFolder;
#endif
    for (const std::string& part : PathParts(name))
        if (part == "..") return kOutOfFolder;
    const std::string_view final = SplitName(name).final;
    if (final.empty() || final == ".") return kAFolder;
    return std::nullopt;
}

namespace {

constexpr std::string_view kTemporaryPrefix = "~quelm-";
constexpr std::string_view kTemporarySuffix = ".tmp";

// The decimal number at the start of TEXT, which it leaves behind it.
std::optional<std::uint64_t> TakeNumber(std::string_view& text) {
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end == text.data()) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return number;
}

}  // namespace

std::string TemporaryName() {
    static std::atomic<std::uint64_t> counter{0};
    return std::string(kTemporaryPrefix) + std::to_string(CurrentProcess()) + "-" + std::to_string(counter++) +
           std::string(kTemporarySuffix);
}

std::optional<std::uint64_t> TemporaryMaker(std::string_view name) {
    if (!name.starts_with(kTemporaryPrefix)) return std::nullopt;
    name.remove_prefix(kTemporaryPrefix.size());
    const std::optional<std::uint64_t> maker = TakeNumber(name);
    if (!maker || !name.starts_with('-')) return std::nullopt;
    name.remove_prefix(1);
    if (!TakeNumber(name) || name != kTemporarySuffix) return std::nullopt;
    return maker;
}

bool FirstReplacementIn(std::uint64_t volume, std::uint64_t folder, std::uint64_t made) {
    // One record per thread, which needs no lock: another thread looking
    // once more does no harm.
    thread_local std::set<std::tuple<std::uint64_t, std::uint64_t, std::uint64_t>> seen;
    return seen.emplace(volume, folder, made).second;
}

}  // namespace internal

bool IsTemporaryName(std::string_view name) { return internal::TemporaryMaker(name).has_value(); }

bool FileError::HeldByAnotherProgram() const noexcept { return reason_ == internal::kHeld; }

std::string TextWithReason(const std::exception& failure) {
    std::string text = failure.what();
    const auto* fileError = dynamic_cast<const FileError*>(&failure);
    if (fileError == nullptr || fileError->Reason().empty() || text.ends_with(": " + fileError->Reason()))
        return text;
    return text + ": " + fileError->Reason();
}

File::~File() { Close(); }

File::File(File&& other) noexcept
    : path_(std::move(other.path_)),
      writesOutEarly_(std::exchange(other.writesOutEarly_, false)),
      notWrittenOut_(std::exchange(other.notWrittenOut_, 0)),
      reserved_(std::exchange(other.reserved_, false)),
      sizeWhenOpened_(std::exchange(other.sizeWhenOpened_, 0)),
      handle_(std::exchange(other.handle_, kNoHandle)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Close();
        path_ = std::move(other.path_);
        writesOutEarly_ = std::exchange(other.writesOutEarly_, false);
        notWrittenOut_ = std::exchange(other.notWrittenOut_, 0);
        reserved_ = std::exchange(other.reserved_, false);
        sizeWhenOpened_ = std::exchange(other.sizeWhenOpened_, 0);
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

std::vector<std::string> NamesInFolder(const std::string& folder) {
    std::vector<std::string> names;
    ForEachNameInFolder(folder, [&names](std::string_view name) { names.emplace_back(name); });
    return names;
}

namespace {

// Up to count bytes into buffer by readSome(done, at, left), one system read
// each, until they are there or the file ends. Gives how many arrived.
template <typename ReadSome>
std::size_t ReadUntilEnd(void* buffer, std::size_t count, ReadSome readSome) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const std::size_t got = readSome(done, bytes + done, count - done);
        if (got == 0) break;  // the end of the file
        done += got;
    }
    return done;
}

}  // namespace

std::size_t File::Read(void* buffer, std::size_t count) {
    return ReadUntilEnd(buffer, count, [this](std::size_t, void* at, std::size_t left) { return ReadSome(at, left); });
}

std::size_t File::ReadAt(std::int64_t position, void* buffer, std::size_t count) {
    return ReadUntilEnd(buffer, count, [this, position](std::size_t done, void* at, std::size_t left) {
        return ReadSomeAt(position + static_cast<std::int64_t>(done), at, left);
    });
}

void File::ReadPadded(void* buffer, std::size_t count) {
    std::size_t got = Read(buffer, count);
    std::memset(static_cast<unsigned char*>(buffer) + got, 0, count - got);
}

void File::ReadPaddedAt(std::int64_t position, void* buffer, std::size_t count) {
    std::size_t got = ReadAt(position, buffer, count);
    std::memset(static_cast<unsigned char*>(buffer) + got, 0, count - got);
}

void File::Write(const void* data, std::size_t count) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t done = 0; done < count;) done += WriteSome(bytes + done, count - done);
    if (writesOutEarly_) StartWritingOut(count);
}

std::string ReadWhole(File& file) {
    file.Seek(0);
    std::string bytes(static_cast<std::size_t>(file.Size()), '\0');
    bytes.resize(file.Read(bytes.data(), bytes.size()));
    return bytes;
}

void File::CopyFrom(File& source, std::int64_t count, std::span<unsigned char> buffer) {
    std::int64_t done = CopyInSystem(source, count);
    while (done < count) {
        const auto piece = static_cast<std::size_t>(std::min(count - done, static_cast<std::int64_t>(buffer.size())));
        source.ReadPadded(buffer.data(), piece);
        Write(buffer.data(), piece);
        done += static_cast<std::int64_t>(piece);
    }
}

namespace {

// The open folder of PATH and the name of PATH in it.
std::pair<Folder, std::string> PlaceOf(const std::string& path, const std::string& shownPath) {
    const std::string folder = FolderPart(path);
    try {
        return {Folder(folder), path.substr(folder.size())};
    } catch (const FileError& failure) {
        throw FileError(internal::CreateFailure(shownPath), failure.Reason());
    }
}

}  // namespace

ReplacementFile::ReplacementFile(const std::string& path, Durability durability, FinalLink link)
    : ReplacementFile(PlaceOf(link == FinalLink::WriteThrough ? internal::FinalTarget(path) : path, path), path,
                      durability) {}

ReplacementFile::ReplacementFile(const Folder& folder, const std::string& name, Durability durability, Place place)
    : path_(folder.Path() + name), durability_(durability) {
    const std::string failure = internal::CreateFailure(path_);
    if (const auto refusal = internal::NameRefusal(name)) throw FileError(failure, *refusal);
    if (internal::SplitName(name).folder.empty()) {
        // A name in the folder itself is made through the caller's folder: no
        // folder of its own to open and close for each of thousands of files.
        folder_ = &folder;
        name_ = name;
    } else {
        auto [parent, final] = folder.Below(name, failure);
        ownFolder_ = std::move(parent);
        folder_ = &ownFolder_;
        name_ = std::move(final);
    }
    Prepare(place);
}

ReplacementFile::ReplacementFile(std::pair<Folder, std::string> place, std::string path, Durability durability)
    : path_(std::move(path)),
      durability_(durability),
      ownFolder_(std::move(place.first)),
      folder_(&ownFolder_),
      name_(std::move(place.second)) {
    if (const auto refusal = internal::NameRefusal(name_)) throw FileError(internal::CreateFailure(path_), *refusal);
    Prepare(Place::Unknown);
}

void ReplacementFile::Prepare(Place place) {
    targetLooked_ = place == Place::Unknown;
    if (targetLooked_) target_ = HoldTarget();
}

// The new file is made at the first write, so that a replacement that finds
// nothing to replace costs no file, nor a look for stale temporaries (made
// once for each folder).
File& ReplacementFile::Stream() {
    if (!temporary_.IsOpen()) {
        if (!folder_->temporariesLooked_) folder_->RemoveStaleTemporaries();
        folder_->temporariesLooked_ = true;
        temporary_ = CreateTemporary();
        // Written out as it goes, the new file leaves the final sync little to wait for.
        temporary_.writesOutEarly_ = durability_ == Durability::Synced;
    }
    return temporary_;
}

std::size_t ReplacementFile::ReadTarget(std::int64_t position, void* buffer, std::size_t count) {
    return target_.IsOpen() ? target_.ReadAt(position, buffer, count) : 0;
}

}  // namespace quelm::platform

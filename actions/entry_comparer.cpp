#include "actions/entry_comparer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "images/image_block.h"

namespace quelm::actions {

namespace {

std::optional<platform::File> TryOpen(const platform::Folder& folder, const std::string& name,
                                      platform::OpenMode mode) {
    try {
        return platform::File(folder, name, mode);
    } catch (const platform::FileError&) {
        return std::nullopt;
    }
}

// One file in the folder, compared piece by piece with what the unpack would
// write there: PREFIX, then COUNT bytes of the entry from FROM on.
class StandingFile {
public:
    // The file is opened first as the unpack's replacement holds it, for
    // writing and alone: only such a file may be Same. Links are refused.
    StandingFile(const platform::Folder& folder, const std::string& name, std::span<const unsigned char> prefix,
                 std::uint64_t from, std::uint64_t count, std::span<unsigned char> scratch)
        : from_(from), end_(from + count), at_(prefix.size()) {
        file_ = TryOpen(folder, name, platform::OpenMode::ReadWriteExclusive);
        replaceable_ = file_.has_value();
        if (!replaceable_) file_ = TryOpen(folder, name, platform::OpenMode::ReadShared);
        if (!file_) return;
        try {
            differs_ = static_cast<std::uint64_t>(file_->SizeWhenOpened()) != prefix.size() + count ||
                       file_->ReadAt(0, scratch.data(), prefix.size()) != prefix.size() ||
                       !std::equal(prefix.begin(), prefix.end(), scratch.begin());
        } catch (const platform::FileError&) {
            file_.reset();
        }
    }

    std::uint64_t From() const { return from_; }
    std::uint64_t End() const { return end_; }
    // True while every byte compared so far was the same.
    bool Comparing() const { return file_ && !differs_; }

    // Compares the entry's bytes from AT on, PIECE, where they fall in the file.
    void Compare(std::uint64_t at, std::span<const unsigned char> piece, std::span<unsigned char> scratch) {
        const std::uint64_t first = std::max(at, from_);
        const std::uint64_t last = std::min(at + piece.size(), end_);
        if (!Comparing() || first >= last) return;
        const auto count = static_cast<std::size_t>(last - first);
        try {
            differs_ = file_->ReadAt(static_cast<std::int64_t>(at_), scratch.data(), count) != count ||
                       std::memcmp(piece.data() + (first - at), scratch.data(), count) != 0;
            at_ += count;
        } catch (const platform::FileError&) {
            file_.reset();
        }
    }

    Verdict Result() const {
        if (!file_) return Verdict::Other;
        if (differs_) return Verdict::Differs;
        return replaceable_ ? Verdict::Same : Verdict::Other;
    }

private:
    std::optional<platform::File> file_;  // none where it cannot be read
    bool replaceable_ = false;
    bool differs_ = false;
    std::uint64_t from_;  // the entry's bytes that the file holds: from_ to end_
    std::uint64_t end_;
    std::uint64_t at_;  // where the file's next bytes to compare lie
};

// The entry's bytes from AT on into OUT, as the unpack writes them: the
// archive's, zeros past its end and past the entry's size.
void ReadEntry(platform::File& archive, const DirectoryEntry& entry, std::uint64_t at, std::span<unsigned char> out) {
    const auto size = static_cast<std::uint64_t>(entry.size);
    const std::size_t inside = at < size ? static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), size - at)) : 0;
    if (inside > 0) archive.ReadPaddedAt(entry.offset + static_cast<std::int64_t>(at), out.data(), inside);
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(inside), out.end(), 0);
}

using StandingFiles = std::array<std::optional<StandingFile>, 2>;  // the entry file, the picture

// The picture: a TGA header of the block's width and height, then its
// pixels; an entry that no picture can hold gets none, and nothing is opened.
std::optional<StandingFile> OpenPicture(platform::File& archive, const platform::Folder& folder,
                                        const DirectoryEntry& entry, const std::string& name,
                                        std::span<unsigned char> scratch) {
    const images::EntryHead head = images::ReadEntryHead({archive, entry.offset, entry.size});
    if (!images::BlockCanHold(head.width, head.height)) return std::nullopt;
    return std::optional<StandingFile>(std::in_place, folder, name, images::EncodeTgaHeader(head.width, head.height),
                                       images::kBlockHeaderSize, images::PixelByteCount(head.width, head.height),
                                       scratch);
}

bool AnyComparing(const StandingFiles& files) {
    return std::ranges::any_of(files, [](const auto& file) { return file && file->Comparing(); });
}

// One pass over the entry's bytes that the files hold, a piece at a time,
// until none of them is the same any more.
void Sweep(platform::File& archive, const DirectoryEntry& entry, StandingFiles& files,
           std::span<unsigned char> mine, std::span<unsigned char> theirs) {
    std::uint64_t at = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t end = 0;
    for (const auto& file : files) {
        if (!file || !file->Comparing()) continue;
        at = std::min(at, file->From());
        end = std::max(end, file->End());
    }
    for (; at < end && AnyComparing(files); at += mine.size()) {
        const auto piece = mine.first(static_cast<std::size_t>(std::min<std::uint64_t>(end - at, mine.size())));
        ReadEntry(archive, entry, at, piece);
        for (auto& file : files)
            if (file) file->Compare(at, piece, theirs);
    }
}

}  // namespace

EntryComparer::EntryComparer(platform::File& archive)
    : archive_(archive), mine_(platform::kPieceSize), theirs_(platform::kPieceSize) {}

std::array<Verdict, 2> EntryComparer::Compare(const platform::Folder& folder, const DirectoryEntry& entry,
                                              const std::string& entryFile, const std::string& picture) {
    StandingFiles files;
    try {
        if (!entryFile.empty())
            files[0].emplace(folder, entryFile, std::span<const unsigned char>{}, 0,
                             static_cast<std::uint64_t>(entry.size), theirs_);
        if (!picture.empty()) files[1] = OpenPicture(archive_, folder, entry, picture, theirs_);
        Sweep(archive_, entry, files, mine_, theirs_);
    } catch (const platform::FileError&) {  // the archive cannot be read
        return {Verdict::Other, Verdict::Other};
    }
    return {files[0] ? files[0]->Result() : Verdict::Other, files[1] ? files[1]->Result() : Verdict::Other};
}

}  // namespace quelm::actions

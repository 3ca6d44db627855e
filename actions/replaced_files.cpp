#include "actions/replaced_files.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <functional>
#include <optional>
#include <unordered_map>

#include "actions/counted.h"
#include "actions/written_files.h"
#include "core/little_endian.h"
#include "core/path_text.h"
#include "core/shown_name.h"
#include "images/image_block.h"
#include "images/manifest.h"
#include "platform/paths.h"

namespace quelm::actions {

namespace {

constexpr std::size_t kNamesInText = 5;

std::uint64_t Hash(const std::string& key) { return std::hash<std::string>{}(key); }

// A file in the folder next to what the unpack would write in its place:
// other bytes, the very same bytes in a file that the unpack could replace,
// or neither (a link, a file that cannot be read or replaced, no picture).
enum class Verdict { Differs, Same, Other };

// Compares files with an entry's bytes as the unpack writes them: the
// archive's, with zeros past its end and past the entry's size.
class EntryComparer {
public:
    explicit EntryComparer(platform::File& archive) : archive_(archive) {}

    // A file is opened first as the unpack's replacement holds it, for
    // writing, alone: only such a file may be Same. Files that cannot be
    // read, and links, which the unpack replaces without touching what they
    // lead to, are Other: the unpack meets them itself.
    Verdict Compare(const platform::Folder& folder, const std::string& name, const DirectoryEntry& entry,
                     bool picture) {
        try {
            std::optional<platform::File> file = TryOpen(folder, name, platform::OpenMode::ReadWriteExclusive);
            const bool replaceable = file.has_value();
            if (!replaceable) file = TryOpen(folder, name, platform::OpenMode::ReadShared);
            if (!file) return Verdict::Other;
            const std::optional<bool> holds = picture ? PictureHolds(*file, entry) : EntryFileHolds(*file, entry);
            if (!holds) return Verdict::Other;  // no picture is written
            if (!*holds) return Verdict::Differs;
            return replaceable ? Verdict::Same : Verdict::Other;
        } catch (const platform::FileError&) {
            return Verdict::Other;
        }
    }

private:
    static std::optional<platform::File> TryOpen(const platform::Folder& folder, const std::string& name,
                                                 platform::OpenMode mode) {
        try {
            return platform::File(folder, name, mode);
        } catch (const platform::FileError&) {
            return std::nullopt;
        }
    }

    bool EntryFileHolds(platform::File& file, const DirectoryEntry& entry) {
        return Holds(file, entry, {}, 0, static_cast<std::uint64_t>(entry.size));
    }

    // The picture: a TGA header of the block's width and height, then its pixels.
    std::optional<bool> PictureHolds(platform::File& file, const DirectoryEntry& entry) {
        unsigned char sizes[8];
        ReadEntry(entry, images::kSizeTableOffset, sizes);
        const std::uint16_t width = GetUint16(&sizes[0]);
        const std::uint16_t height = GetUint16(&sizes[4]);
        if (!images::BlockCanHold(width, height)) return std::nullopt;  // no picture is written
        const auto header = images::EncodeTgaHeader(width, height);
        return Holds(file, entry, header, images::kBlockHeaderSize, images::PixelByteCount(width, height));
    }

    void ReadEntry(const DirectoryEntry& entry, std::uint64_t at, std::span<unsigned char> out) {
        const auto size = static_cast<std::uint64_t>(entry.size);
        const std::size_t inside =
            at < size ? static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), size - at)) : 0;
        if (inside > 0) {
            archive_.Seek(entry.offset + static_cast<std::int64_t>(at));
            archive_.ReadPadded(out.data(), inside);
        }
        std::fill(out.begin() + static_cast<std::ptrdiff_t>(inside), out.end(), 0);
    }

    // True when the file holds exactly the prefix and then count bytes of the entry from `from` on.
    bool Holds(platform::File& file, const DirectoryEntry& entry, std::span<const unsigned char> prefix,
               std::uint64_t from, std::uint64_t count) {
        if (static_cast<std::uint64_t>(file.Size()) != prefix.size() + count) return false;
        mine_.resize(platform::kPieceSize);
        theirs_.resize(platform::kPieceSize);
        file.Seek(0);
        if (file.Read(theirs_.data(), prefix.size()) != prefix.size() ||
            !std::equal(prefix.begin(), prefix.end(), theirs_.begin()))
            return false;
        for (std::uint64_t done = 0; done < count;) {
            const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(count - done, mine_.size()));
            ReadEntry(entry, from + done, std::span(mine_).first(piece));
            if (file.Read(theirs_.data(), piece) != piece || std::memcmp(mine_.data(), theirs_.data(), piece) != 0)
                return false;
            done += piece;
        }
        return true;
    }

    platform::File& archive_;
    std::vector<unsigned char> mine_;
    std::vector<unsigned char> theirs_;
};

// Which entry leaves each file in the folder, as the unpack's claims decide:
// a later entry of the same name writes over the earlier one's files, an
// entry of another name writes none of them.
WrittenFiles LastWriters(bool ignoresCase, const DirectoryEntries& entries) {
    WrittenFiles claims(entries, ignoresCase);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].offset < 0 || entries[i].size < 0) continue;  // refused before anything is written
        try {
            claims.Claim(i);
        } catch (const std::exception&) {
        }
    }
    return claims;
}

// The names in the folder as sorted hashes: of their keys into KEYS and,
// where the folder ignores case, of the names as spelled into SPELLED. A
// hash that two names share at most makes a missing file be looked for,
// which finds nothing, or leaves a file under the spelling it has.
void ListStanding(const std::string& folder, bool ignoresCase, std::vector<std::uint64_t>& keys,
                  std::vector<std::uint64_t>& spelled) {
    for (const std::string& name : platform::NamesInFolder(folder)) {
        keys.push_back(Hash(FileKey(name, ignoresCase)));
        if (ignoresCase) spelled.push_back(Hash(name));
    }
    std::sort(keys.begin(), keys.end());
    std::sort(spelled.begin(), spelled.end());
}

// The data lines of the manifest being replaced, each with its line end, by
// the entry name that begins it; the first line of a name counts.
std::unordered_map<std::string, std::string> EarlierManifestLines(platform::ReplacementFile& manifest) {
    std::string text;
    std::vector<char> piece(platform::kPieceSize);
    for (std::size_t read; (read = manifest.ReadTarget(static_cast<std::int64_t>(text.size()), piece.data(),
                                                      piece.size())) > 0;)
        text.append(piece.data(), read);
    std::unordered_map<std::string, std::string> lines;
    images::ManifestLines reader(text);
    reader.Next();  // the header
    while (const std::optional<std::string_view> line = reader.Next()) {
        const std::vector<std::string> fields = images::SplitFields(*line);
        if (!fields.empty()) lines.try_emplace(fields.front(), std::string(*line) + std::string(images::kLineEnd));
    }
    return lines;
}

}  // namespace

ReplacedFiles::ReplacedFiles(platform::File& archive, const platform::Folder& folder, bool folderIgnoresCase,
                             const DirectoryEntries& entries)
    : folder_(folder.Path()), ignoresCase_(folderIgnoresCase) {
    ListStanding(folder_, ignoresCase_, standing_, spelled_);
    if (standing_.empty()) return;  // a new folder: nothing to compare
    const WrittenFiles writers = LastWriters(folderIgnoresCase, entries);
    EntryComparer comparer(archive);
    unchanged_.resize(2 * entries.size());
    // Files that an earlier entry of the same name writes before their last writer.
    std::vector<bool> rewritten(2 * entries.size());
    // In directory order, each entry's file before its picture.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const DirectoryEntry& entry = entries[i];
        const std::vector<std::string> files = FilesOfEntry(entry.name);
        for (std::size_t picture = 0; picture < files.size(); ++picture) {
            const std::string& name = files[picture];
            const std::optional<std::size_t> writer = writers.WriterOf(name);
            if (writer != i) {
                if (writer && entries[*writer].name == entry.name) rewritten[2 * *writer + picture] = true;
                continue;
            }
            const std::string key = FileKey(name, folderIgnoresCase);
            if (!MayStand(key)) continue;
            const Verdict verdict = comparer.Compare(folder, name, entry, picture != 0);
            unchanged_[2 * i + picture] =
                verdict == Verdict::Same && !rewritten[2 * i + picture] && SpelledAsStanding(name);
            if (verdict == Verdict::Differs) {
                names_.push_back(name);
                differing_.insert(key);
                if (picture != 0) ++pictures_;
            }
        }
    }
}

bool ReplacedFiles::Unchanged(std::size_t entry, bool picture) const {
    return !unchanged_.empty() && unchanged_[2 * entry + (picture ? 1 : 0)];
}

// A name with a folder part is looked for in its folder when opened.
bool ReplacedFiles::MayStand(const std::string& key) const {
    return key.find('/') != std::string::npos || std::binary_search(standing_.begin(), standing_.end(), Hash(key));
}

// A replacement takes the entry's spelling, which a folder that ignores
// case would not give a file left alone: only one spelled so already is. A
// name with a folder part is not looked for.
bool ReplacedFiles::SpelledAsStanding(const std::string& name) const {
    if (!ignoresCase_) return true;
    return std::none_of(name.begin(), name.end(), platform::IsPathSeparator) &&
           std::binary_search(spelled_.begin(), spelled_.end(), Hash(name));
}

platform::ReplacementFile::Place ReplacedFiles::PlaceOf(const std::string& file) const {
    return MayStand(FileKey(file, ignoresCase_)) ? platform::ReplacementFile::Place::Unknown
                                                 : platform::ReplacementFile::Place::LikelyFree;
}

void ReplacedFiles::Keep(platform::ReplacementFile& manifest) {
    keeping_ = true;
    earlierLines_ = EarlierManifestLines(manifest);
}

bool ReplacedFiles::WritesEntryFile(const std::string& name) const { return !keeping_ || !Differs(name); }

bool ReplacedFiles::WritesPictureOf(const std::string& name) const {
    // A picture is made from its entry file: not from one that was kept.
    return WritesEntryFile(name) && (!keeping_ || !Differs(name + images::kPictureExtension));
}

std::string ReplacedFiles::LineOf(const std::string& name, std::string line) const {
    if (!keeping_ || (WritesEntryFile(name) && WritesPictureOf(name))) return line;
    const auto earlier = earlierLines_.find(name);
    return earlier == earlierLines_.end() ? line : earlier->second;
}

std::string ReplacedFiles::CountedFiles() const {
    const std::size_t entryFiles = names_.size() - pictures_;
    std::string counted;
    if (pictures_ > 0) counted = actions::Counted(pictures_, "picture", "pictures");
    if (pictures_ > 0 && entryFiles > 0) counted += " and ";
    if (entryFiles > 0) counted += actions::Counted(entryFiles, "entry file", "entry files");
    return counted;
}

std::string ReplacedFiles::FirstFew() const {
    std::string few;
    for (std::size_t i = 0; i < names_.size() && i < kNamesInText; ++i)
        few += (i == 0 ? "" : ", ") + ShownName(names_[i]);
    return names_.size() > kNamesInText ? few + ", ..." : few;
}

std::string ReplacedFiles::ShownFolder() const {
    const bool trailing = folder_.size() > 1 && platform::IsPathSeparator(folder_.back());
    return trailing ? folder_.substr(0, folder_.size() - 1) : folder_;
}

ReplaceQuestion ReplacedFiles::Question(const std::string& archivePath) const {
    const std::string archiveName = archivePath.substr(platform::FolderPart(archivePath).size());
    const std::string files = CountedFiles() + " in " + ShownFolder();
    const std::string differ = names_.size() == 1 ? " differs" : " differ";
    ReplaceQuestion question;
    question.text = files + differ + " from " + archiveName + " and would be replaced: " + FirstFew();
    for (const std::string& name : names_) question.details += ShownName(name) + "\n";
    question.replacedNote = "Replaced " + files + " that differed from " + archiveName + ": " + FirstFew();
    question.keptNote = "Kept " + files + " that" + differ + " from " + archiveName + ": " + FirstFew();
    return question;
}

}  // namespace quelm::actions

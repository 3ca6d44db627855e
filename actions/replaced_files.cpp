#include "actions/replaced_files.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>
#include <unordered_map>

#include "actions/counted.h"
#include "actions/entry_comparer.h"
#include "actions/written_files.h"
#include "core/path_text.h"
#include "core/shown_name.h"
#include "images/image_block.h"
#include "images/manifest.h"
#include "platform/paths.h"

namespace quelm::actions {

namespace {

constexpr std::size_t kNamesInText = 5;

std::uint64_t Hash(std::string_view key) { return std::hash<std::string_view>{}(key); }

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
    platform::ForEachNameInFolder(folder, [&](std::string_view name) {
        keys.push_back(Hash(FileKey(name, ignoresCase)));
        if (ignoresCase) spelled.push_back(Hash(name));
    });
    std::sort(keys.begin(), keys.end());
    std::sort(spelled.begin(), spelled.end());
}

// The data lines of the manifest being replaced, each with its line end, by
// the entry name that begins it; the first line of a name counts.
std::unordered_map<std::string, std::string> EarlierManifestLines(platform::ReplacementFile& manifest) {
    std::unordered_map<std::string, std::string> lines;
    images::ManifestLines reader([&manifest](std::int64_t position, char* buffer, std::size_t count) {
        return manifest.ReadTarget(position, buffer, count);
    });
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
        std::string compared[2];  // those of its files that it leaves and that may stand
        for (std::size_t picture = 0; picture < files.size(); ++picture) {
            const std::optional<std::size_t> writer = writers.WriterOf(files[picture]);
            if (writer == i && MayStand(FileKey(files[picture], folderIgnoresCase))) compared[picture] = files[picture];
            if (writer && *writer != i && entries[*writer].name == entry.name) rewritten[2 * *writer + picture] = true;
        }
        if (compared[0].empty() && compared[1].empty()) continue;
        const std::array<Verdict, 2> verdicts = comparer.Compare(folder, entry, compared[0], compared[1]);
        for (std::size_t picture = 0; picture < 2; ++picture) {
            const std::string& name = compared[picture];
            unchanged_[2 * i + picture] =
                verdicts[picture] == Verdict::Same && !rewritten[2 * i + picture] && SpelledAsStanding(name);
            if (verdicts[picture] != Verdict::Differs) continue;
            names_.push_back(name);
            differing_.insert(FileKey(name, folderIgnoresCase));
            if (picture != 0) ++pictures_;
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

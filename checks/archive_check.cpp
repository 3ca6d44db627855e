#include "checks/archive_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <functional>
#include <numeric>
#include <unordered_map>
#include <string_view>
#include <utility>
#include <vector>

#include "archive/archive_format.h"
#include "checks/entry_name.h"
#include "core/limits.h"
#include "core/little_endian.h"
#include "core/path_text.h"
#include "core/shown_name.h"
#include "images/image_block.h"
#include "images/manifest.h"
#include "platform/file.h"

namespace quelm::checks {

namespace {

using archive::kNameFieldSize;
using std::to_string;

// Of a block header the check needs the block size and slot 0 of the size table.
constexpr std::size_t kBlockSizeAt = 4;
constexpr std::size_t kNeededHeader = images::kSizeTableOffset + 8;

struct Entry {
    std::string_view name;  // in the directory block being checked
    bool nameEnded = true;  // a NUL ends the name inside its field
    std::int64_t offset = 0;
    std::int64_t size = 0;

    std::int64_t End() const { return offset + size; }
    bool Negative() const { return offset < 0 || size < 0; }
};

struct Archive {
    platform::File& file;  // for the entries' bytes
    std::int64_t fileSize;
    std::int64_t dataStart;
    std::string manifestName;  // of the unpack, named after the archive
};

// A finding with the directory index of its entry.
struct EntryFinding {
    std::size_t index;
    std::string text;
    bool pastEnd = false;
};
using EntryFindings = std::vector<EntryFinding>;

// A finding between two entries, kept as numbers until every entry has been
// read and then written out in directory order.
struct Relation {
    enum class Kind : std::uint8_t { SameName, CaseTwin, Overlap };
    std::uint32_t index;
    std::uint32_t other;  // the earlier entry of the name, or the one whose bytes it overlaps
    Kind kind;
};
using Relations = std::vector<Relation>;

// What the checks that compare entries with each other keep of every entry,
// so that a directory of millions of entries is never held whole: a key of
// its name in folded case (names that are the same share it too), and where
// its bytes lie.
//
// A name's key holds the low bits of the name's hash (33 of 64, all of 32)
// above the entry's index (less than 2^31: the count fits an int), so that
// keys sort by hash, then by index, as plain numbers. Names that share those
// bits are told apart by their names, read again.
class NameKey {
public:
    NameKey(std::size_t hash, std::uint32_t index)
        : key_((static_cast<std::uint64_t>(hash) << 31) | index) {}
    std::uint64_t HashBits() const { return key_ & ~kIndexBits; }
    std::uint32_t Index() const { return static_cast<std::uint32_t>(key_ & kIndexBits); }
    // The key's byte from bit SHIFT up.
    unsigned Byte(int shift) const { return static_cast<unsigned>(key_ >> shift) & 0xFF; }
    bool operator<(const NameKey& other) const { return key_ < other.key_; }

private:
    static constexpr std::uint64_t kIndexBits = (std::uint64_t{1} << 31) - 1;
    std::uint64_t key_;
};

// Sorts keys as std::sort sorts them, but a byte at a time from the top, in
// place, and runs of a few hundred keys by std::sort: the keys of a million
// names sort in a fraction of the time that std::sort takes over them all,
// whose comparisons of random hashes go either way and whose passes over
// the whole array miss the processor's cache.
void SortKeys(std::span<NameKey> keys, int shift = 56) {
    constexpr std::size_t kSortedWhole = 512;
    if (keys.size() <= kSortedWhole || shift < 0) {
        std::sort(keys.begin(), keys.end());
        return;
    }
    std::array<std::size_t, 257> bounds{};  // bucket b runs from bounds[b] to bounds[b + 1]
    for (const NameKey& key : keys) ++bounds[key.Byte(shift) + 1];
    for (std::size_t b = 1; b < bounds.size(); ++b) bounds[b] += bounds[b - 1];
    std::array<std::size_t, 256> next;  // the first place of each bucket not yet filled
    std::copy_n(bounds.begin(), next.size(), next.begin());
    for (unsigned b = 0; b < next.size(); ++b) {
        // Each key taken out goes to its own bucket, the one there comes out in its stead.
        for (std::size_t& at = next[b]; at < bounds[b + 1]; ++at) {
            NameKey key = keys[at];
            for (unsigned home = key.Byte(shift); home != b; home = key.Byte(shift)) std::swap(key, keys[next[home]++]);
            keys[at] = key;
        }
    }
    for (std::size_t b = 0; b + 1 < bounds.size(); ++b)
        SortKeys(keys.subspan(bounds[b], bounds[b + 1] - bounds[b]), shift - 8);
}

struct Span {
    std::int32_t offset;
    std::int32_t size;
    std::uint32_t index;
    std::int64_t End() const { return std::int64_t{offset} + size; }
};

// The bytes of an entry that has some and no negative number.
std::optional<Span> SpanOf(std::int64_t offset, std::int64_t size, std::size_t index) {
    if (offset < 0 || size <= 0) return std::nullopt;
    return Span{static_cast<std::int32_t>(offset), static_cast<std::int32_t>(size), static_cast<std::uint32_t>(index)};
}

// The name and offset of an entry, as the findings between entries name it.
struct Record {
    std::string name;
    std::int32_t offset;
};

using EntryVisitor = std::function<void(const Entry&, std::size_t index)>;

// Where the check takes the directory's entries from: the archive, read a
// block at a time, or the entries that a listing of it has read already.
class EntrySource {
public:
    virtual ~EntrySource() = default;
    // Calls EACH with every entry and its index, in directory order.
    virtual void ForEach(const EntryVisitor& each) = 0;
    // The same for the first COUNT entries, again, while ForEach goes on.
    virtual void ForEachOfFirst(std::size_t count, const EntryVisitor& each) = 0;
    virtual Record At(std::size_t index) = 0;
};

void VisitBlocks(archive::DirectoryReader& directory, const EntryVisitor& each) {
    std::size_t index = 0;
    for (archive::DirectoryBlock block = directory.Next(); block.Count() > 0; block = directory.Next()) {
        for (std::size_t i = 0; i < block.Count(); ++i, ++index) {
            const std::string_view name = block.Name(i);
            each({name, name.size() < kNameFieldSize, block.Offset(i), block.Size(i)}, index);
        }
    }
}

// The directory read from the archive: once through, from just after the
// entry count, with one open file; read again, in part, with another.
class ArchiveEntries : public EntrySource {
public:
    ArchiveEntries(platform::File& directoryFile, platform::File& file, std::size_t count)
        : directoryFile_(directoryFile), file_(file), count_(count) {}

    void ForEach(const EntryVisitor& each) override {
        archive::DirectoryReader directory(directoryFile_, count_);
        VisitBlocks(directory, each);
    }
    void ForEachOfFirst(std::size_t count, const EntryVisitor& each) override {
        file_.Seek(archive::DirectoryEntryPosition(0));
        archive::DirectoryReader directory(file_, count);
        VisitBlocks(directory, each);
    }
    Record At(std::size_t index) override {
        std::array<unsigned char, archive::kDirectoryEntrySize> bytes{};
        file_.Seek(archive::DirectoryEntryPosition(static_cast<std::int64_t>(index)));
        file_.ReadPadded(bytes.data(), bytes.size());
        const archive::DirectoryBlock record(bytes);
        return {std::string(record.Name(0)), record.Offset(0)};
    }

private:
    platform::File& directoryFile_;
    platform::File& file_;
    std::size_t count_;
};

// The entries as a listing read them: a name of 256 bytes filled its field
// without a NUL.
class ListedEntries : public EntrySource {
public:
    explicit ListedEntries(std::span<const DirectoryEntry> entries) : entries_(entries) {}

    void ForEach(const EntryVisitor& each) override { ForEachOfFirst(entries_.size(), each); }
    void ForEachOfFirst(std::size_t count, const EntryVisitor& each) override {
        for (std::size_t index = 0; index < count; ++index) {
            const DirectoryEntry& entry = entries_[index];
            each({entry.name.View(), entry.name.size() < kNameFieldSize, entry.offset, entry.size}, index);
        }
    }
    Record At(std::size_t index) override { return {std::string(entries_[index].name.View()), entries_[index].offset}; }

private:
    std::span<const DirectoryEntry> entries_;
};

// The spans of the first COUNT entries, read again.
std::vector<Span> SpansOfFirst(EntrySource& source, std::size_t count, std::size_t room) {
    std::vector<Span> spans;
    spans.reserve(room);  // whole, so that no doubling of the vector takes twice the room
    source.ForEachOfFirst(count, [&](const Entry& entry, std::size_t index) {
        if (const std::optional<Span> span = SpanOf(entry.offset, entry.size, index)) spans.push_back(*span);
    });
    return spans;
}

// Finds each entry whose bytes begin inside those of an entry before it in
// the file, against the one that reaches furthest. While the entries come in
// the order of their offsets, as most archives hold them, it goes along and
// keeps nothing of each; the first entry out of that order has the spans
// before it read again, and from then on every span is kept, to be sorted
// at the end (entries of one offset in directory order).
class OverlapFinder {
public:
    explicit OverlapFinder(std::size_t entries) : entries_(entries) {}

    void Add(EntrySource& source, const Span& span) {
        if (spans_) {
            spans_->push_back(span);
        } else if (!furthest_ || span.offset >= furthest_->offset) {
            Pass(span);
        } else {
            spans_ = SpansOfFirst(source, span.index, entries_);
            spans_->push_back(span);
        }
    }

    // Adds the findings to OUT.
    void Finish(Relations& out) {
        if (spans_) {
            std::stable_sort(spans_->begin(), spans_->end(),
                             [](const Span& a, const Span& b) { return a.offset < b.offset; });
            found_.clear();
            furthest_.reset();
            for (const Span& span : *spans_) Pass(span);
        }
        out.insert(out.end(), found_.begin(), found_.end());
    }

private:
    void Pass(const Span& span) {
        if (furthest_ && span.offset < furthest_->End())
            found_.push_back({span.index, furthest_->index, Relation::Kind::Overlap});
        if (!furthest_ || span.End() > furthest_->End()) furthest_ = span;
    }

    std::size_t entries_;
    std::optional<Span> furthest_;
    Relations found_;
    std::optional<std::vector<Span>> spans_;  // once an entry came out of order
};

struct Kept {
    std::vector<NameKey> foldedNames;
    OverlapFinder overlaps;
};

// The entry count, or nothing after a finding about the archive as a whole.
std::optional<std::size_t> EntryCount(platform::File& file, const std::string& path, const FindingSink& report) {
    const archive::EntryCount count = archive::ReadAnnouncedCount(file);
    if (count.Truncated()) {
        report({path, to_string(count.fileSize) + " bytes, too short to hold an entry count"});
        return std::nullopt;
    }
    if (count.Negative()) {
        report({path, "an entry count of " + to_string(count.announced) + ": the listing shows no entries"});
        return std::nullopt;
    }
    if (!count.DirectoryFits()) {
        report({path, "the directory of " + to_string(count.announced) + " entries needs " +
                          to_string(count.DirectorySize()) + " bytes, but the file has only " +
                          to_string(count.fileSize)});
        return std::nullopt;
    }
    return count.Entries();
}

std::string Numbered(std::size_t index) { return "entry " + to_string(index + 1); }

std::string Subject(std::string_view name, std::size_t index) {
    return name.empty() ? Numbered(index) : ShownName(name);
}

// Another entry, as a finding's text names it.
std::string Reference(std::string_view name, std::size_t index) {
    return name.empty() ? Numbered(index) : Numbered(index) + " (" + ShownName(name) + ")";
}

// What the unpack does with a name whose files would be a folder, lie in
// one, or be the program's own.
void CheckFilesOfName(const EntryNameFaults& faults, const std::string& manifestName, std::size_t index,
                      EntryFindings& out) {
    static const std::string refused = ": the unpack refuses the entry";  // made once, not for every entry
    if (faults.namesFolder) out.push_back({index, "the name is that of a folder, not a file" + refused});
    if (faults.hasFolderPart)
        out.push_back({index, "the name has a folder part: the unpack writes the entry into that folder below its "
                              "own, and refuses the entry where that folder does not exist"});
    if (faults.pictureNameTooLong)
        out.push_back({index, "the name of its picture, the name followed by .tga, is longer than a file name "
                              "may be" + refused});
    if (faults.namesTemporaryFile)
        out.push_back({index, "the name is one that the program gives its temporary files, which it "
                              "removes" + refused});
    if (faults.manifest == ManifestClash::Same)
        out.push_back({index, "the name is that of the manifest that the unpack writes, " + manifestName + refused});
    if (faults.manifest == ManifestClash::SameButCase)
        out.push_back({index, "the name differs only in case from that of the manifest that the unpack writes, " +
                                  manifestName + refused +
                                  " where its folder ignores case, as every folder does on Windows"});
}

void CheckName(const Archive& archive, const Entry& entry, std::size_t index, EntryFindings& out) {
    const EntryNameFaults faults = JudgeEntryName(entry.name, archive.manifestName);
    if (faults.empty) out.push_back({index, "an empty name"});
    if (!entry.nameEnded)
        out.push_back({index, "the name fills its " + to_string(kNameFieldSize) + "-byte field without a NUL to end it"});
    if (faults.leavesFolder) out.push_back({index, "the name would place its entry file outside the unpack's folder"});
    if (faults.breaksManifestLine)
        out.push_back({index, "the manifest cannot hold the name (line breaks, commas, blanks, quotes and control "
                              "characters do not read back): the unpack refuses the entry"});
    else if (faults.notAFileName)  // said only where the unpack would come to it
        out.push_back({index, "the name cannot be a file name on this system: the unpack refuses the entry"});
    CheckFilesOfName(faults, archive.manifestName, index, out);
}

void CheckNegatives(const Entry& entry, std::size_t index, EntryFindings& out) {
    if (entry.offset < 0)
        out.push_back({index, "a negative offset, " + to_string(entry.offset) + ": the unpack refuses the entry"});
    if (entry.size < 0)
        out.push_back({index, "a negative size, " + to_string(entry.size) + ": the unpack refuses the entry"});
}

// Where the entry's bytes lie against the end of the file and the directory.
void CheckPlace(const Archive& archive, const Entry& entry, std::size_t index, EntryFindings& out) {
    const auto at = [&] { return " at offset " + to_string(entry.offset); };
    const auto fileEnd = [&] { return " the end of the file (" + to_string(archive.fileSize) + " bytes)"; };
    if (entry.size > 0 && entry.offset >= archive.fileSize) {
        out.push_back({index, "its " + to_string(entry.size) + " bytes" + at() + " lie past" + fileEnd() +
                                  ": the unpack would write them as zeros",
                           true});
    } else if (entry.End() > archive.fileSize && entry.size > 0) {
        out.push_back({index, "its " + to_string(entry.size) + " bytes" + at() + " run " +
                                  to_string(entry.End() - archive.fileSize) + " bytes past" + fileEnd() +
                                  ": the unpack would write those as zeros",
                           true});
    } else if (entry.offset > archive.fileSize) {
        out.push_back({index, "its offset " + to_string(entry.offset) + " lies past" + fileEnd(), true});
    }
    if (entry.size > 0 && entry.offset < archive.dataStart)
        out.push_back({index, "its bytes" + at() + " overlap the directory, which takes the first " +
                                  to_string(archive.dataStart) + " bytes of the file"});
}

// Calls EACH with the index and name of every entry whose key's hash
// another key shares, in directory order within each hash. Sorts KEYS.
template <typename Each>
void ForEachSharedHash(EntrySource& source, std::vector<NameKey>& keys, Each each) {
    SortKeys(keys);
    for (std::size_t run = 0; run < keys.size();) {
        std::size_t end = run + 1;
        while (end < keys.size() && keys[end].HashBits() == keys[run].HashBits()) ++end;
        for (std::size_t i = run; end - run > 1 && i < end; ++i)
            each(keys[i].Index(), source.At(keys[i].Index()).name);
        run = end;
    }
}

// Each entry whose name an entry before it has already, and each whose name
// an entry before it has but for the case of its letters; a name repeated
// exactly is reported only so.
void CheckRepeatedNames(EntrySource& source, std::vector<NameKey>& foldedKeys, Relations& out) {
    std::unordered_map<std::string, std::uint32_t> firsts;        // by the name
    std::unordered_map<std::string, std::uint32_t> foldedFirsts;  // by the folded name
    ForEachSharedHash(source, foldedKeys, [&](std::uint32_t index, std::string name) {
        const auto [first, added] = firsts.try_emplace(name, index);
        if (!added) {
            out.push_back({index, first->second, Relation::Kind::SameName});
            return;
        }
        const auto [foldedFirst, foldedAdded] = foldedFirsts.try_emplace(FoldedCase(name), index);
        if (!foldedAdded) out.push_back({index, foldedFirst->second, Relation::Kind::CaseTwin});
    });
}

std::string RelationText(EntrySource& source, const Relation& relation) {
    const Record other = source.At(relation.other);
    switch (relation.kind) {
        case Relation::Kind::SameName: return "the same name as " + Numbered(relation.other);
        case Relation::Kind::CaseTwin:
            return "the name differs only in case from that of " + Reference(other.name, relation.other) +
                   ": the unpack refuses the entry where its folder ignores case (Windows, FAT, exFAT, FUSE)";
        case Relation::Kind::Overlap:
            return "its bytes at offset " + to_string(source.At(relation.index).offset) + " overlap those of " +
                   Reference(other.name, relation.other) + " at offset " + to_string(other.offset);
    }
    return {};
}

// The header of an image block against its entry, with the 16-bit width and
// height that the unpack's picture takes.
void CheckBlockHeader(std::span<const unsigned char> header, std::int64_t size, std::size_t index,
                      EntryFindings& out) {
    const auto width = static_cast<std::uint32_t>(GetInt32(&header[images::kSizeTableOffset]));
    const auto height = static_cast<std::uint32_t>(GetInt32(&header[images::kSizeTableOffset + 4]));
    const auto width16 = static_cast<std::uint16_t>(width), height16 = static_cast<std::uint16_t>(height);
    if (width > kLargestPictureSide || height > kLargestPictureSide)
        out.push_back({index, "a block of " + to_string(width) + " x " + to_string(height) +
                                  " pixels, more than a picture's " + to_string(kLargestPictureSide) +
                                  " a side: the unpack's picture takes " +
                                  to_string(width16) + " x " + to_string(height16)});
    const std::uint64_t pixelBytes = images::PixelByteCount(width16, height16);
    const auto held = static_cast<std::uint64_t>(size) - images::kBlockHeaderSize;
    if (pixelBytes > held)
        out.push_back({index, "its " + to_string(width16) + " x " + to_string(height16) + " pixels need " +
                                  to_string(pixelBytes) + " bytes behind the header, but the entry holds " +
                                  to_string(held) + ": the unpack would write the rest as zeros"});
    const std::int32_t blockSize = GetInt32(&header[kBlockSizeAt]);
    if (blockSize != size)
        out.push_back({index, "the block-size field says " + to_string(blockSize) + ", but the entry holds " +
                                  to_string(size) + " bytes"});
}

// Image entries that lie whole in the file; the others have been reported.
void CheckImageBlock(const Archive& archive, const Entry& entry, std::size_t index, EntryFindings& out) {
    if (IsSpriteEntry(entry.name) || entry.Negative() || entry.End() > archive.fileSize) return;
    if (entry.size < static_cast<std::int64_t>(images::kBlockHeaderSize)) {
        out.push_back({index, "an image block of " + to_string(entry.size) + " bytes, shorter than its " +
                                  to_string(images::kBlockHeaderSize) + "-byte header"});
        return;
    }
    std::array<unsigned char, kNeededHeader> header{};
    archive.file.Seek(entry.offset);
    if (archive.file.Read(header.data(), header.size()) < header.size())
        throw platform::FileError("Cannot read the entry " + ShownName(entry.name) + " of " + archive.file.Path());
    CheckBlockHeader(header, entry.size, index, out);
}

// Reports the findings between entries in directory order, their subjects
// and texts read again from the directory.
void ReportInDirectoryOrder(EntrySource& source, Relations relations, const FindingSink& report) {
    std::stable_sort(relations.begin(), relations.end(),
                     [](const Relation& a, const Relation& b) { return a.index < b.index; });
    for (const Relation& relation : relations)
        report({Subject(source.At(relation.index).name, relation.index), RelationText(source, relation)});
}

// Checks one entry on its own, reports what it finds, and keeps what the
// checks across entries need.
void CheckEntry(const Archive& archive, EntrySource& source, const Entry& entry, std::size_t index, Kept& kept,
                const FindingSink& report) {
    EntryFindings found;
    CheckName(archive, entry, index, found);
    CheckNegatives(entry, index, found);
    if (!entry.Negative()) CheckPlace(archive, entry, index, found);
    CheckImageBlock(archive, entry, index, found);
    for (EntryFinding& each : found)
        report({.subject = Subject(entry.name, index), .text = std::move(each.text), .pastEnd = each.pastEnd});
    const auto at = static_cast<std::uint32_t>(index);
    kept.foldedNames.emplace_back(FoldedCaseHash(entry.name), at);
    if (const std::optional<Span> span = SpanOf(entry.offset, entry.size, index)) kept.overlaps.Add(source, *span);
}

// Checks every entry that SOURCE gives of the archive open as FILE.
void CheckEntries(const std::string& path, platform::File& file, std::size_t count, EntrySource& source,
                  const FindingSink& report) {
    const Archive archive{file, file.Size(), archive::DataAreaStart(static_cast<std::int64_t>(count)),
                          images::ManifestName(BaseName(path))};
    Kept kept{{}, OverlapFinder(count)};
    // Reserved whole, so that no doubling of a vector takes twice the room.
    kept.foldedNames.reserve(count);
    source.ForEach(
        [&](const Entry& entry, std::size_t index) { CheckEntry(archive, source, entry, index, kept, report); });
    Relations relations;
    CheckRepeatedNames(source, kept.foldedNames, relations);
    kept.overlaps.Finish(relations);
    ReportInDirectoryOrder(source, std::move(relations), report);
}

}  // namespace

void CheckArchive(const std::string& path, const FindingSink& report) {
    platform::File directoryFile(path, platform::OpenMode::ReadShared);
    const std::optional<std::size_t> count = EntryCount(directoryFile, path, report);
    if (!count) return;
    platform::File file(path, platform::OpenMode::ReadShared);
    ArchiveEntries entries(directoryFile, file, *count);
    CheckEntries(path, file, *count, entries, report);
}

void CheckListedArchive(const std::string& path, std::span<const DirectoryEntry> entries, const FindingSink& report) {
    platform::File file(path, platform::OpenMode::ReadShared);
    const std::optional<std::size_t> count = EntryCount(file, path, report);
    if (!count) return;
    if (*count != entries.size()) return CheckArchive(path, report);  // the file changed since its listing
    ListedEntries listed(entries);
    CheckEntries(path, file, *count, listed, report);
}

}  // namespace quelm::checks

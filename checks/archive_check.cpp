#include "checks/archive_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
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
    std::string name;
    bool nameEnded = true;  // a NUL ends the name inside its field
    std::int64_t offset = 0;
    std::int64_t size = 0;

    std::int64_t End() const { return offset + size; }
    bool Negative() const { return offset < 0 || size < 0; }
};

struct Archive {
    platform::File& file;
    std::int64_t fileSize;
    std::int64_t dataStart;
    std::vector<Entry> entries;
    std::string manifestName;  // of the unpack, named after the archive
};

// A finding with the directory index of its entry, to put them in order.
struct EntryFinding {
    std::size_t index;
    std::string text;
    bool pastEnd = false;  // bytes that the unpack writes as zeros
};
using EntryFindings = std::vector<EntryFinding>;

// The entry count, or nothing after a finding about the archive as a whole.
std::optional<std::size_t> EntryCount(platform::File& file, const std::string& path, Findings& findings) {
    const archive::EntryCount count = archive::ReadAnnouncedCount(file);
    if (count.Truncated()) {
        findings.push_back({path, to_string(count.fileSize) + " bytes, too short to hold an entry count"});
        return std::nullopt;
    }
    if (count.Negative()) {
        findings.push_back(
            {path, "an entry count of " + to_string(count.announced) + ": the listing shows no entries"});
        return std::nullopt;
    }
    if (!count.DirectoryFits()) {
        findings.push_back({path, "the directory of " + to_string(count.announced) + " entries needs " +
                                      to_string(count.DirectorySize()) + " bytes, but the file has only " +
                                      to_string(count.fileSize)});
        return std::nullopt;
    }
    return count.Entries();
}

std::vector<Entry> ReadEntries(platform::File& file, std::size_t count) {
    std::vector<Entry> entries;
    entries.reserve(count);
    archive::DirectoryReader directory(file, count);
    for (archive::DirectoryBlock block = directory.Next(); block.Count() > 0; block = directory.Next()) {
        for (std::size_t i = 0; i < block.Count(); ++i) {
            const std::string_view name = block.Name(i);
            entries.push_back({std::string(name), name.size() < kNameFieldSize, block.Offset(i), block.Size(i)});
        }
    }
    return entries;
}

std::string Numbered(std::size_t index) { return "entry " + to_string(index + 1); }

std::string Subject(const std::vector<Entry>& entries, std::size_t index) {
    return entries[index].name.empty() ? Numbered(index) : ShownName(entries[index].name);
}

// Another entry, as a finding's text names it.
std::string Reference(const std::vector<Entry>& entries, std::size_t index) {
    const std::string& name = entries[index].name;
    return name.empty() ? Numbered(index) : Numbered(index) + " (" + ShownName(name) + ")";
}

// What the unpack does with a name whose files would be a folder, lie in
// one, or be the program's own.
void CheckFilesOfName(const EntryNameFaults& faults, const std::string& manifestName, std::size_t index,
                      EntryFindings& out) {
    const std::string refused = ": the unpack refuses the entry";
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

void CheckName(const Archive& archive, std::size_t index, std::unordered_map<std::string_view, std::size_t>& firsts,
               EntryFindings& out) {
    const Entry& entry = archive.entries[index];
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
    const auto [first, added] = firsts.try_emplace(entry.name, index);
    if (!added) out.push_back({index, "the same name as " + Numbered(first->second)});
}

void CheckNegatives(const Entry& entry, std::size_t index, EntryFindings& out) {
    if (entry.offset < 0)
        out.push_back({index, "a negative offset, " + to_string(entry.offset) + ": the unpack refuses the entry"});
    if (entry.size < 0)
        out.push_back({index, "a negative size, " + to_string(entry.size) + ": the unpack refuses the entry"});
}

// Where the entry's bytes lie against the end of the file and the directory.
void CheckPlace(const Archive& archive, std::size_t index, EntryFindings& out) {
    const Entry& entry = archive.entries[index];
    const std::string at = " at offset " + to_string(entry.offset);
    const std::string fileEnd = " the end of the file (" + to_string(archive.fileSize) + " bytes)";
    if (entry.size > 0 && entry.offset >= archive.fileSize) {
        out.push_back({index,
                       "its " + to_string(entry.size) + " bytes" + at + " lie past" + fileEnd +
                           ": the unpack would write them as zeros",
                       true});
    } else if (entry.End() > archive.fileSize && entry.size > 0) {
        out.push_back({index,
                       "its " + to_string(entry.size) + " bytes" + at + " run " +
                           to_string(entry.End() - archive.fileSize) + " bytes past" + fileEnd +
                           ": the unpack would write those as zeros",
                       true});
    } else if (entry.offset > archive.fileSize) {
        out.push_back({index, "its offset " + to_string(entry.offset) + " lies past" + fileEnd});
    }
    if (entry.size > 0 && entry.offset < archive.dataStart)
        out.push_back({index, "its bytes" + at + " overlap the directory, which takes the first " +
                                  to_string(archive.dataStart) + " bytes of the file"});
}

// Each entry whose bytes begin inside those of an entry before it in the
// file is reported once, against the one that reaches furthest.
void CheckOverlaps(const Archive& archive, EntryFindings& out) {
    const std::vector<Entry>& entries = archive.entries;
    std::vector<std::size_t> byOffset;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!entries[i].Negative() && entries[i].size > 0) byOffset.push_back(i);
    std::stable_sort(byOffset.begin(), byOffset.end(),
                     [&](std::size_t a, std::size_t b) { return entries[a].offset < entries[b].offset; });
    std::optional<std::size_t> furthest;
    for (std::size_t index : byOffset) {
        if (furthest && entries[index].offset < entries[*furthest].End())
            out.push_back({index, "its bytes at offset " + to_string(entries[index].offset) + " overlap those of " +
                                      Reference(entries, *furthest) + " at offset " +
                                      to_string(entries[*furthest].offset)});
        if (!furthest || entries[index].End() > entries[*furthest].End()) furthest = index;
    }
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
void CheckImageBlock(const Archive& archive, std::size_t index, EntryFindings& out) {
    const Entry& entry = archive.entries[index];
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

ArchiveFindings InDirectoryOrder(const std::vector<Entry>& entries, EntryFindings found) {
    std::stable_sort(found.begin(), found.end(),
                     [](const EntryFinding& a, const EntryFinding& b) { return a.index < b.index; });
    ArchiveFindings result;
    result.findings.reserve(found.size());
    for (EntryFinding& each : found) {
        result.findings.push_back({Subject(entries, each.index), std::move(each.text)});
        if (each.pastEnd) ++result.entriesPastEnd;  // one such finding at most for each entry
    }
    return result;
}

}  // namespace

Findings CheckArchive(const std::string& path) { return CheckArchiveCountingPastEnd(path).findings; }

ArchiveFindings CheckArchiveCountingPastEnd(const std::string& path) {
    platform::File file(path, platform::OpenMode::ReadShared);
    Findings whole;
    const std::optional<std::size_t> count = EntryCount(file, path, whole);
    if (!count) return {whole};
    const std::int64_t dataStart = archive::DataAreaStart(static_cast<std::int64_t>(*count));
    Archive archive{file, file.Size(), dataStart, ReadEntries(file, *count),
                    images::ManifestName(BaseName(path))};
    EntryFindings found;
    std::unordered_map<std::string_view, std::size_t> firsts;
    for (std::size_t i = 0; i < archive.entries.size(); ++i) {
        CheckName(archive, i, firsts, found);
        CheckNegatives(archive.entries[i], i, found);
        if (!archive.entries[i].Negative()) CheckPlace(archive, i, found);
    }
    CheckOverlaps(archive, found);
    for (std::size_t i = 0; i < archive.entries.size(); ++i) CheckImageBlock(archive, i, found);
    return InDirectoryOrder(archive.entries, std::move(found));
}

}  // namespace quelm::checks

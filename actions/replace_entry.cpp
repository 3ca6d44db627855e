/*
 * Replaces one named entry of an archive with a block built from a picture or, for a sprite, with
 * a file's bytes, then writes the whole archive anew. Plan first reads the directory and refuses
 * entries the file does not hold whole, or a name held zero or several times. It then builds the
 * new bytes and places every entry again. Only then does Write stream the new directory, the new
 * bytes and the other entries through a ReplacementFile, which is committed at the end. When the
 * output is the archive itself, the old archive is closed and read back through the replacement.
 */
#include "actions/replace_entry.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "actions/failures.h"
#include "actions/made_texts.h"
#include "archive/archive_format.h"
#include "core/limits.h"
#include "core/path_text.h"
#include "core/shown_name.h"
#include "platform/file.h"

namespace quelm::actions {

namespace {

using platform::File;
using platform::OpenMode;

constexpr const char* kPictureExtension = "*.tga";
constexpr const char* kPictureFilter = "TGA pictures|*.tga;*.TGA|All files|*";
constexpr const char* kAnyFileFilter = "All files|*";

// What is read and built before anything is written.
struct ReplacementPlan {
    DirectoryEntries oldEntries;
    // The same entries in the same order, offsets packed afresh and the replaced one sized by
    // newBytes.
    DirectoryEntries newEntries;
    std::size_t index = 0;   // of the replaced entry
    std::string newBytes;    // its new bytes
};

// Every other entry's bytes are copied as they are: an entry that the file
// does not hold whole would come out padded with zeros, and is refused.
void ExpectWholeEntries(const DirectoryEntries& entries, std::int64_t fileSize) {
    for (const DirectoryEntry& entry : entries) {
        // Written as offset > fileSize - size so that no sum can overflow: offset 100 and size 50
        // pass in a 150-byte file and fail in a 149-byte one.
        if (entry.offset < 0 || entry.size < 0 || entry.offset > fileSize - entry.size)
            throw std::runtime_error("The archive, " + std::to_string(fileSize) + " bytes long, does not hold " +
                                     ShownName(entry.name) + " whole (offset " + std::to_string(entry.offset) +
                                     ", size " + std::to_string(entry.size) + ")");
    }
}

std::size_t IndexOf(const DirectoryEntries& entries, const std::string& name) {
    const auto isNamed = [&](const DirectoryEntry& entry) { return entry.name == name; };
    const auto found = std::find_if(entries.begin(), entries.end(), isNamed);
    if (found == entries.end()) throw std::runtime_error("The archive holds no entry named " + ShownName(name));
    // Counting starts at the first match, which is itself counted, so any second entry of that
    // name refuses the replacement instead of the first being taken.
    if (std::count_if(found, entries.end(), isNamed) > 1)
        throw std::runtime_error("The archive holds more than one entry named " + ShownName(name));
    return static_cast<std::size_t>(found - entries.begin());
}

// The anchors to build with: those given, or the replaced block's slot 0.
images::AnchorRecord AnchorsOf(const EntryReplacement& replacement, std::span<const unsigned char> oldStart) {
    if (replacement.anchors) return *replacement.anchors;
    // Without given anchors, the old entry must be at least a whole block header long; a shorter
    // or empty entry is refused here.
    if (oldStart.size() < images::kBlockHeaderSize)
        throw std::runtime_error(ShownName(replacement.entryName) +
                                 " holds no image block whose anchors could be kept: give the anchors");
    return images::DecodeAnchors(&oldStart[images::kAnchorTableOffset]);
}

// The image block built from the picture, the old entry standing for the
// block that it replaces.
std::string BuiltEntry(File& archive, const DirectoryEntry& old, const EntryReplacement& replacement,
                       std::vector<std::string>& notes) {
    std::array<unsigned char, images::kBlockHeaderSize> oldHeader{};
    // Only as much header as the old entry holds is read: a 10-byte entry gives a 10-byte
    // oldStart, and the rest of oldHeader stays zero.
    const std::size_t headerSize = std::min<std::size_t>(oldHeader.size(), static_cast<std::size_t>(old.size));
    archive.Seek(old.offset);
    archive.ReadPadded(oldHeader.data(), headerSize);
    const std::span<const unsigned char> oldStart = std::span(oldHeader).first(headerSize);
    // at counts from the header's end; a start at or past the entry's end reads nothing, and a
    // read is cut at the entry's end so it never takes the next entry's bytes.
    const auto readOldWords = [&](std::size_t at, std::span<unsigned char> piece) -> std::size_t {
        const std::int64_t from = static_cast<std::int64_t>(images::kBlockHeaderSize + at);
        if (from >= old.size) return 0;
        archive.Seek(old.offset + from);
        return archive.Read(piece.data(), std::min<std::size_t>(piece.size(), static_cast<std::size_t>(old.size - from)));
    };
    File picture(replacement.picturePath, OpenMode::ReadExclusive);
    images::EntryRebuilder rebuilder;
    images::BuiltBlock built =
        rebuilder.Build(picture, replacement.picturePath, AnchorsOf(replacement, oldStart), {oldStart, readOldWords});
    notes.insert(notes.end(), built.notes.begin(), built.notes.end());
    if (built.keptBitsNote) notes.push_back(std::move(*built.keptBitsNote));
    return {reinterpret_cast<const char*>(built.bytes.data()), built.bytes.size()};
}

// A sprite's new bytes: the file as it is.
std::string SpriteEntry(const std::string& path) {
    File file(path, OpenMode::ReadExclusive);
    // The size is checked before the file is read whole into memory.
    if (file.Size() >= kLargestArchiveSize) throw std::overflow_error("The archive would reach 2 GiB");
    return platform::ReadWhole(file);
}

// The entries packed in directory order behind the directory, the replaced
// one at its new size.
DirectoryEntries Packed(const DirectoryEntries& entries, std::size_t index, std::int64_t newSize) {
    DirectoryEntries packed;
    packed.reserve(entries.size());
    archive::PackedPlacement placement(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        packed.push_back(placement.Place(entries[i].name, i == index ? newSize : entries[i].size));
    return packed;
}

ReplacementPlan Plan(File& archive, const EntryReplacement& replacement, std::vector<std::string>& notes) {
    ReplacementPlan plan;
    // Everything here only reads, so any failure, from a short archive to a bad picture, comes
    // before the output file is created.
    plan.oldEntries = archive::ReadDirectoryEntries(archive);
    ExpectWholeEntries(plan.oldEntries, archive.Size());
    plan.index = IndexOf(plan.oldEntries, replacement.entryName);
    const DirectoryEntry& old = plan.oldEntries[plan.index];
    plan.newBytes = IsSpriteEntry(old.name) ? SpriteEntry(replacement.picturePath)
                                            : BuiltEntry(archive, old, replacement, notes);
    plan.newEntries = Packed(plan.oldEntries, plan.index, static_cast<std::int64_t>(plan.newBytes.size()));
    return plan;
}

// Copies an old entry's bytes out of the archive that the output replaces,
// which the replacement holds; the archive cut short meanwhile stops it.
void CopyFromReplaced(platform::ReplacementFile& output, const DirectoryEntry& old, std::span<unsigned char> buffer) {
    for (std::int64_t done = 0; done < old.size;) {
        const std::size_t count = std::min<std::size_t>(buffer.size(), static_cast<std::size_t>(old.size - done));
        // A short count means the file being replaced has become shorter since the plan read its
        // directory.
        if (output.ReadTarget(old.offset + done, buffer.data(), count) != count)
            throw std::runtime_error("The archive was cut short while " + ShownName(old.name) + " was copied");
        output.Stream().Write(buffer.data(), count);
        done += static_cast<std::int64_t>(count);
    }
}

// archive is the old archive, still open when the output is another file.
void Write(platform::ReplacementFile& output, File* archive, const ReplacementPlan& plan) {
    std::vector<unsigned char> buffer(platform::kPieceSize);
    File& stream = output.Stream();
    // The new directory goes first, then the entries in old directory order, the same order in
    // which Packed gave them their offsets; one buffer serves every copy.
    archive::WriteDirectory(stream, plan.newEntries, buffer);
    for (std::size_t i = 0; i < plan.oldEntries.size(); ++i) {
        const DirectoryEntry& old = plan.oldEntries[i];
        if (i == plan.index) {
            stream.Write(plan.newBytes.data(), plan.newBytes.size());
        } else if (archive) {
            archive->Seek(old.offset);
            stream.CopyFrom(*archive, old.size, buffer);
        } else {
            CopyFromReplaced(output, old, buffer);
        }
    }
}

}  // namespace

Outcome ReplaceEntry(Workspace& workspace, UserInterface& ui, const EntryReplacement& replacement) {
    Outcome outcome;
    DirectoryEntries written;
    try {
        std::optional<File> archive(std::in_place, replacement.archivePath, OpenMode::ReadExclusive);
        const ReplacementPlan plan = Plan(*archive, replacement, outcome.notes);
        // Replaced in place, the archive is read through the replacement,
        // which holds it from here to the end.
        if (replacement.outputPath == replacement.archivePath) archive.reset();
        platform::ReplacementFile output(replacement.outputPath, platform::ReplacementFile::Durability::Synced,
                                         platform::ReplacementFile::FinalLink::WriteThrough);
        Write(output, archive ? &*archive : nullptr, plan);
        output.Commit();
        // written is set only after Commit, so on any failure the workspace keeps its directory
        // and archive path.
        written = plan.newEntries;
        outcome.made = ReplacedEntryText(replacement.entryName, replacement.outputPath,
                                         static_cast<std::int64_t>(plan.newBytes.size()),
                                         plan.oldEntries[plan.index].size);
    } catch (const std::exception& failure) {
        // The message names the archive that was read, not outputPath, even when the two differ.
        return ShowAndStop(ui, outcome,
                           {replacement.entryName,
                            "Cannot replace " + ShownName(replacement.entryName) + " in " + replacement.archivePath,
                            platform::TextWithReason(failure)});
    }
    // The workspace now follows the output: its directory, the directory's archive path and
    // archivePath all name outputPath.
    workspace.directory.Replace(std::move(written));
    workspace.directory.SetArchivePath(replacement.outputPath);
    workspace.archivePath = replacement.outputPath;
    return outcome;
}

Outcome ReplaceFromChosenPicture(Workspace& workspace, UserInterface& ui, const DirectoryEntry& entry) {
    const bool sprite = IsSpriteEntry(entry.name);
    // A sprite entry's dialog offers every file with no extension; any other entry's dialog offers
    // TGA pictures.
    PrepareDialog(workspace.openDialog, "", sprite ? "" : kPictureExtension, sprite ? kAnyFileFilter : kPictureFilter);
    const std::optional<std::string> picture = ui.AskFileToOpen(workspace.openDialog);
    if (!picture) return Outcome::Cancelled();
    const std::string archivePath = workspace.directory.ArchivePath();
    // The entry is replaced in the listed archive itself, input and output being the same path,
    // and with no anchors given, so the old block's anchors are kept.
    return ReplaceEntry(workspace, ui, {archivePath, std::string(entry.name), *picture, std::nullopt, archivePath});
}

}  // namespace quelm::actions

#include "actions/unpack.h"

#include <exception>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "actions/archive_damage.h"
#include "actions/failures.h"
#include "actions/file_questions.h"
#include "actions/list_archive.h"
#include "actions/made_texts.h"
#include "actions/replaced_files.h"
#include "actions/written_files.h"
#include "checks/entry_name.h"
#include "core/path_text.h"
#include "core/shown_name.h"
#include "images/image_block.h"
#include "images/manifest.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace quelm::actions {

namespace {

constexpr const char* kImageError = "Image error";

// The folder is what the question asks: the manifest is always named after
// the archive, whatever name is typed.
std::optional<std::string> AskManifestPath(Workspace& workspace, UserInterface& ui, const std::string& baseName) {
    const std::string manifestName = images::ManifestName(baseName);
    return AskToSave(workspace, ui, FileKind::Manifest,
                     {manifestName, UnpackQuestionTitle(FileNamePart(workspace.archivePath)),
                      UnpackQuestionNote(manifestName)});
}

// The target folder, held so that nothing below it is reached through a link
// and no other unpack or repack uses it meanwhile, and the new manifest in
// it, which replaces an earlier one only at the end.
struct UnpackTarget {
    UnpackTarget(const std::string& path, const std::string& name)
        : folder(path),
          lock(folder, platform::FolderLock::Use::Writing),
          manifest(folder, name, platform::ReplacementFile::Durability::Unsynced),
          manifestName(name),
          ignoresCase(folder.IgnoresCase()) {
        manifest.Stream();
    }
    // The manifest's lines go out in pieces: one write for many lines.
    void WriteLine(const std::string& line) {
        lines += line;
        if (lines.size() >= platform::kPieceSize) WriteLines();
    }
    void WriteLines() {
        manifest.Stream().Write(lines.data(), lines.size());
        lines.clear();
    }
    void CommitManifest() {
        WriteLines();
        manifest.Commit();
    }

    platform::Folder folder;
    platform::FolderLock lock;
    platform::ReplacementFile manifest;
    std::string manifestName;
    bool ignoresCase;
    std::string lines;  // written to the manifest by WriteLines()
};

// Why the manifest cannot be created: "locked" only when another program
// holds it; otherwise what failed, with the system's reason.
Failure ManifestFailure(const std::string& folder, const std::string& path, const platform::FileError& failure) {
    const std::string details = platform::TextWithReason(failure);
    if (failure.HeldByAnotherProgram()) return {path, "File " + path + " is locked by another application", details};
    std::string reason = failure.Reason().empty() ? std::string(failure.what()) : failure.Reason();
    if (!platform::FolderExists(folder)) reason = "the folder " + ShownFolder(folder) + " does not exist";
    return {path, "Cannot write " + path + ": " + reason, details};
}

// False when the manifest cannot be created, which stops the unpack.
bool OpenTarget(std::optional<UnpackTarget>& target, UserInterface& ui, Outcome& outcome, const std::string& folder,
                const std::string& manifestName) {
    try {
        target.emplace(folder, manifestName);
        return true;
    } catch (const platform::FolderLock::InUse& busy) {
        ShowAndStop(ui, outcome, {folder, busy.what(), {}});
        return false;
    } catch (const platform::FileError& failure) {
        ShowAndStop(ui, outcome, ManifestFailure(folder, folder + manifestName, failure));
        return false;
    }
}

// Sets aside the room that the manifest's lines can take, so that a disk
// that fills up while the entries are written still takes a manifest that
// tells which of them failed.
void ReserveManifest(platform::File& manifest, const DirectoryEntries& entries) {
    auto size = static_cast<std::int64_t>(images::ManifestHeaderLine().size());
    for (const auto& entry : entries) size += static_cast<std::int64_t>(images::LongestManifestLine(entry.name));
    manifest.Reserve(size);
}

// Refuses an entry whose file no unpack writes, also where the file stands
// unchanged: a name that would leave the folder or cannot be a file name, a
// negative offset or size.
void RefuseUnwritable(const platform::Folder& folder, const std::string& name, std::int32_t offset,
                      std::int32_t size) {
    EntryPath(folder.Path(), name);
    if (offset < 0 || size < 0) throw std::runtime_error("The entry has a negative offset or size");
}

// The entry file is written beside its place and put there when whole, so
// that a failure leaves an earlier file as it was. Bytes past the end of the
// archive are written as zeros; the system copies the rest itself where it
// can, and piece carries what it does not.
void WriteEntry(platform::File& archive, const platform::Folder& folder, const std::string& name,
                std::int32_t offset, std::int32_t size, std::span<unsigned char> piece,
                platform::ReplacementFile::Place place) {
    platform::ReplacementFile entry(folder, name, platform::ReplacementFile::Durability::Unsynced, place);
    archive.Seek(offset);
    entry.Stream().CopyFrom(archive, size, piece);
    entry.Commit();
}

// Pixels that cannot be copied are reported and the unpack goes on: false,
// the picture was not written; a picture that cannot be opened or created
// ends it.
bool WritePicture(UserInterface& ui, Outcome& outcome, const platform::Folder& folder, const std::string& name,
                  const images::EntryBytes& entry, const images::EntryHead& head, std::span<unsigned char> piece,
                  platform::ReplacementFile::Place place) {
    try {
        images::WritePictureOfEntry(folder, name, entry, head, piece, place);
        return true;
    } catch (const images::PixelCopyError& failure) {
        ShowAndRecord(ui, outcome, {name, kImageError, failure.what()});
        return false;
    }
}

// Refuses a name that the manifest cannot hold, or whose files would be the
// program's own: the manifest, or a temporary file that a later replacement
// removes. A name that leaves the folder or cannot be a file name is refused
// where its path is made (EntryPath).
void CheckName(const std::string& name, const UnpackTarget& target) {
    const checks::EntryNameFaults faults = checks::JudgeEntryName(name, target.manifestName);
    if (faults.empty) throw std::runtime_error("The entry name is empty");
    if (faults.breaksManifestLine)
        throw std::runtime_error("The manifest cannot hold the name " + ShownName(name) +
                                 ": line breaks, commas, blanks, quotes and control characters do not read back");
    if (faults.manifest == checks::ManifestClash::Same ||
        (faults.manifest == checks::ManifestClash::SameButCase && target.ignoresCase))
        throw std::runtime_error("The name " + ShownName(name) + " is that of the manifest " + target.manifestName +
                                 " that this unpack writes");
    if (faults.namesTemporaryFile)
        throw std::runtime_error("The name " + ShownName(name) +
                                 " is one that the program gives its temporary files, which it removes");
    if (faults.pictureNameTooLong)
        throw std::runtime_error("The name of its picture, " + ShownName(name) + images::kPictureExtension +
                                 ", is longer than a file name may be");
}

// Writes one entry file and gives its anchor record and picture size. Reports
// its own failure ("Error saving image block NAME") and then gives nothing.
std::optional<images::EntryHead> SaveEntry(platform::File& archive, UserInterface& ui, Outcome& outcome,
                                     const UnpackTarget& target, const std::string& name,
                                     const DirectoryEntries& entries, std::size_t index, WrittenFiles& written,
                                     const ReplacedFiles& replaced, std::span<unsigned char> piece) {
    const auto& [entryName, offset, size] = entries[index];
    try {
        CheckName(name, target);
        written.Claim(index);
        if (replaced.WritesEntryFile(name)) {
            RefuseUnwritable(target.folder, name, offset, size);
            if (!replaced.Unchanged(index, false))
                WriteEntry(archive, target.folder, name, offset, size, piece, replaced.PlaceOf(name));
        }
        return images::ReadEntryHead({archive, offset, size});
    } catch (const std::exception& failure) {
        ShowAndRecord(ui, outcome,
                      {name, "Error saving image block " + ShownName(name), platform::TextWithReason(failure)});
        return std::nullopt;
    }
}

// Asks whether files in the folder that differ from what the unpack would
// write are to be replaced, when there are any; false for a cancel.
bool AskToReplace(const Workspace& workspace, UserInterface& ui, UnpackTarget& target, ReplacedFiles& replaced) {
    if (!replaced.Any()) return true;
    const ReplaceAnswer answer = ui.AskToReplace(replaced.Question(workspace.archivePath));
    if (answer == ReplaceAnswer::Keep) replaced.Keep(target.manifest);
    return answer != ReplaceAnswer::Cancel;
}

// Unpacks one entry and writes its manifest line, which tells the repack what
// the folder holds of it: a failed entry's line is refused, and one whose
// picture was not written keeps its new entry file (switch 0) rather than
// rebuild it from an earlier picture.
// Files that the user keeps are left as they are, with their earlier lines;
// files that stand as the archive makes them are left as they are too.
// False when the entry failed.
bool UnpackEntry(platform::File& archive, UserInterface& ui, Outcome& outcome, UnpackTarget& target,
                 const DirectoryEntries& entries, std::size_t index, WrittenFiles& written,
                 const ReplacedFiles& replaced, std::span<unsigned char> piece) {
    const auto& [entryName, offset, size] = entries[index];
    const std::string name(entryName);  // the entry's files are named by a std::string
    const std::optional<images::EntryHead> head =
        SaveEntry(archive, ui, outcome, target, name, entries, index, written, replaced, piece);
    std::exception_ptr stop;
    bool pictureWritten = true;
    if (head && !IsSpriteEntry(name) && replaced.WritesPictureOf(name) && !replaced.Unchanged(index, true)) {
        const std::string picture = name + images::kPictureExtension;
        try {
            pictureWritten = WritePicture(ui, outcome, target.folder, name, {archive, offset, size}, *head, piece,
                                          replaced.PlaceOf(picture));
        } catch (const std::exception&) {
            pictureWritten = false;
            stop = std::current_exception();
        }
    }
    const std::string line = !head           ? images::NotUnpackedLine(name)
                             : pictureWritten ? replaced.LineOf(name, images::ManifestDataLine(name, head->anchors))
                                              : images::ManifestDataLine(name, head->anchors, "0");
    target.WriteLine(line);
    if (!pictureWritten)
        outcome.notes.push_back(ShownName(name) + images::kPictureExtension +
                                " was not written: its manifest line has the switch 0, so that the repack keeps the "
                                "entry file as unpacked");
    if (stop) std::rethrow_exception(stop);
    return head.has_value();
}

// After a failure that ends the unpack, the manifest still tells which
// entries were unpacked: those from FIRST on were not.
void CommitWithRestNotUnpacked(UnpackTarget& target, const DirectoryEntries& entries, std::size_t first) noexcept {
    try {
        for (std::size_t i = first; i < entries.size(); ++i) target.WriteLine(images::NotUnpackedLine(entries[i].name));
        target.CommitManifest();
    } catch (const std::exception&) {
        // The failure that ended the unpack is the one reported; the earlier
        // manifest stays as it was.
    }
}

// Writes the manifest, the entry files and the pictures into the folder.
void UnpackInto(Workspace& workspace, UserInterface& ui, const std::string& baseName, const std::string& folder,
                Outcome& outcome) {
    const DirectoryEntries& entries = workspace.directory.Entries();
    // Released in reverse order: the progress window, the target, the archive.
    std::optional<platform::File> archive;
    std::optional<UnpackTarget> target;
    std::unique_ptr<ProgressWindow> progress = ui.CreateProgress();
    progress->ShowProgress("Unpacking Azp");
    // A step more than there are entries: the bar ends a step short of full,
    // as it always has.
    progress->SetProgressMax(static_cast<int>(entries.size()) + 1);
    archive.emplace(workspace.archivePath, platform::OpenMode::ReadExclusive);
    if (workspace.archivePath != workspace.directory.ArchivePath())
        throw std::runtime_error("The table does not hold the directory of " + workspace.archivePath +
                                 ": open it again to unpack it");
    if (!OpenTarget(target, ui, outcome, folder, images::ManifestName(baseName))) return;
    ReplacedFiles replaced(*archive, target->folder, target->ignoresCase, entries);
    if (!AskToReplace(workspace, ui, *target, replaced)) {
        outcome.ending = Ending::Cancelled;
        return;
    }
    ReserveManifest(target->manifest.Stream(), entries);
    target->WriteLine(images::ManifestHeaderLine());
    WrittenFiles written(entries, target->ignoresCase);
    std::vector<unsigned char> piece(platform::kPieceSize);  // one for every entry file and picture

    std::size_t next = 0;
    std::size_t saved = 0;
    try {
        for (; next < entries.size(); ++next) {
            if (UnpackEntry(*archive, ui, outcome, *target, entries, next, written, replaced, piece)) ++saved;
            progress->StepProgress();
            // Stopped by the user: as on any early end, the earlier manifest stays.
            if (progress->Cancelled() && next + 1 < entries.size()) {
                outcome.ending = Ending::Stopped;
                outcome.made = StoppedUnpackText(next + 1, entries.size(), target->manifestName);
                return;
            }
        }
    } catch (const std::exception&) {
        CommitWithRestNotUnpacked(*target, entries, next + 1);
        throw;
    }
    target->CommitManifest();
    outcome.made = UnpackedText(saved, entries.size(), folder);
}

}  // namespace

std::string UnpackQuestionTitle(const std::string& archiveName) {
    return "Unpack " + archiveName + " into...";
}

std::string UnpackQuestionNote(const std::string& manifestName) {
    return "The manifest will be " + manifestName + ", beside the entry files and their pictures.";
}

Outcome OpenAndUnpack(Workspace& workspace, UserInterface& ui) {
    // A failed listing has told the user why; unpacking cannot help. A cancel
    // offers the archive listed before, while the directory still describes
    // it, and nothing when none was.
    Outcome listing = ListChosenArchive(workspace, ui);
    if (listing.ending == Ending::Failed || workspace.directory.ArchivePath().empty() ||
        workspace.directory.ArchivePath() != workspace.archivePath)
        return listing;
    if (listing.ending == Ending::Done) ShowDamage(ui, workspace.directory);  // before the unpack is asked for
    return UnpackListedArchive(workspace, ui, BaseName(workspace.archivePath));
}

Outcome UnpackListedArchive(Workspace& workspace, UserInterface& ui, const std::string& baseName) {
    std::optional<std::string> chosen = AskManifestPath(workspace, ui, baseName);
    if (!chosen) return Outcome::Cancelled();
    Outcome outcome;
    try {
        UnpackInto(workspace, ui, baseName, platform::FolderPart(*chosen), outcome);
    } catch (const std::exception& failure) {
        ReportUnexpected(ui, outcome, platform::TextWithReason(failure));
    }
    if (outcome.ending == Ending::Done)
        outcome.made += ManifestNameText(images::ManifestName(baseName), FileNamePart(*chosen));
    return outcome;
}

}  // namespace quelm::actions

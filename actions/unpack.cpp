#include "actions/unpack.h"

#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "actions/failures.h"
#include "actions/list_archive.h"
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

constexpr std::size_t kFewestUnpackedEntries = 2;
constexpr const char* kImageError = "Image error";

std::optional<std::string> AskManifestPath(Workspace& workspace, UserInterface& ui, const std::string& baseName) {
    workspace.saveDialog.initialFolder = workspace.graphicsFolder;
    PrepareDialog(workspace.saveDialog, images::ManifestName(baseName), images::kManifestExtension,
                  images::kManifestFilter);
    return ui.AskFileToSave(workspace.saveDialog);
}

// The target folder, held so that nothing below it is reached through a link,
// and the new manifest in it, which replaces an earlier one only at the end.
struct UnpackTarget {
    UnpackTarget(const std::string& path, const std::string& name)
        : folder(path),
          manifest(folder, name, platform::ReplacementFile::Durability::Unsynced),
          manifestName(name),
          ignoresCase(folder.IgnoresCase()) {
        manifest.Stream();
    }
    platform::Folder folder;
    platform::ReplacementFile manifest;
    std::string manifestName;
    bool ignoresCase;
};

// False when the manifest cannot be created, which stops the unpack.
bool OpenTarget(std::optional<UnpackTarget>& target, UserInterface& ui, Outcome& outcome, const std::string& folder,
                const std::string& manifestName) {
    try {
        target.emplace(folder, manifestName);
        return true;
    } catch (const platform::FileError& failure) {
        const std::string path = folder + manifestName;
        ShowAndStop(ui, outcome,
                    {path, "File " + path + " is locked by another application", platform::TextWithReason(failure)});
        return false;
    }
}

// The anchor record at the entry's slot 0, read from the archive; what the
// file does not hold reads as zero.
images::AnchorRecord ReadAnchors(platform::File& archive, std::int32_t offset) {
    unsigned char slot[images::kAnchorSlotSize] = {};
    archive.Seek(std::int64_t{offset} + static_cast<std::int64_t>(images::kAnchorTableOffset));
    archive.Read(slot, images::kAnchorSlotSize);
    return images::DecodeAnchors(slot);
}

// The entry file is written beside its place and put there when whole, so
// that a failure leaves an earlier file as it was. Bytes past the end of the
// archive are written as zeros; the system copies the rest itself where it
// can, and piece carries what it does not.
void WriteEntry(platform::File& archive, const platform::Folder& folder, const std::string& name,
                std::int32_t offset, std::int32_t size, std::span<unsigned char> piece) {
    EntryPath(folder.Path(), name);  // refuses a name that would leave the folder
    if (offset < 0 || size < 0) throw std::runtime_error("The entry has a negative offset or size");
    platform::ReplacementFile entry(folder, name, platform::ReplacementFile::Durability::Unsynced);
    archive.Seek(offset);
    entry.Stream().CopyFrom(archive, size, piece);
    entry.Commit();
}

// Pixels that cannot be copied are reported and the unpack goes on; a picture
// that cannot be opened or created ends it.
void WritePicture(UserInterface& ui, Outcome& outcome, const platform::Folder& folder, const std::string& name,
                  const images::EntryBytes& entry, std::span<unsigned char> piece) {
    try {
        images::WritePictureOfEntry(folder, name, entry, piece);
    } catch (const images::PixelCopyError& failure) {
        ShowAndRecord(ui, outcome, {name, kImageError, failure.what()});
    }
}

// The files an entry's save writes: its entry file and, unless it is a
// sprite's, its picture.
std::vector<std::string> FilesOfEntry(const std::string& name) {
    if (IsSpriteEntry(name)) return {name};
    return {name, name + images::kPictureExtension};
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

// Writes one entry file and gives its manifest line. Reports its own failure
// ("Error saving image block NAME") and then gives nothing.
std::optional<std::string> SaveEntry(platform::File& archive, UserInterface& ui, Outcome& outcome,
                                     const UnpackTarget& target, const std::string& name, std::int32_t offset,
                                     std::int32_t size, WrittenFiles& written, std::span<unsigned char> piece) {
    try {
        CheckName(name, target);
        written.Claim(name, FilesOfEntry(name));
        WriteEntry(archive, target.folder, name, offset, size, piece);
        return images::ManifestDataLine(name, ReadAnchors(archive, offset));
    } catch (const std::exception& failure) {
        ShowAndRecord(ui, outcome,
                      {name, "Error saving image block " + ShownName(name), platform::TextWithReason(failure)});
        return std::nullopt;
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
    platform::File& manifest = target->manifest.Stream();
    std::string header = images::ManifestHeaderLine();
    manifest.Write(header.data(), header.size());
    WrittenFiles written(target->ignoresCase);
    std::vector<unsigned char> piece(platform::kPieceSize);  // one for every entry file and picture

    for (const auto& [name, offset, size] : entries) {
        if (std::optional<std::string> line =
                SaveEntry(*archive, ui, outcome, *target, name, offset, size, written, piece)) {
            // A manifest that cannot be written ends the unpack: the earlier one stays.
            manifest.Write(line->data(), line->size());
            if (!IsSpriteEntry(name)) WritePicture(ui, outcome, target->folder, name, {*archive, offset, size}, piece);
        }
        progress->StepProgress();
        // The window's cancel button is never enabled; the scripted progress
        // window of the tests can still ask for it.
        if (progress->Cancelled()) {
            outcome.ending = Ending::Cancelled;
            break;
        }
    }
    target->manifest.Commit();
}

}  // namespace

Outcome OpenAndUnpack(Workspace& workspace, UserInterface& ui) {
    // A failed listing has told the user why; unpacking cannot help. A cancel
    // offers the archive listed before, while the directory still describes it.
    Outcome listing = ListChosenArchive(workspace, ui);
    if (listing.ending == Ending::Failed || workspace.directory.ArchivePath() != workspace.archivePath) return listing;
    return UnpackListedArchive(workspace, ui, BaseName(workspace.archivePath));
}

Outcome UnpackListedArchive(Workspace& workspace, UserInterface& ui, const std::string& baseName,
                            UnpackOptions options) {
    if (!options.anyEntryCount && workspace.directory.Entries().size() < kFewestUnpackedEntries) return {};
    std::optional<std::string> chosen = AskManifestPath(workspace, ui, baseName);
    if (!chosen) return Outcome::Cancelled();
    Outcome outcome;
    try {
        UnpackInto(workspace, ui, baseName, platform::FolderPart(*chosen), outcome);
    } catch (const std::exception& failure) {
        ReportUnexpected(ui, outcome, failure.what());
    }
    return outcome;
}

}  // namespace quelm::actions

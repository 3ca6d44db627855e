#include "actions/unpack.h"

#include <memory>
#include <stdexcept>

#include "actions/failures.h"
#include "actions/list_archive.h"
#include "core/cell_numbers.h"
#include "core/path_text.h"
#include "images/image_block.h"
#include "images/manifest.h"
#include "platform/paths.h"

namespace quelm::actions {

namespace {

constexpr int kFirstUnpackedTableSize = 3;  // the header row and two entries
constexpr const char* kImageError = "Image error";

std::optional<std::string> AskManifestPath(Workspace& workspace, UserInterface& ui, const std::string& baseName) {
    workspace.saveDialog.initialFolder = workspace.graphicsFolder;
    PrepareDialog(workspace.saveDialog, baseName + ".txt", images::kManifestExtension, images::kManifestFilter);
    return ui.AskFileToSave(workspace.saveDialog);
}

platform::File CreateManifest(UserInterface& ui, const std::string& path) {
    try {
        return platform::File(path, platform::OpenMode::CreateExclusive);
    } catch (const platform::FileError& failure) {
        ui.ShowFailure("File " + path + " is locked by another application", failure.what());
        throw SilentAbort();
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

void WriteEntry(platform::File& archive, const std::string& folder, const std::string& name, std::int32_t offset,
                std::int32_t size) {
    std::string path = EntryPath(folder, name);
    if (offset < 0 || size < 0) throw std::runtime_error("The entry has a negative offset or size");
    auto bytes = std::make_unique_for_overwrite<unsigned char[]>(static_cast<std::size_t>(size));
    platform::File entry(path, platform::OpenMode::CreateExclusive);
    archive.Seek(offset);
    archive.ReadPadded(bytes.get(), static_cast<std::size_t>(size));
    entry.Write(bytes.get(), static_cast<std::size_t>(size));
}

// Pixels that cannot be copied are reported and the unpack goes on; a picture
// that cannot be opened or created ends it.
void WritePicture(UserInterface& ui, const std::string& folder, const std::string& name) {
    platform::SetCurrentFolder(folder);
    try {
        images::WritePictureOfEntry(folder, name);
    } catch (const images::PixelCopyError& failure) {
        ui.ShowFailure(kImageError, failure.what());
    }
}

}  // namespace

void OpenAndUnpack(Workspace& workspace, UserInterface& ui) {
    // A failed listing has told the user why; unpacking cannot help. A cancel
    // offers the archive listed before, while the table still holds it.
    if (ListChosenArchive(workspace, ui) == ListingOutcome::Failed) return;
    if (workspace.listedArchivePath != workspace.archivePath) return;
    UnpackListedArchive(workspace, ui, BaseName(workspace.archivePath));
}

std::optional<std::string> SaveEntry(platform::File& archive, UserInterface& ui, const std::string& folder,
                                     const std::string& name, std::int32_t offset, std::int32_t size,
                                     platform::File& manifest) {
    try {
        WriteEntry(archive, folder, name, offset, size);
        std::string line = images::ManifestDataLine(name, ReadAnchors(archive, offset));
        manifest.Write(line.data(), line.size());
        return name;
    } catch (const std::exception& failure) {
        ui.ShowFailure("Error saving image block " + name, failure.what());
        return std::nullopt;
    }
}

void UnpackListedArchive(Workspace& workspace, UserInterface& ui, const std::string& baseName,
                         UnpackOptions options) {
    const DirectoryTable& table = workspace.table;
    if (!options.anyEntryCount && table.RowCount() < kFirstUnpackedTableSize) return;
    std::optional<std::string> chosen = AskManifestPath(workspace, ui, baseName);
    if (!chosen) return;
    const std::string folder = platform::FolderPart(*chosen);

    // Released in reverse order: the progress window, the manifest, the archive.
    std::optional<platform::File> archive;
    std::optional<platform::File> manifest;
    std::unique_ptr<ProgressWindow> progress = ui.CreateProgress();
    progress->ShowProgress("Unpacking Azp");
    progress->SetProgressMax(table.RowCount());
    archive.emplace(workspace.archivePath, platform::OpenMode::ReadExclusive);
    if (workspace.archivePath != workspace.listedArchivePath)
        throw std::runtime_error("The table does not hold the directory of " + workspace.archivePath +
                                 ": open it again to unpack it");
    manifest.emplace(CreateManifest(ui, folder + baseName + ".txt"));
    std::string header = images::ManifestHeaderLine();
    manifest->Write(header.data(), header.size());

    for (int row = 1; row < table.RowCount(); ++row) {
        std::int32_t offset = CellToInt32(table.Cell(DirectoryTable::OffsetColumn, row));
        std::int32_t size = CellToInt32(table.Cell(DirectoryTable::SizeColumn, row));
        const std::string name = table.Cell(DirectoryTable::NameColumn, row);
        if (SaveEntry(*archive, ui, folder, name, offset, size, *manifest) && !IsSpriteEntry(name))
            WritePicture(ui, folder, name);
        progress->StepProgress();
        // The window's cancel button is never enabled; the scripted progress
        // window of the tests can still ask for it.
        if (progress->Cancelled()) break;
    }
}

}  // namespace quelm::actions

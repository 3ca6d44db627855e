/*
 * Unpacks the archive that the table lists: after the Save dialog picks a folder, each entry row
 * is copied out of the archive into its own file, its anchor record becomes a line of the
 * manifest, and entries that are not sprites go on to ExtractImage. SaveImageBlock reports its own
 * failure, so one bad entry does not stop the loop in MakeNNT.
 */
#include "images/unpack.h"

#include <stdexcept>
#include <memory>

#include "archive/listing.h"
#include "core/cell_numbers.h"
#include "core/errors.h"
#include "core/path_text.h"
#include "images/image_block.h"
#include "images/manifest.h"
#include "platform/paths.h"

namespace quelm::images {

namespace {

constexpr int kFirstUnpackedTableSize = 3;  // the header row and two entries

std::optional<std::string> AskManifestPath(MainState& state, UserInterface& ui, const std::string& baseName) {
    state.Save.initialFolder = state.graphicsFolder;
    PrepareDialog(state.Save, baseName + ".txt", kManifestExtension, kManifestFilter);
    return ui.AskFileToSave(state.Save);
}

platform::File CreateManifest(UserInterface& ui, const std::string& path) {
    try {
        return platform::File(path, platform::OpenMode::CreateExclusive);
    } catch (const platform::FileError& failure) {
        // The failure is shown here and SilentAbort is thrown, so callers need not report it
        // again.
        ui.ShowFailure("File " + path + " is locked by another application", failure.what());
        throw SilentAbort();
    }
}

// The anchor record at the entry's slot 0, read from the archive; what the
// file does not hold reads as zero.
AnchorRecord ReadAnchors(platform::File& archive, std::int32_t offset) {
    unsigned char slot[kAnchorSlotSize] = {};
    // Seeks for itself, since WriteEntry has left the archive's position at the end of the entry.
    archive.Seek(std::int64_t{offset} + static_cast<std::int64_t>(kAnchorTableOffset));
    archive.Read(slot, kAnchorSlotSize);
    return DecodeAnchors(slot);
}

void WriteEntry(platform::File& archive, const std::string& folder, const std::string& name, std::int32_t offset,
                std::int32_t size) {
    std::string path = EntryPath(folder, name);
    if (offset < 0 || size < 0) throw std::runtime_error("The entry has a negative offset or size");
    auto bytes = std::make_unique_for_overwrite<unsigned char[]>(static_cast<std::size_t>(size));
    platform::File entry(path, platform::OpenMode::CreateExclusive);
    archive.Seek(offset);
    // Bytes past the archive's end are written as zeros, so the entry file always holds exactly
    // size bytes.
    archive.ReadPadded(bytes.get(), static_cast<std::size_t>(size));
    entry.Write(bytes.get(), static_cast<std::size_t>(size));
}

}  // namespace

void ToolButton2Click(MainState& state, UserInterface& ui) {
    archive::ListArchive(state, ui);
    // With default options, a table of fewer than two entries unpacks nothing.
    MakeNNT(state, ui, BaseName(state.CurrentArchivePath));
}

std::optional<std::string> SaveImageBlock(platform::File& archive, UserInterface& ui, const std::string& folder,
                                          const std::string& name, std::int32_t offset, std::int32_t size,
                                          platform::File& manifest) {
    try {
        WriteEntry(archive, folder, name, offset, size);
        // Written only after the entry file succeeded, so the manifest lists no entry that failed
        // to save.
        std::string line = ManifestDataLine(name, ReadAnchors(archive, offset));
        manifest.Write(line.data(), line.size());
        return name;
    } catch (const std::exception& failure) {
        ui.ShowFailure("Error saving image block " + name, failure.what());
        return std::nullopt;
    }
}

void MakeNNT(MainState& state, UserInterface& ui, const std::string& baseName, UnpackOptions options) {
    DirectoryTable& table = state.table;
    // Row 0 is the header row, so a table of 2 rows (one entry) returns here without showing a
    // dialog.
    if (!options.anyEntryCount && table.RowCount() < kFirstUnpackedTableSize) return;
    std::optional<std::string> chosen = AskManifestPath(state, ui, baseName);
    if (!chosen) return;
    const std::string folder = platform::FolderPart(*chosen);

    // Released in reverse order: the progress window, the manifest, the archive.
    ArchiveStreamScope stream(state);
    // Optional so that it can be declared before the progress window, and so closed after it, yet
    // created only once the archive is open and checked.
    std::optional<platform::File> manifest;
    std::unique_ptr<ProgressWindow> progress = ui.CreateProgress();
    progress->ShowProgress("Unpacking Azp");
    progress->SetProgressMax(table.RowCount());
    state.ArchiveStream.emplace(state.CurrentArchivePath, platform::OpenMode::ReadExclusive);
    // Checked after the open, so a mismatch throws before any manifest file is created.
    if (state.CurrentArchivePath != state.listedArchivePath)
        throw std::runtime_error("The table does not hold the directory of " + state.CurrentArchivePath +
                                 ": open it again to unpack it");
    manifest.emplace(CreateManifest(ui, folder + baseName + ".txt"));
    std::string header = ManifestHeaderLine();
    manifest->Write(header.data(), header.size());

    // Starts at 1 to skip the header row.
    for (int row = 1; row < table.RowCount(); ++row) {
        std::int32_t offset = CellToInt32(table.Cell(DirectoryTable::OffsetColumn, row));
        std::int32_t size = CellToInt32(table.Cell(DirectoryTable::SizeColumn, row));
        const std::string name = table.Cell(DirectoryTable::NameColumn, row);
        if (SaveImageBlock(*state.ArchiveStream, ui, folder, name, offset, size, *manifest) && !IsSpriteEntry(name))
            ExtractImage(ui, folder, name);
        progress->StepProgress();
        // Checked after the step, so a cancel still finishes the current entry and its manifest
        // line.
        if (progress->Cancelled()) break;
    }
}

}  // namespace quelm::images

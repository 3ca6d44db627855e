#include "actions/write_archive.h"

#include <span>
#include <stdexcept>
#include <vector>

#include "archive/archive_format.h"
#include "core/path_text.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace quelm::actions {

namespace {

// The table's rows as directory entries, all parsed before anything is
// written: a row whose cells do not parse stops the writing.
std::vector<archive::DirectoryEntry> TableEntries(const DirectoryTable& table) {
    std::vector<archive::DirectoryEntry> entries;
    entries.reserve(static_cast<std::size_t>(table.RowCount() - 1));
    for (int row = 1; row < table.RowCount(); ++row)
        entries.push_back({table.Name(row), table.Number(DirectoryTable::OffsetColumn, row),
                           table.Number(DirectoryTable::SizeColumn, row)});
    return entries;
}

// Each entry file whole, as long as it is when opened; the buffer carries
// what the system does not copy itself.
void CopyEntryFile(const std::string& path, platform::File& archive, std::span<unsigned char> buffer) {
    platform::File entry(path, platform::OpenMode::ReadExclusive);
    archive.CopyFrom(entry, entry.Size(), buffer);
}

void WriteArchive(const DirectoryTable& table, const std::string& folder, platform::File& archive) {
    std::vector<unsigned char> buffer(platform::kPieceSize);
    archive::WriteDirectory(archive, TableEntries(table), buffer);
    for (int row = 1; row < table.RowCount(); ++row)
        CopyEntryFile(EntryPath(folder, table.Cell(DirectoryTable::NameColumn, row)), archive, buffer);
}

}  // namespace

void WriteArchiveAs(Workspace& workspace, UserInterface& ui, const Layout& layout, const std::string& manifestPath) {
    PrepareDialog(workspace.saveDialog, "", archive::kArchiveExtension, archive::kArchiveFilter);
    std::optional<std::string> chosen = ui.AskFileToSave(workspace.saveDialog);
    if (!chosen) return;
    workspace.archivePath = *chosen;
    try {
        // The new archive is written beside the chosen path and replaces what
        // stood there only when it is whole; a link there keeps leading to it.
        platform::ReplacementFile archive(workspace.archivePath, platform::ReplacementFile::Durability::Synced,
                                          platform::ReplacementFile::FinalLink::WriteThrough);
        if (!layout.complete) throw std::runtime_error("The directory was not laid out for every entry");
        WriteArchive(workspace.table, platform::FolderPart(manifestPath), archive.Stream());
        archive.Commit();
        workspace.listedArchivePath = workspace.archivePath;
    } catch (const std::exception& failure) {
        ui.ShowFailure("Error building Azp " + manifestPath, platform::TextWithReason(failure));
    }
}

}  // namespace quelm::actions

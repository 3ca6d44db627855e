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

// Each entry file whole, as long as it is when opened; the buffer carries
// what the system does not copy itself.
void CopyEntryFile(const std::string& path, platform::File& archive, std::span<unsigned char> buffer) {
    platform::File entry(path, platform::OpenMode::ReadExclusive);
    archive.CopyFrom(entry, entry.Size(), buffer);
}

void WriteArchive(const Directory& directory, const std::string& folder, platform::File& archive) {
    std::vector<unsigned char> buffer(platform::kPieceSize);
    archive::WriteDirectory(archive, directory.Entries(), buffer);
    for (const DirectoryEntry& entry : directory.Entries())
        CopyEntryFile(EntryPath(folder, entry.name), archive, buffer);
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
        WriteArchive(workspace.directory, platform::FolderPart(manifestPath), archive.Stream());
        archive.Commit();
        workspace.directory.SetArchivePath(workspace.archivePath);
    } catch (const std::exception& failure) {
        ui.ShowFailure("Error building Azp " + manifestPath, platform::TextWithReason(failure));
    }
}

}  // namespace quelm::actions

#include "actions/list_archive.h"

#include <exception>

#include "archive/archive_format.h"
#include "platform/file.h"

namespace quelm::actions {

namespace {

void FillTable(DirectoryTable& table, const archive::Directory& directory, int& fillingRow) {
    table.SetRowCount(static_cast<int>(directory.Count()) + 1);
    for (std::size_t i = 0; i < directory.Count(); ++i) {
        fillingRow = static_cast<int>(i) + 1;
        table.SetCell(DirectoryTable::NameColumn, fillingRow, std::string(directory.Name(i)));
        table.SetCell(DirectoryTable::OffsetColumn, fillingRow, std::to_string(directory.Offset(i)));
        table.SetCell(DirectoryTable::SizeColumn, fillingRow, std::to_string(directory.Size(i)));
    }
}

}  // namespace

ListingOutcome ListChosenArchive(Workspace& workspace, UserInterface& ui) {
    PrepareDialog(workspace.openDialog, "", archive::kArchiveExtension, archive::kArchiveFilter);
    std::optional<std::string> chosen = ui.AskFileToOpen(workspace.openDialog);
    if (!chosen) return ListingOutcome::Cancelled;
    workspace.archivePath = *chosen;
    int fillingRow = 0;
    try {
        archive::Directory directory;
        {
            platform::File archive(workspace.archivePath, platform::OpenMode::ReadExclusive);
            directory = archive::ReadDirectory(archive);
        }
        workspace.listedArchivePath.clear();
        FillTable(workspace.table, directory, fillingRow);
        workspace.listedArchivePath = workspace.archivePath;
        return ListingOutcome::Listed;
    } catch (const std::exception& failure) {
        const std::string& subject = fillingRow > 0
                                         ? workspace.table.Cell(DirectoryTable::NameColumn, fillingRow)
                                         : workspace.archivePath;
        ui.ShowFailure("Error opening Azp file " + subject, platform::TextWithReason(failure));
        return ListingOutcome::Failed;
    }
}

}  // namespace quelm::actions

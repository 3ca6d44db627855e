#include "actions/list_archive.h"

#include <algorithm>
#include <exception>

#include "archive/archive_format.h"
#include "platform/file.h"

namespace quelm::actions {

namespace {

// Fills the table from the directory as it is read, in blocks of whole
// entries: a directory of a million entries is never held whole. A block
// that cannot be read names the archive, as the count does.
void FillTable(DirectoryTable& table, platform::File& archive, std::size_t count, int& fillingRow) {
    archive::DirectoryReader directory(archive, count);
    table.SetRowCount(static_cast<int>(count) + 1);
    for (std::size_t first = 0; first < count;) {
        fillingRow = 0;
        const archive::DirectoryBlock block = directory.Next();
        for (std::size_t i = 0; i < block.Count(); ++i) {
            fillingRow = static_cast<int>(first + i) + 1;
            table.SetRow(fillingRow, block.Name(i), block.Offset(i), block.Size(i));
        }
        first += block.Count();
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
        platform::File archive(workspace.archivePath, platform::OpenMode::ReadExclusive);
        const std::size_t count = archive::ReadEntryCount(archive);
        workspace.listedArchivePath.clear();
        FillTable(workspace.table, archive, count, fillingRow);
        workspace.listedArchivePath = workspace.archivePath;
        return ListingOutcome::Listed;
    } catch (const std::exception& failure) {
        const std::string subject = fillingRow > 0
                                         ? workspace.table.Cell(DirectoryTable::NameColumn, fillingRow)
                                         : workspace.archivePath;
        ui.ShowFailure("Error opening Azp file " + subject, platform::TextWithReason(failure));
        return ListingOutcome::Failed;
    }
}

}  // namespace quelm::actions

#include "actions/list_archive.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string>
#include <stop_token>
#include <thread>
#include <utility>

#include "actions/failures.h"
#include "archive/archive_format.h"
#include "platform/file.h"

namespace quelm::actions {

namespace {

// Reads the directory into rows as it comes, in blocks of whole entries: a
// directory of a million entries is never held whole. A block that cannot be
// read names the archive, as the count does.
void ReadRows(DirectoryTable& rows, platform::File& archive, std::size_t count, int& fillingRow,
              const std::stop_token& stop) {
    archive::DirectoryReader directory(archive, count);
    rows.SetRowCount(static_cast<int>(count) + 1);
    for (std::size_t first = 0; first < count && !stop.stop_requested();) {
        fillingRow = 0;
        const archive::DirectoryBlock block = directory.Next();
        for (std::size_t i = 0; i < block.Count(); ++i) {
            fillingRow = static_cast<int>(first + i) + 1;
            rows.SetRow(fillingRow, block.Name(i), block.Offset(i), block.Size(i));
        }
        first += block.Count();
    }
}

// A window may take a while to get ready for a million rows, so the rows are
// read on a helper thread into a table of their own meanwhile, and moved in
// when both are done: also those read before a failure, as if read in place.
void FillTable(DirectoryTable& table, platform::File& archive, std::size_t count, int& fillingRow) {
    // The table counts its rows, the header row too, in an int.
    if (count >= static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw std::length_error("The directory of " + std::to_string(count) + " entries is more than a table can hold");
    DirectoryTable rows;
    std::exception_ptr failure;
    std::jthread reader([&](const std::stop_token& stop) {
        try {
            ReadRows(rows, archive, count, fillingRow, stop);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    table.SetRowCount(static_cast<int>(count) + 1);  // on a failure here the reader is stopped and waited for
    reader.join();
    table.TakeRowsAfterTheFirst(std::move(rows));
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

Outcome ListChosenArchive(Workspace& workspace, UserInterface& ui) {
    PrepareDialog(workspace.openDialog, "", archive::kArchiveExtension, archive::kArchiveFilter);
    std::optional<std::string> chosen = ui.AskFileToOpen(workspace.openDialog);
    if (!chosen) return Outcome::Cancelled();
    workspace.archivePath = *chosen;
    int fillingRow = 0;
    try {
        platform::File archive(workspace.archivePath, platform::OpenMode::ReadExclusive);
        const std::size_t count = archive::ReadEntryCount(archive);
        workspace.listedArchivePath.clear();
        FillTable(workspace.table, archive, count, fillingRow);
        workspace.listedArchivePath = workspace.archivePath;
        return {};
    } catch (const std::exception& failure) {
        const std::string subject = fillingRow > 0
                                         ? workspace.table.Cell(DirectoryTable::NameColumn, fillingRow)
                                         : workspace.archivePath;
        return ShowAndStop(ui, {subject, "Error opening Azp file " + subject, platform::TextWithReason(failure)});
    }
}

}  // namespace quelm::actions

/*
 * Lets the user choose an archive, reads its whole directory, and copies one row per entry into
 * the directory table. The stream is closed right after the read, so the file is not held while
 * the table fills. listedArchivePath is set only once every row is written. FillTable reports the
 * row it is filling through fillingRow, so that a failure can name that row's entry rather than
 * the archive.
 */
#include "archive/listing.h"

#include <exception>

#include "archive/archive_format.h"

namespace quelm::archive {

namespace {

void FillTable(DirectoryTable& table, const Directory& directory, int& fillingRow) {
    // The table gets Count() + 1 rows. Entries fill rows 1 to Count(), and this loop does not
    // write row 0.
    table.SetRowCount(static_cast<int>(directory.Count()) + 1);
    for (std::size_t i = 0; i < directory.Count(); ++i) {
        fillingRow = static_cast<int>(i) + 1;
        table.SetCell(DirectoryTable::NameColumn, fillingRow, std::string(directory.Name(i)));
        table.SetCell(DirectoryTable::OffsetColumn, fillingRow, std::to_string(directory.Offset(i)));
        table.SetCell(DirectoryTable::SizeColumn, fillingRow, std::to_string(directory.Size(i)));
    }
}

}  // namespace

void ListArchive(MainState& state, UserInterface& ui) {
    ArchiveStreamScope stream(state);
    PrepareDialog(state.Open, "", kArchiveExtension, kArchiveFilter);
    std::optional<std::string> chosen = ui.AskFileToOpen(state.Open);
    if (!chosen) return;
    state.CurrentArchivePath = *chosen;
    int fillingRow = 0;
    try {
        state.ArchiveStream.emplace(state.CurrentArchivePath, platform::OpenMode::ReadExclusive);
        Directory directory = ReadDirectory(*state.ArchiveStream);
        state.ArchiveStream.reset();
        // Cleared before filling begins, so a failure partway through leaves no listed path behind
        // a half-filled table.
        state.listedArchivePath.clear();
        FillTable(state.table, directory, fillingRow);
        state.listedArchivePath = state.CurrentArchivePath;
    } catch (const std::exception& failure) {
        state.ArchiveStream.reset();
        // fillingRow is still 0 if opening or reading failed, and then the archive path is named.
        // Once filling has begun, the name cell of the row being filled is named instead.
        const std::string& subject = fillingRow > 0 ? state.table.Cell(DirectoryTable::NameColumn, fillingRow)
                                                    : state.CurrentArchivePath;
        ui.ShowFailure("Error opening Azp file " + subject, failure.what());
    }
}

}  // namespace quelm::archive

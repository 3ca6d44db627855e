#include "archive/writing.h"

#include <memory>
#include <vector>

#include "archive/archive_format.h"
#include "core/cell_numbers.h"
#include "core/little_endian.h"
#include "core/path_text.h"
#include "platform/paths.h"

namespace quelm::archive {

namespace {

// The entry count and every row's directory entry, composed whole before
// anything is written: a row whose cells do not parse stops the writing.
std::vector<unsigned char> EncodeDirectory(const DirectoryTable& table) {
    const int count = table.RowCount() - 1;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(DataAreaStart(count)));
    PutInt32(bytes.data(), count);
    for (int row = 1; row <= count; ++row) {
        std::int32_t offset = CellToInt32(table.Cell(DirectoryTable::OffsetColumn, row));
        std::int32_t size = CellToInt32(table.Cell(DirectoryTable::SizeColumn, row));
        EncodeDirectoryEntry(bytes.data() + DirectoryEntryPosition(row - 1), table.Cell(DirectoryTable::NameColumn, row),
                             offset, size);
    }
    return bytes;
}

// Each entry file whole, through one buffer of its own length.
void CopyEntryFile(const std::string& path, platform::File& archive) {
    platform::File entry(path, platform::OpenMode::ReadExclusive);
    const auto length = static_cast<std::size_t>(entry.Size());
    auto bytes = std::make_unique_for_overwrite<unsigned char[]>(length);
    entry.ReadPadded(bytes.get(), length);
    archive.Write(bytes.get(), length);
}

void WriteArchive(const DirectoryTable& table, const std::string& folder, platform::File& archive) {
    std::vector<unsigned char> directory = EncodeDirectory(table);
    archive.Write(directory.data(), directory.size());
    for (int row = 1; row < table.RowCount(); ++row)
        CopyEntryFile(EntryPath(folder, table.Cell(DirectoryTable::NameColumn, row)), archive);
}

}  // namespace

void BuildAzp(MainState& state, UserInterface& ui, const std::string& manifestPath) {
    PrepareDialog(state.Save, "", kArchiveExtension, kArchiveFilter);
    std::optional<std::string> chosen = ui.AskFileToSave(state.Save);
    if (!chosen) return;
    state.CurrentArchivePath = *chosen;
    try {
        // The new archive is written beside the chosen path and replaces what
        // stood there only when it is whole.
        platform::ReplacementFile archive(state.CurrentArchivePath);
        WriteArchive(state.table, platform::FolderPart(manifestPath), archive.Stream());
        archive.Commit();
        state.listedArchivePath = state.CurrentArchivePath;
    } catch (const std::exception& failure) {
        ui.ShowFailure("Error building Azp " + manifestPath, failure.what());
    }
}

}  // namespace quelm::archive

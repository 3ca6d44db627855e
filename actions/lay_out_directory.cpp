#include "actions/lay_out_directory.h"

#include <cstdint>
#include <stdexcept>

#include "archive/archive_format.h"
#include "core/limits.h"
#include "core/path_text.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace quelm::actions {

namespace {

// The entry file is opened for reading and writing although only its length
// is wanted: a read-only or otherwise held entry file stops the layout here.
std::int64_t EntryFileSize(const std::string& folder, const std::string& name) {
    platform::File entry(EntryPath(folder, name), platform::OpenMode::ReadWriteExclusive);
    return entry.Size();
}

void ClearRow(DirectoryTable& table, int row) {
    for (int column = 0; column < DirectoryTable::kColumnCount; ++column) table.SetCell(column, row, {});
}

}  // namespace

Layout LayOutDirectory(DirectoryTable& table, UserInterface& ui, const std::vector<std::string>& names,
                       const std::string& manifestPath, const KnownSizes& knownSizes) {
    const std::string folder = platform::FolderPart(manifestPath);
    const auto count = static_cast<std::int64_t>(names.size());
    // Cut to the header row and one row, which alone keeps cells: rows added
    // after it start empty.
    table.SetRowCount(2);
    ClearRow(table, 1);
    table.SetRowCount(static_cast<int>(count) + 1);
    std::int64_t offset = archive::DataAreaStart(count);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        try {
            const bool known = i < knownSizes.size() && knownSizes[i];
            const std::int64_t size = known ? *knownSizes[i] : EntryFileSize(folder, name);
            // The running offset must stay within the directory's signed 32-bit fields.
            if (offset + size > kLargestArchiveSize) throw std::overflow_error("The archive would reach 2 GiB");
            table.SetRow(static_cast<int>(i) + 1, name, static_cast<std::int32_t>(offset),
                         static_cast<std::int32_t>(size));
            offset += size;
        } catch (const std::exception& failure) {
            Layout stopped{Failure{name, "Error Calculating nnt size with " + name, platform::TextWithReason(failure)}};
            ui.ShowFailure(stopped.failure->message, stopped.failure->cause);
            return stopped;
        }
    }
    return {};
}

}  // namespace quelm::actions

#include "actions/lay_out_directory.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "archive/archive_format.h"
#include "core/limits.h"
#include "core/path_text.h"
#include "core/shown_name.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace quelm::actions {

namespace {

// The entry file is opened for reading and writing although only its length
// is wanted: a read-only or otherwise held entry file stops the layout here.
std::int64_t EntryFileSize(const std::string& folder, std::string_view name) {
    platform::File entry(EntryPath(folder, name), platform::OpenMode::ReadWriteExclusive);
    return entry.Size();
}

}  // namespace

DirectoryEntry EntryToLayOut(std::string_view name, std::optional<std::int64_t> size) {
    // Every size of kLargestArchiveSize or more stops the layout alike.
    return {name, 0, size ? static_cast<std::int32_t>(std::min(*size, kLargestArchiveSize)) : kSizeOfEntryFile};
}

Layout LayOutDirectory(Directory& directory, UserInterface& ui, DirectoryEntries entries,
                       const std::string& manifestPath) {
    const std::string folder = platform::FolderPart(manifestPath);
    archive::PackedPlacement placement(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        DirectoryEntry& entry = entries[i];
        try {
            const std::int64_t size = entry.size == kSizeOfEntryFile ? EntryFileSize(folder, entry.name) : entry.size;
            entry = placement.Place(entry.name, size);
        } catch (const std::exception& failure) {
            Layout stopped{Failure{std::string(entry.name), "Error Calculating nnt size with " + ShownName(entry.name),
                                   platform::TextWithReason(failure)}};
            const std::size_t unfilled = entries.size() - i;
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i), entries.end());
            directory.Replace(std::move(entries), unfilled);
            ui.ShowFailure(stopped.failure->message, stopped.failure->cause);
            return stopped;
        }
    }
    directory.Replace(std::move(entries));
    return {};
}

}  // namespace quelm::actions

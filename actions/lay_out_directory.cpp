#include "actions/lay_out_directory.h"

#include <cstdint>
#include <stdexcept>
#include <utility>

#include "archive/archive_format.h"
#include "core/path_text.h"
#include "core/shown_name.h"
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

}  // namespace

Layout LayOutDirectory(Directory& directory, UserInterface& ui, const std::vector<std::string>& names,
                       const std::string& manifestPath, const KnownSizes& knownSizes) {
    const std::string folder = platform::FolderPart(manifestPath);
    DirectoryEntries entries;
    entries.reserve(names.size());
    archive::PackedPlacement placement(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        try {
            const bool known = i < knownSizes.size() && knownSizes[i];
            const std::int64_t size = known ? *knownSizes[i] : EntryFileSize(folder, name);
            entries.push_back(placement.Place(name, size));
        } catch (const std::exception& failure) {
            const std::size_t laidOut = entries.size();
            directory.Replace(std::move(entries), names.size() - laidOut);
            Layout stopped{
                Failure{name, "Error Calculating nnt size with " + ShownName(name), platform::TextWithReason(failure)}};
            ui.ShowFailure(stopped.failure->message, stopped.failure->cause);
            return stopped;
        }
    }
    directory.Replace(std::move(entries));
    return {};
}

}  // namespace quelm::actions

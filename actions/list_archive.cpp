#include "actions/list_archive.h"

#include <exception>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "actions/failures.h"
#include "actions/file_questions.h"
#include "archive/archive_format.h"
#include "core/shown_name.h"
#include "platform/file.h"

namespace quelm::actions {

namespace {

// Reads the directory as it comes, in blocks of whole entries: a directory of
// a million entries is never held as bytes whole. On a failure the directory
// takes the entries read before it, and `failedEntry` the name of the entry
// being read, if the failure came while one was.
void ReadDirectory(Directory& directory, platform::File& archive, std::size_t count, std::string& failedEntry) {
    // The window counts its rows, one besides the entries, in an int.
    if (count >= static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw std::length_error("The directory of " + std::to_string(count) + " entries is more than a table can hold");
    DirectoryEntries entries;
    try {
        entries.reserve(count);
        archive::DirectoryReader reader(archive, count);
        while (entries.size() < count) {
            const archive::DirectoryBlock block = reader.Next();
            for (std::size_t i = 0; i < block.Count(); ++i) {
                try {
                    entries.push_back({block.Name(i), block.Offset(i), block.Size(i)});
                } catch (...) {
                    failedEntry = block.Name(i);
                    throw;
                }
            }
        }
    } catch (...) {
        const std::size_t read = entries.size();
        directory.Replace(std::move(entries), count - read);
        throw;
    }
    directory.Replace(std::move(entries));
}

}  // namespace

Outcome ListChosenArchive(Workspace& workspace, UserInterface& ui) {
    std::optional<std::string> chosen = AskToOpen(workspace, ui, FileKind::Archive);
    if (!chosen) return Outcome::Cancelled();
    workspace.archivePath = *chosen;
    std::string failedEntry;
    try {
        platform::File archive(workspace.archivePath, platform::OpenMode::ReadExclusive);
        ReadDirectory(workspace.directory, archive, archive::ReadEntryCount(archive), failedEntry);
        workspace.directory.SetArchivePath(workspace.archivePath);
        return {};
    } catch (const std::exception& failure) {
        const bool inEntry = !failedEntry.empty();
        const std::string& subject = inEntry ? failedEntry : workspace.archivePath;
        return ShowAndStop(ui, {subject, "Error opening Azp file " + (inEntry ? ShownName(subject) : subject),
                                platform::TextWithReason(failure)});
    }
}

}  // namespace quelm::actions

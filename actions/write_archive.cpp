#include "actions/write_archive.h"

#include <span>
#include <stdexcept>
#include <vector>

#include "actions/failures.h"
#include "actions/file_questions.h"
#include "actions/made_texts.h"
#include "archive/archive_format.h"
#include "core/path_text.h"
#include "core/shown_name.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace quelm::actions {

namespace {

// An entry file whose size is not the one laid out would shift every later
// entry away from its directory entry: the archive would be damaged.
void ExpectLaidOutSize(const platform::File& entry, const DirectoryEntry& laidOut) {
    if (entry.Size() != laidOut.size)
        throw std::runtime_error(ShownName(laidOut.name) + " changed size after the layout: repack again");
}

// Exactly the laid-out bytes of the entry file, its size checked once they
// are copied: a file of another size before or during the copy has another
// size then too, so one cut short is never taken with zeros in its place.
// The buffer carries what the system does not copy itself.
void CopyEntryFile(const std::string& folder, const DirectoryEntry& laidOut, platform::File& archive,
                   std::span<unsigned char> buffer) {
    platform::File entry(EntryPath(folder, laidOut.name), platform::OpenMode::ReadExclusive);
    archive.CopyFrom(entry, laidOut.size, buffer);
    ExpectLaidOutSize(entry, laidOut);
}

// The entries in directory order: those that the spool holds from there, a
// run of neighbours there in one copy, the others from their entry files.
void WriteArchive(const Directory& directory, const std::string& folder, platform::File& archive,
                  EntrySpool* spool) {
    std::vector<unsigned char> buffer(platform::kPieceSize);
    archive::WriteDirectory(archive, directory.Entries(), buffer);
    std::optional<EntrySpool::Place> run;
    const auto copyRun = [&] {
        if (run) spool->CopyTo(archive, *run, buffer);
        run.reset();
    };
    const DirectoryEntries& entries = directory.Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::optional<EntrySpool::Place> place = spool ? spool->Find(i) : std::nullopt;
        if (!place || place->size != entries[i].size) {
            copyRun();
            CopyEntryFile(folder, entries[i], archive, buffer);
        } else if (run && run->at + run->size == place->at) {
            run->size += place->size;
        } else {
            copyRun();
            run = place;
        }
    }
    copyRun();
}

}  // namespace

Outcome WriteArchiveAs(Workspace& workspace, UserInterface& ui, const Layout& layout, const std::string& manifestPath,
                       EntrySpool* spool) {
    std::optional<std::string> chosen = AskToSave(workspace, ui, FileKind::Archive);
    if (!chosen) return Outcome::Cancelled();
    workspace.archivePath = *chosen;
    try {
        // The new archive is written beside the chosen path and replaces what
        // stood there only when it is whole; a link there keeps leading to it.
        platform::ReplacementFile archive(workspace.archivePath, platform::ReplacementFile::Durability::Synced,
                                          platform::ReplacementFile::FinalLink::WriteThrough);
        if (!layout.Complete()) throw std::runtime_error("The directory was not laid out for every entry");
        WriteArchive(workspace.directory, platform::FolderPart(manifestPath), archive.Stream(), spool);
        const std::int64_t size = archive.Stream().Size();
        archive.Commit();
        workspace.directory.SetArchivePath(workspace.archivePath);
        Outcome written;
        written.made = WroteArchiveText(workspace.archivePath, workspace.directory.Entries().size(), size);
        return written;
    } catch (const std::exception& failure) {
        return ShowAndStop(ui, {workspace.archivePath, "Error building Azp " + manifestPath,
                                platform::TextWithReason(failure)});
    }
}

}  // namespace quelm::actions

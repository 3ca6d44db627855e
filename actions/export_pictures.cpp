/*
 * Writes entries' pictures as PNG files, each through a ReplacementFile that is committed only
 * after the whole encoded PNG has been written. ExportPictures is the loop that the other entry
 * points reach: ExportNamedPictures first reads the archive's directory and picks entries by name,
 * and ExportChosenPictures asks the save dialog and keeps only the folder. ExportPicture writes a
 * single entry to a path chosen outright. Sprite entries add a note instead of a file. A failure
 * of one entry is shown and recorded, and the rest go on.
 */
#include "actions/export_pictures.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_set>

#include "actions/failures.h"
#include "actions/made_texts.h"
#include "archive/archive_format.h"
#include "core/path_text.h"
#include "core/shown_name.h"
#include "images/block_view.h"
#include "images/png_picture.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace quelm::actions {

namespace {

Failure ExportFailure(std::string_view name, const std::exception& failure) {
    return {std::string(name), "Cannot export " + ShownName(name), platform::TextWithReason(failure)};
}

std::string SpriteNote(std::string_view name) {
    return ShownName(name) + " is a sprite: it has no picture to export.";
}

std::string PngOf(const std::string& archivePath, const DirectoryEntry& entry) {
    return images::EncodePng(images::ReadEntryView(archivePath, entry.name, entry.offset, entry.size));
}

void WritePng(platform::ReplacementFile& file, const std::string& png) {
    file.Stream().Write(png.data(), png.size());
    file.Commit();
}

// The entries named, in the order named; a name that the archive lacks
// fails alone.
std::vector<DirectoryEntry> Named(UserInterface& ui, Outcome& outcome, const DirectoryEntries& entries,
                                  const std::vector<std::string>& names) {
    // No names means every entry, in directory order. A name given twice is looked up twice, and
    // only the first entry of that name in the directory is ever found.
    if (names.empty()) return {entries.begin(), entries.end()};
    std::vector<DirectoryEntry> named;
    for (const std::string& name : names) {
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [&](const DirectoryEntry& entry) { return entry.name == name; });
        if (found != entries.end())
            named.push_back(*found);
        else
            ShowAndRecord(ui, outcome, ExportFailure(name, std::runtime_error("The archive holds no entry named " +
                                                                                 ShownName(name))));
    }
    return named;
}

constexpr const char* kPngPattern = "*.png";

// The save question, NAME.png proposed; nothing when it was cancelled.
std::optional<std::string> AskPngFile(Workspace& workspace, UserInterface& ui, const EntryName& name) {
    // The proposed file is the entry's name with the PNG extension, and the filter offers only
    // that pattern.
    PrepareDialog(workspace.saveDialog, name + images::kPngExtension, kPngPattern,
                  std::string(kPngPattern) + "|" + kPngPattern);
    return ui.AskFileToSave(workspace.saveDialog);
}

}  // namespace

Outcome ExportPictures(UserInterface& ui, const std::string& archivePath, std::span<const DirectoryEntry> entries,
                       const std::string& folderPath) {
    Outcome outcome;
    std::optional<platform::Folder> folder;
    try {
        folder.emplace(folderPath);
    } catch (const std::exception& failure) {
        return ShowAndStop(ui, outcome, {folderPath, "Cannot export to " + folderPath, platform::TextWithReason(failure)});
    }
    std::unique_ptr<ProgressWindow> progress = ui.CreateProgress();
    progress->ShowProgress("Exporting Pictures");
    // The count is capped at the largest int that the progress window takes.
    progress->SetProgressMax(static_cast<int>(std::min<std::size_t>(entries.size(), std::numeric_limits<int>::max())));
    // Two entries of one name would write one file: the first one's stays.
    std::unordered_set<std::string_view> exported;
    for (const DirectoryEntry& entry : entries) {
        // The step comes before the cancel check, so a cancel stops the loop before the next entry
        // starts. Pictures written by then stay, and outcome.made keeps their count.
        progress->StepProgress();
        if (progress->Cancelled()) {
            outcome.ending = Ending::Cancelled;
            return outcome;
        }
        if (IsSpriteEntry(entry.name)) {
            outcome.notes.push_back(SpriteNote(entry.name));
            continue;
        }
        try {
            // The set holds views of the entries' own names, so it stays valid only while the
            // given entries do.
            if (exported.contains(entry.name))
                throw std::runtime_error("An earlier entry of the same name was exported to " +
                                         ShownName(entry.name) + images::kPngExtension);
            platform::ReplacementFile file(*folder, entry.name + images::kPngExtension,
                                           platform::ReplacementFile::Durability::Unsynced);
            WritePng(file, PngOf(archivePath, entry));
            // A name counts as exported only after its commit, so a failed write leaves it free
            // for a later entry of the same name. made is rewritten each time with the count of
            // files written so far.
            exported.insert(entry.name);
            outcome.made = ExportedPicturesText(exported.size(), folderPath);
        } catch (const std::exception& failure) {
            ShowAndRecord(ui, outcome, ExportFailure(entry.name, failure));
        }
    }
    return outcome;
}

Outcome ExportNamedPictures(UserInterface& ui, const std::string& archivePath, const std::vector<std::string>& names,
                            const std::string& folder) {
    Outcome outcome;
    DirectoryEntries entries;
    try {
        // The archive is open here only while its directory is read; each picture is read again
        // through archivePath later.
        platform::File archive(archivePath, platform::OpenMode::ReadExclusive);
        entries = archive::ReadDirectoryEntries(archive);
    } catch (const std::exception& failure) {
        return ShowAndStop(ui, outcome, {archivePath, "Error opening Azp file " + archivePath,
                                         platform::TextWithReason(failure)});
    }
    // Unknown names are shown and recorded in outcome here, before any picture is written.
    const std::vector<DirectoryEntry> chosen = Named(ui, outcome, entries, names);
    outcome.Continue(ExportPictures(ui, archivePath, chosen, folder));
    return outcome;
}

Outcome ExportChosenPictures(Workspace& workspace, UserInterface& ui, std::span<const DirectoryEntry> entries) {
    // With nothing selected no dialog is shown.
    if (entries.empty()) return Outcome::Cancelled();
    const std::optional<std::string> chosen = AskPngFile(workspace, ui, entries.front().name);
    if (!chosen) return Outcome::Cancelled();
    // Only the chosen file's folder is used; each picture there takes its own entry's name.
    return ExportPictures(ui, workspace.directory.ArchivePath(), entries, platform::FolderPart(*chosen));
}

Outcome ExportChosenPicture(Workspace& workspace, UserInterface& ui, const std::string& archivePath,
                            const DirectoryEntry& entry) {
    const std::optional<std::string> chosen = AskPngFile(workspace, ui, entry.name);
    if (!chosen) return Outcome::Cancelled();
    return ExportPicture(ui, archivePath, entry, *chosen);
}

Outcome ExportPicture(UserInterface& ui, const std::string& archivePath, const DirectoryEntry& entry,
                      const std::string& pngPath) {
    Outcome outcome;
    // A sprite writes no file and adds only a note.
    if (IsSpriteEntry(entry.name)) {
        outcome.notes.push_back(SpriteNote(entry.name));
        return outcome;
    }
    try {
        platform::ReplacementFile file(pngPath, platform::ReplacementFile::Durability::Unsynced);
        WritePng(file, PngOf(archivePath, entry));
        outcome.made = ExportedPicturesText(1, platform::FolderPart(pngPath));
        return outcome;
    } catch (const std::exception& failure) {
        // A failure in reading, encoding or writing the one picture stops this export.
        return ShowAndStop(ui, outcome, ExportFailure(entry.name, failure));
    }
}

}  // namespace quelm::actions

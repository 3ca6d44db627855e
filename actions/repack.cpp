#include "actions/repack.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "actions/entry_spool.h"
#include "actions/failures.h"
#include "actions/file_questions.h"
#include "actions/lay_out_directory.h"
#include "actions/made_texts.h"
#include "actions/write_archive.h"
#include "checks/manifest_check.h"
#include "core/shown_name.h"
#include "images/image_block.h"
#include "images/manifest.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace quelm::actions {

namespace {

// Handles one data line: rebuilds its entry file unless it is a sprite's or
// its switch keeps the file. Gives the line's entry to lay out, sized where it
// was rebuilt; adds the rebuilder's notes to notes.
DirectoryEntry RebuildLine(std::string_view text, const platform::Folder& folder, images::EntryRebuilder& rebuilder,
                           std::vector<std::string>& notes) {
    using Kind = images::DataLine::Kind;
    images::DataLine line = images::ReadDataLine(text);
    if (line.kind == Kind::NoFields) throw std::runtime_error("A data line holds no fields");
    if (line.kind == Kind::TooFewFields)
        throw std::runtime_error("The line of " + ShownName(line.name) + " has fewer than six fields");
    if (line.kind == Kind::NotUnpacked)
        throw std::runtime_error(ShownName(line.name) + " was not unpacked: unpack again");
    if (line.kind == Kind::KeepsEntryFile) return EntryToLayOut(line.name);
    images::RebuiltEntry rebuilt = rebuilder.Rebuild(folder, line.name, line.Anchors());
    notes.insert(notes.end(), std::make_move_iterator(rebuilt.notes.begin()),
                 std::make_move_iterator(rebuilt.notes.end()));
    return EntryToLayOut(line.name, rebuilt.size);
}

// A failure of one data line, named by its number (the header being line 1)
// and its entry, as the manifest check names lines.
std::runtime_error LineFailure(std::size_t number, std::string_view text, const std::exception& failure) {
    const std::string name = images::ReadDataLine(text).name;
    const std::string line = "line " + std::to_string(number) + (name.empty() ? "" : " (" + ShownName(name) + ")");
    return std::runtime_error(line + ": " + platform::TextWithReason(failure));
}

// Every line that would stop the repack, as the manifest check finds them;
// none when it cannot read the manifest.
std::vector<std::string> StoppingLines(const std::string& manifestPath) {
    std::vector<std::string> lines;
    try {
        checks::CheckManifest(manifestPath, [&lines](const Finding& finding) {
            if (!finding.note) lines.push_back(finding.subject + ": " + finding.text);
        });
    } catch (const std::exception&) {
        // The failure's own text stands alone.
    }
    return lines;
}

// The failure that stops the repack: what failed in the text itself and,
// where more lines would stop it, each of them behind it, one a line.
Failure RepackFailure(const std::string& manifestPath, const std::exception& failure) {
    const std::string reason = platform::TextWithReason(failure);
    const std::vector<std::string> stopping = StoppingLines(manifestPath);
    std::string cause = stopping.size() < 2 ? reason : stopping.front();
    for (std::size_t i = 1; i < stopping.size(); ++i) cause += "\n" + stopping[i];
    return {manifestPath, "Error Building Azp file. " + manifestPath + ": " + reason, cause};
}

// Everything up to the layout. Nothing when the manifest is too short to hold
// any image data, which has then been reported, or when the user stopped it.
std::optional<Layout> RebuildAndLayOut(Workspace& workspace, UserInterface& ui, const std::string& manifestPath,
                                       const platform::Folder& folder, std::optional<EntrySpool>& spool,
                                       Outcome& outcome) {
    std::optional<platform::File> manifest(std::in_place, manifestPath, platform::OpenMode::ReadShared);
    // Read in pieces, once to count the lines and once to handle them.
    images::ManifestLines lines(*manifest);
    const std::size_t lineCount = lines.Count();

    std::unique_ptr<ProgressWindow> progress = ui.CreateProgress();
    progress->ShowProgress("Repacking Images");
    progress->SetProgressMax(static_cast<int>(lineCount) + 2);
    if (manifest->Size() < static_cast<std::int64_t>(images::kSmallestManifestSize)) {
        ShowAndStop(ui, outcome, {manifestPath, images::kNoImageData, {}});
        return std::nullopt;
    }
    // The entries as the data lines name them, their sizes where rebuilt.
    DirectoryEntries entries;
    images::EntryRebuilder rebuilder;
    lines.Next();  // the header, whatever it holds
    const std::size_t dataLines = std::max<std::size_t>(lineCount, 1) - 1;
    entries.reserve(dataLines);
    spool.emplace(folder.Path(), dataLines);
    while (std::optional<std::string_view> line = lines.Next()) {
        progress->StepProgress();
        try {
            DirectoryEntry entry = RebuildLine(*line, folder, rebuilder, outcome.notes);
            const auto entryBytes = entry.size != kSizeOfEntryFile ? rebuilder.LastEntryBytes() : std::nullopt;
            if (entryBytes) spool->Keep(entries.size(), *entryBytes);
            entries.push_back(std::move(entry));
        } catch (const std::exception& failure) {
            throw LineFailure(entries.size() + 2, *line, failure);
        }
        // Stopped by the user: the entry files rebuilt so far stay, nothing
        // is laid out or written.
        if (progress->Cancelled()) {
            outcome.ending = Ending::Stopped;
            outcome.made = StoppedRepackText(entries.size(), dataLines);
            return std::nullopt;
        }
    }
    if (entries.empty()) throw std::runtime_error(images::NoDataLinesText(images::ManifestLines(*manifest)));
    manifest.reset();
    spool->EndKeeping(entries);
    progress->StepProgress();
    const Layout layout = LayOutDirectory(workspace.directory, ui, std::move(entries), manifestPath);
    progress->StepProgress();
    return layout;
}

}  // namespace

Outcome RepackFromManifest(Workspace& workspace, UserInterface& ui) {
    std::optional<std::string> chosen = AskToOpen(workspace, ui, FileKind::Manifest);
    if (!chosen) return Outcome::Cancelled();
    const std::string manifestPath = *chosen;
    Outcome outcome;
    std::optional<Layout> layout;
    // No unpack may write the folder from the first entry file read to the
    // last one copied into the archive.
    std::optional<platform::FolderLock> lock;
    // The rebuilt entries' bytes, from which the archive is written.
    std::optional<EntrySpool> spool;
    try {
        const platform::Folder folder(platform::FolderPart(manifestPath));
        lock.emplace(folder, platform::FolderLock::Use::Reading);
        layout = RebuildAndLayOut(workspace, ui, manifestPath, folder, spool, outcome);
    } catch (const platform::FolderLock::InUse& busy) {
        return ShowAndStop(ui, outcome, {manifestPath, busy.what(), {}});
    } catch (const std::exception& failure) {
        return ShowAndStop(ui, outcome, RepackFailure(manifestPath, failure));
    }
    if (!layout) return outcome;
    // A layout that stopped has been shown; the writing then asks where to
    // write and stops too, which it reports in its own words.
    if (layout->failure) outcome.failures.push_back(*layout->failure);
    outcome.Continue(WriteArchiveAs(workspace, ui, *layout, manifestPath, spool ? &*spool : nullptr));
    return outcome;
}

}  // namespace quelm::actions

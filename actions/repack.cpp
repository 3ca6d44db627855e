#include "actions/repack.h"

#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "actions/failures.h"
#include "actions/file_questions.h"
#include "actions/lay_out_directory.h"
#include "actions/write_archive.h"
#include "core/shown_name.h"
#include "images/image_block.h"
#include "images/manifest.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace quelm::actions {

namespace {

// Handles one data line: rebuilds its entry file unless it is a sprite's or
// its switch keeps the file. Gives the line's entry name, and the size of its
// entry file where it was rebuilt; adds the rebuilder's notes to notes.
std::pair<std::string, std::optional<std::int64_t>> RebuildLine(std::string_view text, const std::string& folder,
                                                                images::EntryRebuilder& rebuilder,
                                                                std::vector<std::string>& notes) {
    using Kind = images::DataLine::Kind;
    images::DataLine line = images::ReadDataLine(text);
    if (line.kind == Kind::NoFields) throw std::runtime_error("A data line holds no fields");
    if (line.kind == Kind::TooFewFields)
        throw std::runtime_error("The line of " + ShownName(line.name) + " has fewer than six fields");
    if (line.kind == Kind::KeepsEntryFile) return {std::move(line.name), std::nullopt};
    images::RebuiltEntry rebuilt = rebuilder.Rebuild(folder, line.name, line.Anchors());
    notes.insert(notes.end(), std::make_move_iterator(rebuilt.notes.begin()),
                 std::make_move_iterator(rebuilt.notes.end()));
    return {std::move(line.name), rebuilt.size};
}

// Everything up to the layout. Nothing when the manifest is too short to hold
// any image data, which has then been reported.
std::optional<Layout> RebuildAndLayOut(Workspace& workspace, UserInterface& ui, const std::string& manifestPath,
                                       Outcome& outcome) {
    const std::string folder = platform::FolderPart(manifestPath);
    std::optional<platform::File> manifest(std::in_place, manifestPath, platform::OpenMode::ReadShared);
    const std::string bytes = platform::ReadWhole(*manifest);
    images::ManifestLines lines(bytes);

    std::unique_ptr<ProgressWindow> progress = ui.CreateProgress();
    progress->ShowProgress("Repacking Images");
    progress->SetProgressMax(static_cast<int>(lines.Count()) + 2);
    if (bytes.size() < images::kSmallestManifestSize) {
        ShowAndStop(ui, outcome, {manifestPath, images::kNoImageData, {}});
        return std::nullopt;
    }
    std::vector<std::string> names;
    KnownSizes rebuiltSizes;
    images::EntryRebuilder rebuilder;
    lines.Next();  // the header, whatever it holds
    while (std::optional<std::string_view> line = lines.Next()) {
        progress->StepProgress();
        auto [name, size] = RebuildLine(*line, folder, rebuilder, outcome.notes);
        names.push_back(std::move(name));
        rebuiltSizes.push_back(size);
    }
    manifest.reset();
    progress->StepProgress();
    const Layout layout = LayOutDirectory(workspace.directory, ui, names, manifestPath, rebuiltSizes);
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
    try {
        layout = RebuildAndLayOut(workspace, ui, manifestPath, outcome);
    } catch (const std::exception& failure) {
        return ShowAndStop(ui, outcome,
                           {manifestPath, "Error Building Azp file. " + manifestPath,
                            platform::TextWithReason(failure)});
    }
    if (!layout) return outcome;
    // A layout that stopped has been shown; the writing then asks where to
    // write and stops too, which it reports in its own words.
    if (layout->failure) outcome.failures.push_back(*layout->failure);
    outcome.Continue(WriteArchiveAs(workspace, ui, *layout, manifestPath));
    return outcome;
}

}  // namespace quelm::actions

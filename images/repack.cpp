#include "images/repack.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "archive/layout.h"
#include "archive/writing.h"
#include "core/cell_numbers.h"
#include "core/path_text.h"
#include "images/image_block.h"
#include "images/manifest.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace quelm::images {

namespace {

constexpr std::int64_t kSmallestManifest = 128;

std::string ReadWhole(platform::File& file) {
    std::string bytes(static_cast<std::size_t>(file.Size()), '\0');
    bytes.resize(file.Read(bytes.data(), bytes.size()));
    return bytes;
}

std::int32_t AnchorField(const std::vector<std::string>& fields, std::size_t index) {
    std::optional<std::int32_t> value = ParseNumber(fields[index]);
    if (!value) throw InvalidIntegerValue(fields[index]);
    return *value;
}

// Handles one data line: rebuilds its entry file unless it is a sprite's or
// its switch keeps the file. Gives the line's entry name.
std::string RebuildLine(std::string_view line, const std::string& folder) {
    std::vector<std::string> fields = SplitFields(line);
    if (fields.empty()) throw std::runtime_error("A data line holds no fields");
    const std::string& name = fields[0];
    if (IsSpriteEntry(name)) return name;
    if (fields.size() < 6) throw std::runtime_error("The line of " + name + " has fewer than six fields");
    if (KeepsEntryFile(fields[5])) return name;
    AnchorRecord anchors{AnchorField(fields, 1), AnchorField(fields, 2), AnchorField(fields, 3),
                         AnchorField(fields, 4)};
    ImportImage(folder, name, anchors);
    return name;
}

// Everything up to the layout. False when the manifest is too short to hold
// any image data, which has then been reported.
bool RebuildAndLayOut(MainState& state, UserInterface& ui, const std::string& manifestPath) {
    const std::string folder = platform::FolderPart(manifestPath);
    std::optional<platform::File> manifest(std::in_place, manifestPath, platform::OpenMode::ReadShared);
    const std::string bytes = ReadWhole(*manifest);
    const std::vector<std::string_view> lines = SplitLines(ManifestText(bytes));

    std::unique_ptr<ProgressWindow> progress = ui.CreateProgress();
    progress->ShowProgress("Repacking Images");
    progress->SetProgressMax(static_cast<int>(lines.size()) + 2);
    if (static_cast<std::int64_t>(bytes.size()) < kSmallestManifest) {  // the file's length, whatever it holds
        ui.ShowMessage("No image data found in text file.");
        return false;
    }
    platform::SetCurrentFolder(folder);
    std::vector<std::string> names;
    for (std::size_t i = 1; i < lines.size(); ++i) {  // the first line is the header, whatever it holds
        progress->StepProgress();
        names.push_back(RebuildLine(lines[i], folder));
    }
    manifest.reset();
    progress->StepProgress();
    state.listedArchivePath.clear();  // the table is to hold an archive not yet written
    archive::BuildNNt(state.table, ui, names, manifestPath);
    progress->StepProgress();
    return true;
}

}  // namespace

void ToolButton8Click(MainState& state, UserInterface& ui) {
    PrepareDialog(state.Open, "", kManifestExtension, kManifestFilter);
    std::optional<std::string> chosen = ui.AskFileToOpen(state.Open);
    if (!chosen) return;
    const std::string manifestPath = *chosen;
    try {
        if (!RebuildAndLayOut(state, ui, manifestPath)) return;
    } catch (const std::exception& failure) {
        ui.ShowFailure("Error Building Azp file." + manifestPath, failure.what());
        return;
    }
    archive::BuildAzp(state, ui, manifestPath);
}

}  // namespace quelm::images

// Feeds any bytes to the repack as a manifest and the files beside it: the
// input's parts, cut at kFileSeparator, are the manifest, then the files of
// kFileNames in order. No crash, no hang, no leak on any manifest, picture
// or entry file, and an archive that the repack writes lists again.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "actions/failures.h"
#include "actions/list_archive.h"
#include "actions/repack.h"
#include "actions/workspace.h"
#include "fuzz/harness.h"
#include "support/scripted_ui.h"

namespace {

constexpr std::string_view kFileSeparator = "\n-- next file --\n";
// What the parts after the manifest become: the pictures and entry files of
// the lines of the seeds' manifests, which the mutations then rename.
constexpr std::array<std::string_view, 5> kFileNames = {"hull.tga", "hull", "turret.tga", "turret", "track_spr"};

// Writes the manifest and the files, and gives the manifest's path.
std::string WriteParts(const quelm::fuzzing::ScratchRun& run, std::string_view input) {
    std::string manifest;
    for (std::size_t part = 0;; ++part) {
        const std::size_t end = input.find(kFileSeparator);
        const std::string_view bytes = input.substr(0, end);
        if (part == 0) manifest = run.Write("Tanks.txt", bytes);
        else run.Write(kFileNames[part - 1], bytes);
        if (end == std::string_view::npos || part == kFileNames.size()) return manifest;
        input.remove_prefix(end + kFileSeparator.size());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quelm;
    const fuzzing::ScratchRun run;
    const std::string archive = run / "New.azp";
    Workspace state;
    testing::ScriptedUi ui;
    ui.openAnswers = {WriteParts(run, fuzzing::AsText(data, size))};
    ui.saveAnswers = {archive};
    RunHandler(ui, [&] { actions::RepackFromManifest(state, ui); });
    if (!std::filesystem::exists(archive)) return 0;

    testing::ScriptedUi listing;
    listing.openAnswers = {archive};
    fuzzing::Expect(actions::ListChosenArchive(state, listing).Succeeded(),
                    "the archive that the repack wrote lists");
    return 0;
}

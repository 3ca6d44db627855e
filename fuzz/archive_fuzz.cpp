// Feeds any bytes to the listing, the check and the unpack as an archive file,
// then checks and repacks what was unpacked: no crash, no hang, no leak on any
// archive.
#include <cstddef>
#include <cstdint>

#include "actions/failures.h"
#include "actions/list_archive.h"
#include "actions/repack.h"
#include "actions/unpack.h"
#include "actions/workspace.h"
#include "checks/archive_check.h"
#include "checks/manifest_check.h"
#include "fuzz/harness.h"
#include "platform/file.h"
#include "support/scripted_ui.h"

namespace {

std::uint32_t Uint16At(const std::uint8_t* data, std::size_t size, std::size_t at) {
    return at + 2 <= size ? std::uint32_t{data[at]} | std::uint32_t{data[at + 1]} << 8 : 0;
}

// The format asks for every entry and picture whole, however large its
// declared size: a damaged size means a file of that many zeros. Inputs that
// declare more than 1 MiB are skipped to keep the runs quick and small.
bool DeclaresLargeFiles(const std::uint8_t* data, std::size_t size) {
    constexpr std::int64_t kLargest = 1 << 20;
    if (size < 4) return false;
    const auto count = static_cast<std::int32_t>(Uint16At(data, size, 0) | Uint16At(data, size, 2) << 16);
    for (std::int64_t i = 0; i < count && 4 + 264 * (i + 1) <= static_cast<std::int64_t>(size); ++i) {
        const auto at = static_cast<std::size_t>(4 + 264 * i + 256);
        const auto offset = static_cast<std::int32_t>(Uint16At(data, size, at) | Uint16At(data, size, at + 2) << 16);
        const auto length = static_cast<std::int32_t>(Uint16At(data, size, at + 4) | Uint16At(data, size, at + 6) << 16);
        if (length > kLargest) return true;
        if (offset < 0) continue;
        const auto block = static_cast<std::size_t>(offset);
        const std::int64_t pixels = 2LL * Uint16At(data, size, block + 280) * Uint16At(data, size, block + 284);
        if (pixels > kLargest) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quelm;
    if (DeclaresLargeFiles(data, size)) return 0;
    const fuzzing::ScratchRun run;
    const std::string archive = run.Write("Tanks.azp", fuzzing::AsText(data, size));
    const std::string manifest = run / "Tanks.txt";  // the unpack's folder is the archive's

    checks::CheckArchive(archive, [](const Finding&) {});
    Workspace state;
    testing::ScriptedUi unpackUi;
    unpackUi.openAnswers = {archive};
    unpackUi.saveAnswers = {manifest};
    RunHandler(unpackUi, [&] {
        actions::ListChosenArchive(state, unpackUi);
        actions::UnpackListedArchive(state, unpackUi, "Tanks");
    });
    try {
        checks::CheckManifest(manifest, [](const Finding&) {});
    } catch (const platform::FileError&) {  // no manifest: the unpack stopped before it
    }
    testing::ScriptedUi repackUi;
    repackUi.openAnswers = {manifest};
    repackUi.saveAnswers = {run / "New.azp"};
    RunHandler(repackUi, [&] { actions::RepackFromManifest(state, repackUi); });
    return 0;
}

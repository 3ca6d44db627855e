// Feeds any bytes to the archive check, the listing and the unpack as an
// archive file, then checks and repacks what was unpacked: no crash, no hang,
// no leak on any archive.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "actions/list_archive.h"
#include "actions/failures.h"
#include "actions/workspace.h"
#include "actions/repack.h"
#include "actions/unpack.h"
#include "archive/archive_check.h"
#include "images/manifest_check.h"
#include "platform/file.h"

namespace {

namespace fs = std::filesystem;

class QuietProgress : public quelm::ProgressWindow {
public:
    void ShowProgress(const std::string&) override {}
    void SetProgressMax(int) override {}
    void StepProgress() override {}
    bool Cancelled() const override { return false; }
};

// Answers every open question with one path and every save question with another.
class FixedAnswers : public quelm::UserInterface {
public:
    FixedAnswers(std::string open, std::string save) : open_(std::move(open)), save_(std::move(save)) {}
    std::optional<std::string> AskFileToOpen(quelm::DialogSettings&) override { return open_; }
    std::optional<std::string> AskFileToSave(quelm::DialogSettings&) override { return save_; }
    void ShowMessage(const std::string&) override {}
    void ShowErrorReport(const std::string&) override {}
    std::unique_ptr<quelm::ProgressWindow> CreateProgress() override { return std::make_unique<QuietProgress>(); }

private:
    std::string open_;
    std::string save_;
};

const fs::path& WorkFolder() {
    static const fs::path folder = fs::temp_directory_path() / ("quelm-fuzz-" + std::to_string(::getpid()));
    return folder;
}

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
    if (DeclaresLargeFiles(data, size)) return 0;
    const fs::path work = WorkFolder();
    fs::remove_all(work);
    fs::create_directories(work / "out");
    const std::string archive = (work / "Tanks.azp").string();
    std::ofstream(archive, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    (void)quelm::archive::CheckArchive(archive);
    quelm::Workspace state;
    FixedAnswers unpackAnswers(archive, (work / "out" / "Tanks.txt").string());
    quelm::RunHandler(unpackAnswers, [&] {
        quelm::actions::ListChosenArchive(state, unpackAnswers);
        quelm::actions::UnpackListedArchive(state, unpackAnswers, "Tanks", {.anyEntryCount = true});
    });
    try {
        (void)quelm::images::CheckManifest((work / "out" / "Tanks.txt").string());
    } catch (const quelm::platform::FileError&) {  // no manifest: the unpack stopped before it
    }
    FixedAnswers repackAnswers((work / "out" / "Tanks.txt").string(), (work / "New.azp").string());
    quelm::RunHandler(repackAnswers, [&] { quelm::actions::RepackFromManifest(state, repackAnswers); });
    fs::current_path(fs::temp_directory_path());
    return 0;
}

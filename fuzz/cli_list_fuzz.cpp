// Feeds any bytes to quelm-cli's streaming list as an archive file, with its
// output and messages in memory: no crash, no leak, and the same outcome and
// the same lines as the listing into the directory.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "actions/list_archive.h"
#include "actions/workspace.h"
#include "archive/archive_format.h"
#include "cli/commands.h"
#include "core/little_endian.h"
#include "core/shown_name.h"
#include "fuzz/harness.h"
#include "support/archive_fixtures.h"
#include "support/scripted_ui.h"

namespace {

using quelm::archive::kCountSize;
using quelm::archive::kDirectoryEntrySize;

// The listing streams the directory in blocks of hundreds of entries, more
// than a short input holds. An input whose count announces more entries
// than it holds, but no more than this, has its directory completed with
// copies of the entries it does hold, so that the blocks and the output's
// flushes are reached too.
constexpr std::int32_t kLargestCompletedCount = 4096;

std::string WithDirectoryCompleted(std::string_view input) {
    const std::size_t held = input.size() < kCountSize ? 0 : (input.size() - kCountSize) / kDirectoryEntrySize;
    if (held == 0) return std::string(input);
    const std::int32_t count = quelm::GetInt32(reinterpret_cast<const unsigned char*>(input.data()));
    if (count <= static_cast<std::int64_t>(held) || count > kLargestCompletedCount) return std::string(input);
    const std::string_view directory = input.substr(kCountSize, held * kDirectoryEntrySize);
    const std::string_view data = input.substr(kCountSize + directory.size());
    std::string archive;
    archive.reserve(kCountSize + static_cast<std::size_t>(count) * kDirectoryEntrySize + data.size());
    archive += input.substr(0, kCountSize);
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i)
        archive += directory.substr(i % held * kDirectoryEntrySize, kDirectoryEntrySize);
    archive += data;
    return archive;
}

// A stream whose bytes stay in memory.
class MemoryStream {
public:
    MemoryStream() : stream_(open_memstream(&bytes_, &size_)) {
        if (!stream_) std::abort();
    }
    ~MemoryStream() {
        std::fclose(stream_);
        std::free(bytes_);
    }
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    std::FILE* Stream() const { return stream_; }
    std::string Text() {
        std::fflush(stream_);
        return {bytes_, size_};
    }

private:
    char* bytes_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* stream_;
};

// The lines that the listing prints for the directory's entries, each name
// escaped by the rule itself rather than the listing's quick path.
std::string ListingOf(const quelm::Directory& directory) {
    std::string lines;
    for (const quelm::testing::Row& row : quelm::testing::Rows(directory))
        lines += quelm::ShownName(row[0]) + '\t' + row[1] + '\t' + row[2] + '\n';
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quelm;
    const fuzzing::ScratchRun run;
    const std::string archive = run.Write("Tanks.azp", WithDirectoryCompleted(fuzzing::AsText(data, size)));
    MemoryStream output;
    MemoryStream messages;
    const int status =
        cli::List(archive, {.showProgress = false, .output = output.Stream(), .messages = messages.Stream()});

    Workspace state;
    testing::ScriptedUi ui;
    ui.openAnswers = {archive};
    const bool listed = actions::ListChosenArchive(state, ui).Succeeded();
    fuzzing::Expect(listed == (status == 0), "the streaming list fails where the listing into the directory fails");
    if (listed) fuzzing::Expect(output.Text() == ListingOf(state.directory), "the streaming list prints the entries");
    return 0;
}

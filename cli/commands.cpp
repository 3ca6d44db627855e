#include "cli/commands.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "archive/archive_format.h"
#include "archive/listing.h"
#include "cli/terminal_ui.h"
#include "core/errors.h"
#include "core/main_state.h"
#include "core/path_text.h"
#include "images/repack.h"
#include "images/unpack.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace quelm::cli {

namespace {

constexpr std::size_t kOutputChunk = 1 << 20;
// The listing streams the directory in blocks of whole entries (about 1 MiB):
// one read of a large directory into fresh memory costs more in page faults
// than the whole listing does this way, and the memory stays small.
constexpr std::size_t kEntriesPerBlock = kOutputChunk / archive::kDirectoryEntrySize;

// The actions make their target folder the current one, so every path they
// are given must stand on its own.
std::string Absolute(const std::string& path) { return std::filesystem::absolute(path).string(); }

// NAME TAB OFFSET TAB SIZE LF for every entry of the block.
void PrintEntries(const archive::Directory& block, std::string& out) {
    char number[16];
    for (std::size_t i = 0; i < block.Count(); ++i) {
        out.append(block.Name(i));
        out += '\t';
        out.append(number, std::to_chars(number, number + sizeof number, block.Offset(i)).ptr);
        out += '\t';
        out.append(number, std::to_chars(number, number + sizeof number, block.Size(i)).ptr);
        out += '\n';
    }
}

}  // namespace

int List(const std::string& archivePath) {
    std::string out;
    out.reserve(kOutputChunk + kEntriesPerBlock * 32);
    try {
        platform::File archive(archivePath, platform::OpenMode::ReadExclusive);
        archive::Directory block;
        for (std::size_t left = archive::ReadEntryCount(archive); left > 0; left -= block.Count()) {
            block.Read(archive, std::min(left, kEntriesPerBlock));
            PrintEntries(block, out);
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    } catch (const std::exception& failure) {
        TerminalUi ui({}, {}, false);
        ui.ShowFailure("Error opening Azp file " + archivePath, failure.what());
        return 1;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int Unpack(const std::string& archivePath, const std::string& folder, bool showProgress) {
    MainState state;
    std::string target = Absolute(folder);
    if (!target.empty() && !platform::IsPathSeparator(target.back())) target += platform::kPathSeparator;
    TerminalUi ui(archivePath, target + BaseName(archivePath) + ".txt", showProgress);
    try {
        platform::CreateFolders(target);
    } catch (const std::exception& failure) {
        ui.ShowErrorReport(ErrorReportText(failure.what()));
        return 1;
    }
    archive::ListArchive(state, ui);
    if (ui.Failed()) return 1;
    RunHandler(ui, [&] { images::MakeNNT(state, ui, BaseName(state.CurrentArchivePath), {.anyEntryCount = true}); });
    return ui.Failed() ? 1 : 0;
}

int Repack(const std::string& manifestPath, const std::string& archivePath, bool showProgress) {
    MainState state;
    TerminalUi ui(Absolute(manifestPath), Absolute(archivePath), showProgress);
    RunHandler(ui, [&] { images::ToolButton8Click(state, ui); });
    return ui.Failed() ? 1 : 0;
}

}  // namespace quelm::cli

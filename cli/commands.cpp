#include "cli/commands.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "archive/archive_format.h"
#include "actions/list_archive.h"
#include "cli/terminal_ui.h"
#include "actions/failures.h"
#include "actions/workspace.h"
#include "core/path_text.h"
#include "actions/repack.h"
#include "actions/unpack.h"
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
std::string Absolute(const std::string& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}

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

int List(const std::string& archivePath, TerminalUi::Options options) {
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
        TerminalUi ui({}, {}, options);
        ui.ShowFailure("Error opening Azp file " + archivePath, failure.what());
        return 1;
    }
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    std::fputs("quelm-cli: cannot write the listing to standard output\n", stderr);
    return 1;
}

int Unpack(const std::string& archivePath, const std::string& folder, TerminalUi::Options options) {
    Workspace state;
    const std::string target = Absolute(folder);
    // The save question's answer: only its folder part counts.
    const bool separated = !target.empty() && platform::IsPathSeparator(target.back());
    TerminalUi ui(archivePath, separated ? target : target + platform::kPathSeparator, options);
    actions::ListChosenArchive(state, ui);
    if (ui.Failed()) return 1;
    RunHandler(ui, [&] {
        platform::CreateFolders(target);
        actions::UnpackListedArchive(state, ui, BaseName(state.archivePath), {.anyEntryCount = true});
    });
    return ui.Failed() ? 1 : 0;
}

int Repack(const std::string& manifestPath, const std::string& archivePath, TerminalUi::Options options) {
    Workspace state;
    TerminalUi ui(Absolute(manifestPath), Absolute(archivePath), options);
    RunHandler(ui, [&] { actions::RepackFromManifest(state, ui); });
    return ui.Failed() ? 1 : 0;
}

}  // namespace quelm::cli

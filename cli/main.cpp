// quelm-cli: lists, unpacks, repacks and checks archives without a window.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "quelm_version.h"
#include "cli/check_command.h"
#include "cli/commands.h"
#include "platform/console.h"
#include "platform/process.h"

namespace {

constexpr int kUsageError = 2;

constexpr const char* kUsage =
    "Usage: quelm-cli [-q] [-v] COMMAND ARGUMENTS\n"
    "\n"
    "  list ARCHIVE              print NAME<TAB>OFFSET<TAB>SIZE for every entry\n"
    "  unpack ARCHIVE FOLDER     write the entry files, the TGA pictures and the\n"
    "                            manifest BASENAME.txt into FOLDER (created if missing)\n"
    "  repack MANIFEST ARCHIVE   rebuild the marked entries from their pictures and\n"
    "                            write ARCHIVE from the manifest's entries\n"
    "  check FILE                print what is wrong with an archive, or with a\n"
    "                            manifest (FILE ending in .txt) and the files it\n"
    "                            names, one finding a line; reads only\n"
    "\n"
    "  -q             no progress bar\n"
    "  -v, --verbose  accepted for older scripts: causes are always shown\n"
    "  -h, --help     this text\n"
    "  --version      the program's version\n"
    "  --             the words after it are no options\n"
    "\n"
    "Exit status: 0 when everything succeeded, 1 when anything failed (for check:\n"
    "when anything is wrong), 2 for usage errors.\n";

int Usage(std::FILE* stream, int code) {
    std::fputs(kUsage, stream);
    return code;
}

int UsageError(const char* problem, const char* word) {
    std::fprintf(stderr, "quelm-cli: %s%s\n", problem, word);
    return Usage(stderr, kUsageError);
}

}  // namespace

int main(int argc, char** argv) {
    quelm::platform::IgnoreFileSizeSignal();
    quelm::platform::WriteStandardStreamsAsBytes();
    std::vector<std::string> words;
    quelm::cli::TerminalUi::Options options;
    bool quiet = false;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (optionsEnded || word.size() < 2 || word.front() != '-') {
            if (word.empty()) return UsageError("an argument is empty", "");
            words.emplace_back(word);
        } else if (word == "--") {
            optionsEnded = true;
        } else if (word == "-h" || word == "--help") {
            return Usage(stdout, 0);
        } else if (word == "--version") {
            std::printf("quelm-cli %s\n", QUELM_VERSION);
            return 0;
        } else if (word == "-q") {
            quiet = true;
        } else if (word == "-v" || word == "--verbose") {
            // Causes are always shown; kept so that older scripts still run.
        } else {
            return UsageError("unknown option ", argv[i]);
        }
    }
    options.showProgress = !quiet && quelm::platform::StandardErrorIsTerminal();
    if (words.size() == 2 && words[0] == "list") return quelm::cli::List(words[1], options);
    if (words.size() == 3 && words[0] == "unpack") return quelm::cli::Unpack(words[1], words[2], options);
    if (words.size() == 3 && words[0] == "repack") return quelm::cli::Repack(words[1], words[2], options);
    if (words.size() == 2 && words[0] == "check") return quelm::cli::Check(words[1]);
    return Usage(stderr, kUsageError);
}

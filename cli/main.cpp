// quelm-cli: lists, unpacks and repacks archives without a window.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "platform/console.h"

namespace {

constexpr int kUsageError = 2;

constexpr const char* kUsage =
    "Usage: quelm-cli [-q] COMMAND ARGUMENTS\n"
    "\n"
    "  list ARCHIVE              print NAME<TAB>OFFSET<TAB>SIZE for every entry\n"
    "  unpack ARCHIVE FOLDER     write the entry files, the TGA pictures and the\n"
    "                            manifest BASENAME.txt into FOLDER (created if missing)\n"
    "  repack MANIFEST ARCHIVE   rebuild the marked entries from their pictures and\n"
    "                            write ARCHIVE from the manifest's entries\n"
    "\n"
    "  -q          no progress bar\n"
    "  -h, --help  this text\n"
    "  --version   the program's version\n"
    "\n"
    "Exit status: 0 when everything succeeded, 1 when anything failed, 2 for usage errors.\n";

int Usage(std::FILE* stream, int code) {
    std::fputs(kUsage, stream);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> words;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view word = argv[i];
        if (word == "-h" || word == "--help") return Usage(stdout, 0);
        if (word == "--version") {
            std::printf("quelm-cli %s\n", QUELM_VERSION);
            return 0;
        }
        if (word == "-q") {
            quiet = true;
        } else if (word.size() > 1 && word.front() == '-' && words.empty()) {
            std::fprintf(stderr, "quelm-cli: unknown option %s\n", argv[i]);
            return Usage(stderr, kUsageError);
        } else {
            words.emplace_back(word);
        }
    }
    const bool progress = !quiet && quelm::platform::StandardErrorIsTerminal();
    if (words.size() == 2 && words[0] == "list") return quelm::cli::List(words[1]);
    if (words.size() == 3 && words[0] == "unpack") return quelm::cli::Unpack(words[1], words[2], progress);
    if (words.size() == 3 && words[0] == "repack") return quelm::cli::Repack(words[1], words[2], progress);
    return Usage(stderr, kUsageError);
}

// quelm-cli: lists, unpacks, repacks and checks archives without a window.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "quelm_version.h"
#include "cli/check_command.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "platform/console.h"
#include "platform/process.h"

namespace {

// Kept apart from 1, which the commands return for failures, so scripts can tell misuse from a
// failed run.
constexpr int kUsageError = 2;

constexpr const char* kUsage =
    "Usage: quelm-cli [-q] [-n] [-v] COMMAND ARGUMENTS\n"
    "\n"
    "  list ARCHIVE              print NAME<TAB>OFFSET<TAB>SIZE for every entry\n"
    "  unpack ARCHIVE FOLDER     write the entry files, the TGA pictures and the\n"
    "                            manifest BASENAME.txt into FOLDER (created if missing);\n"
    "                            files there that differ are replaced, with a note\n"
    "  repack MANIFEST ARCHIVE   rebuild the marked entries from their pictures and\n"
    "                            write ARCHIVE from the manifest's entries\n"
    "  check FILE                print what is wrong with an archive, or with a\n"
    "                            manifest (FILE ending in .txt) and the files it\n"
    "                            names, one finding a line; reads only\n"
    "\n"
    "  -q                no progress bar\n"
    "  -n, --no-clobber  unpack: keep the files there that differ, and their\n"
    "                    manifest lines\n"
    "  -v, --verbose     accepted for older scripts: causes are always shown\n"
    "  -h, --help        this text\n"
    "  --version         the program's version\n"
    "  --                the words after it are no options\n"
    "\n"
    "Exit status: 0 when everything succeeded, 1 when anything failed (for check:\n"
    "when anything is wrong), 2 for usage errors.\n";

// Returns the code it is given, so each caller can print and return in one statement.
int Usage(std::FILE* stream, int code) {
    std::fputs(kUsage, stream);
    return code;
}

int UsageError(const std::string& problem) {
    // When the words just name no command, only the usage text is printed.
    if (!problem.empty()) std::fprintf(stderr, "quelm-cli: %s\n", problem.c_str());
    return Usage(stderr, kUsageError);
}

}  // namespace

int main(int argc, char** argv) {
    using Request = quelm::cli::CommandLine::Request;
    quelm::platform::IgnoreFileSizeSignal();
    quelm::platform::WriteStandardStreamsAsBytes();
    // argv[0] is skipped; the views point into argv, which lives for the whole run.
    const std::vector<std::string_view> words(argv + 1, argv + argc);
    const quelm::cli::CommandLine line = quelm::cli::ReadCommandLine(words);
    const std::vector<std::string>& operands = line.operands;
    quelm::cli::TerminalUi::Options options;
    // With -q, or when standard error is not a terminal, no carriage-return bar is drawn into the
    // messages.
    options.showProgress = !line.quiet && quelm::platform::StandardErrorIsTerminal();
    options.keepDiffering = line.noClobber;
    switch (line.request) {
        case Request::List:
            // ReadCommandLine leaves exactly the operand count its command was matched on, so
            // these indexes stay in range.
            return quelm::cli::List(operands[0], options);
        case Request::Unpack:
            return quelm::cli::Unpack(operands[0], operands[1], options);
        case Request::Repack:
            return quelm::cli::Repack(operands[0], operands[1], options);
        case Request::Check:
            // Check takes no options, so -q and -n do not change it.
            return quelm::cli::Check(operands[0]);
        case Request::Help:
            // Asked-for help goes to standard output with status 0, while a usage error sends the
            // same text to standard error with status 2.
            return Usage(stdout, 0);
        case Request::Version:
            std::printf("quelm-cli %s\n", QUELM_VERSION);
            return 0;
        case Request::UsageError:
            break;
    }
    // Reached only for UsageError, since every other case returns.
    return UsageError(line.problem);
}

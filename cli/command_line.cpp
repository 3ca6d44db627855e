/*
 * Turns the words after the program's name into a CommandLine in one pass. Options may come
 * before, between or after the operands. The command is chosen only once every word has been read,
 * so an option given after the operands still applies.
 */
#include "cli/command_line.h"

#include <utility>

namespace quelm::cli {

namespace {

CommandLine Decided(CommandLine::Request request, std::string problem = {}) {
    CommandLine line;
    line.request = request;
    line.problem = std::move(problem);
    return line;
}

// The command that the operand words name, if they name one.
CommandLine::Request NamedCommand(const std::vector<std::string>& words) {
    // Counts include the command's name: list and check take one operand, unpack and repack two,
    // so {"unpack", "a", "out"} gives Unpack and {"unpack", "a"} a usage error.
    if (words.size() == 2 && words[0] == "list") return CommandLine::Request::List;
    if (words.size() == 3 && words[0] == "unpack") return CommandLine::Request::Unpack;
    if (words.size() == 3 && words[0] == "repack") return CommandLine::Request::Repack;
    if (words.size() == 2 && words[0] == "check") return CommandLine::Request::Check;
    return CommandLine::Request::UsageError;
}

}  // namespace

CommandLine ReadCommandLine(std::span<const std::string_view> words) {
    CommandLine line;
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (const std::string_view word : words) {
        // A word shorter than two characters or not starting with '-' is an operand, so a lone "-"
        // is one; after "--" every word is.
        if (optionsEnded || word.size() < 2 || word.front() != '-') {
            // An empty word is refused here, before any command is known.
            if (word.empty()) return Decided(CommandLine::Request::UsageError, "an argument is empty");
            operands.emplace_back(word);
        } else if (word == "--") {
            optionsEnded = true;
        } else if (word == "-h" || word == "--help") {
            return Decided(CommandLine::Request::Help);
        } else if (word == "--version") {
            return Decided(CommandLine::Request::Version);
        } else if (word == "-q") {
            line.quiet = true;
        } else if (word == "-n" || word == "--no-clobber") {
            line.noClobber = true;
        } else if (word == "-v" || word == "--verbose") {
            // Causes are always shown; kept so that older scripts still run.
        } else {
            return Decided(CommandLine::Request::UsageError, "unknown option " + std::string(word));
        }
    }
    line.request = NamedCommand(operands);
    // The command's name is dropped from the operands; on a usage error they stay empty.
    if (line.request != CommandLine::Request::UsageError) line.operands.assign(operands.begin() + 1, operands.end());
    return line;
}

}  // namespace quelm::cli

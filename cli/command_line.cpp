#include "cli/command_line.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>

#include "core/cell_numbers.h"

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
    if (words.size() == 2 && words[0] == "list") return CommandLine::Request::List;
    if (words.size() == 3 && words[0] == "unpack") return CommandLine::Request::Unpack;
    if (words.size() == 3 && words[0] == "repack") return CommandLine::Request::Repack;
    if (words.size() == 2 && words[0] == "check") return CommandLine::Request::Check;
    if (words.size() == 4 && words[0] == "replace") return CommandLine::Request::Replace;
    if (words.size() >= 3 && words[0] == "export") return CommandLine::Request::Export;
    return CommandLine::Request::UsageError;
}

// Four signed 32-bit numbers separated by commas, and nothing else.
std::optional<images::AnchorRecord> ReadAnchors(std::string_view text) {
    std::int32_t values[4];
    for (std::int32_t& value : values) {
        const std::size_t comma = &value == &values[3] ? text.size() : text.find(',');
        if (comma == std::string_view::npos) return std::nullopt;
        const std::optional<std::int32_t> number = ParseInt32(text.substr(0, comma));
        if (!number) return std::nullopt;
        value = *number;
        text.remove_prefix(std::min(text.size(), comma + 1));
    }
    return images::AnchorRecord{values[0], values[1], values[2], values[3]};
}

}  // namespace

CommandLine ReadCommandLine(std::span<const std::string_view> words) {
    CommandLine line;
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (auto at = words.begin(); at != words.end(); ++at) {
        const std::string_view word = *at;
        if (optionsEnded || word.size() < 2 || word.front() != '-') {
            if (word.empty()) return Decided(CommandLine::Request::UsageError, "an argument is empty");
            operands.emplace_back(word);
        } else if (word == "--") {
            optionsEnded = true;
        } else if (word == "-h" || word == "--help") {
            return Decided(CommandLine::Request::Help);
        } else if (word == "--version") {
            return Decided(CommandLine::Request::Version);
        } else if (word == "--anchors" || word == "-o") {
            if (std::next(at) == words.end() || std::next(at)->empty())
                return Decided(CommandLine::Request::UsageError, "option " + std::string(word) + " needs a value");
            const std::string_view value = *++at;
            if (word == "-o") {
                line.output = std::string(value);
            } else if (!(line.anchors = ReadAnchors(value))) {
                return Decided(CommandLine::Request::UsageError,
                               "--anchors wants HX,HY,TX,TY, four whole numbers: " + std::string(value));
            }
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
    if ((line.anchors || line.output) && line.request != CommandLine::Request::Replace)
        return Decided(CommandLine::Request::UsageError, "--anchors and -o belong to replace");
    if (line.request != CommandLine::Request::UsageError) line.operands.assign(operands.begin() + 1, operands.end());
    return line;
}

}  // namespace quelm::cli

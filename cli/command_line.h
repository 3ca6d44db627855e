// The command line's words read into what quelm-cli is to do, without doing
// it: options first or mixed with the operands, "--" ending the options.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quelm::cli {

struct CommandLine {
    enum class Request { List, Unpack, Repack, Check, Help, Version, UsageError };

    Request request = Request::UsageError;
    std::vector<std::string> operands;  // the command's, after its name
    bool quiet = false;                 // -q: no progress bar
    bool noClobber = false;             // -n: the unpack keeps files that differ from the archive's
    // What is wrong, for a usage error that has a reason to give; empty when
    // the words just name no command.
    std::string problem;
};

// Reads the words after the program's name. The first of -h, --help,
// --version, an unknown option or an empty word decides at once.
CommandLine ReadCommandLine(std::span<const std::string_view> words);

}  // namespace quelm::cli

// Runs the built quelm-cli and captures what it prints.
#pragma once

#include <string>
#include <vector>

namespace quelm::testing {

struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The built quelm-cli: on Windows the quelm-cli.exe beside the test program.
std::string CliProgram();

// Runs quelm-cli with the arguments, each passed as one word, after the
// shell commands of shellSetup (e.g. "ulimit -f 64; "; POSIX only).
CliResult RunCli(const std::vector<std::string>& arguments, const std::string& shellSetup = {});

// Standard error less its "note: " lines, such as those of a damaged
// archive's findings: the failures alone.
std::string WithoutNotes(const std::string& err);

}  // namespace quelm::testing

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

// Runs quelm-cli with the arguments, each passed as one word.
CliResult RunCli(const std::vector<std::string>& arguments);

}  // namespace quelm::testing

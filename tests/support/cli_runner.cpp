#include "support/cli_runner.h"

#include <cstdlib>
#include <sys/wait.h>

#include "support/test_support.h"

namespace quelm::testing {

namespace {

std::string ShellQuoted(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

CliResult RunCli(const std::vector<std::string>& arguments, const std::string& shellSetup) {
    TempFolder capture;
    std::string command = shellSetup + ShellQuoted(QUELM_CLI_PATH);
    for (const std::string& argument : arguments) command += " " + ShellQuoted(argument);
    command += " >" + ShellQuoted(capture / "out") + " 2>" + ShellQuoted(capture / "err") + " </dev/null";
    int status = std::system(command.c_str());
    CliResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadWholeFile(capture / "out");
    result.err = ReadWholeFile(capture / "err");
    return result;
}

}  // namespace quelm::testing

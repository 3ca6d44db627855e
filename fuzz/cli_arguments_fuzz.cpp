// Feeds any bytes to quelm-cli's reading of its command line, as words cut
// at each NUL: no crash, no leak, and a command only with its operands.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "fuzz/harness.h"

namespace {

std::vector<std::string_view> Words(std::string_view input) {
    std::vector<std::string_view> words;
    if (input.empty()) return words;
    for (std::size_t end; (end = input.find('\0')) != std::string_view::npos; input.remove_prefix(end + 1))
        words.push_back(input.substr(0, end));
    words.push_back(input);
    return words;
}

std::size_t OperandCount(quelm::cli::CommandLine::Request request) {
    using Request = quelm::cli::CommandLine::Request;
    switch (request) {
        case Request::List:
        case Request::Check:
            return 1;
        case Request::Unpack:
        case Request::Repack:
            return 2;
        default:
            return 0;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string_view> words = Words(quelm::fuzzing::AsText(data, size));
    const quelm::cli::CommandLine line = quelm::cli::ReadCommandLine(words);
    quelm::fuzzing::Expect(line.operands.size() == OperandCount(line.request),
                           "a command comes with its operands, and nothing else with any");
    return 0;
}

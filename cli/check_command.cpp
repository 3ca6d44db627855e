/*
 * Runs the check command: a path ending in .txt, in any case, goes to the manifest check and any
 * other path to the archive check. Each finding is printed as its own line on standard output as
 * soon as it is reported. A flag shared with the printing callback records whether any finding was
 * not a note. That flag, a thrown failure or a failed write to standard output decides the exit
 * status.
 */
#include "cli/check_command.h"

#include <cstdio>
#include <exception>
#include <string_view>

#include "checks/archive_check.h"
#include "checks/manifest_check.h"
#include "core/finding.h"
#include "core/path_text.h"
#include "platform/file.h"

namespace quelm::cli {

namespace {

bool NamesManifest(std::string_view path) {
    constexpr std::string_view kManifestEnding = ".txt";
    return path.size() >= kManifestEnding.size() &&
           SameIgnoringCase(path.substr(path.size() - kManifestEnding.size()), kManifestEnding);
}

void Print(const Finding& finding) {
    const std::string line = FindingLine(finding) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
}

}  // namespace

int Check(const std::string& path) {
    // Printed as found, so that a long check shows its findings as it goes
    // and keeps none of them.
    bool anythingWrong = false;
    const FindingSink print = [&](const Finding& finding) {
        // Once set, the flag stays set, and notes never set it.
        anythingWrong = anythingWrong || !finding.note;
        Print(finding);
    };
    try {
        if (NamesManifest(path)) checks::CheckManifest(path, print);
        else checks::CheckArchive(path, print);
    } catch (const std::exception& failure) {
        // Flushing first writes the findings printed before the failure ahead of the error
        // message.
        std::fflush(stdout);
        std::fprintf(stderr, "Error checking %s: %s\n", path.c_str(), platform::TextWithReason(failure).c_str());
        return 1;
    }
    // A write error may only surface at this final flush, so it is checked after the last finding.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("quelm-cli: cannot write the report to standard output\n", stderr);
        return 1;
    }
    return anythingWrong ? 1 : 0;
}

}  // namespace quelm::cli

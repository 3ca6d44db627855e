// The command line's commands. Each returns the process's exit code:
// 0 when nothing failed, 1 when anything did. The listing goes to the
// options' output, the messages to their messages' stream.
#pragma once

#include <string>
#include <vector>

#include "actions/replace_entry.h"
#include "cli/terminal_ui.h"

namespace quelm::cli {

int List(const std::string& archivePath, TerminalUi::Options options);
int Unpack(const std::string& archivePath, const std::string& folder, TerminalUi::Options options);
int Repack(const std::string& manifestPath, const std::string& archivePath, TerminalUi::Options options);
// Exports the named entries' pictures, or every entry's, as PNG files.
int Export(const std::string& archivePath, const std::string& folder, const std::vector<std::string>& names,
           TerminalUi::Options options);
// Replaces one entry; the archive itself when outputPath is empty.
int Replace(actions::EntryReplacement replacement, TerminalUi::Options options);

}  // namespace quelm::cli

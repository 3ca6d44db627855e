// The command line's three commands. Each returns the process's exit code:
// 0 when nothing failed, 1 when anything did.
#pragma once

#include <string>

namespace quelm::cli {

int List(const std::string& archivePath);
int Unpack(const std::string& archivePath, const std::string& folder, bool showProgress);
int Repack(const std::string& manifestPath, const std::string& archivePath, bool showProgress);

}  // namespace quelm::cli

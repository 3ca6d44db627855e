// quelm-cli check FILE: what is wrong with an archive, or with a manifest (a
// name ending in .txt, in any case), one finding a line on standard output.
#pragma once

#include <string>

namespace quelm::cli {

// 0 when nothing is wrong (notes aside), 1 when anything is or the file
// cannot be read.
int Check(const std::string& path);

}  // namespace quelm::cli

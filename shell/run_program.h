// Running the program: the graphics-folder check, the main window and the
// message loop.
#pragma once

#include <string>

namespace quelm::shell {

// Runs the program with the given graphics folder (with its trailing
// separator) and answers its exit code. When the folder is missing the user is
// told so and the program ends without showing the main window. Needs a
// QApplication.
int RunProgram(const std::string& graphicsFolder);

}  // namespace quelm::shell

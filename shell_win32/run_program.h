// Running the program: the common controls, the graphics-folder check, the
// main window and the message loop.
#pragma once

#include <string>

namespace quelm::win32 {

// Runs the program with the given graphics folder (with its trailing
// separator) and answers its exit code. When the folder is missing the user is
// told so and the program ends without showing the main window. A file given
// is opened once the window shows, as if it had been dropped on it.
int RunProgram(const std::string& graphicsFolder, const std::string& fileToOpen = {});

// Registers the common controls' window classes that the windows use; before
// any window is created.
void InitialiseCommonControls();

}  // namespace quelm::win32

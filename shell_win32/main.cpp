// quelm.exe: lists, unpacks and repacks the tank graphics archives of CC4.
// "quelm FILE" opens FILE at start, as if it had been dropped on the window.
#include <cstdlib>

#include "actions/graphics_folder.h"
#include "shell_win32/win32_api.h"
#include "shell_win32/run_program.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // The arguments in the system's code page, as the file layer takes paths.
    return quelm::win32::RunProgram(quelm::GraphicsFolder(), __argc > 1 ? __argv[1] : "");
}

// Quelm: lists, unpacks and repacks the tank graphics archives of CC4.
#include <QApplication>

#include "actions/graphics_folder.h"
#include "platform/process.h"
#include "shell/run_program.h"

int main(int argc, char* argv[]) {
    quelm::platform::IgnoreFileSizeSignal();
    QApplication application(argc, argv);
    return quelm::shell::RunProgram(quelm::GraphicsFolder());
}

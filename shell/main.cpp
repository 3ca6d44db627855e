// Quelm: lists, unpacks and repacks the tank graphics archives of CC4.
#include <QApplication>

#include "actions/graphics_folder.h"
#include "shell/run_program.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    return quelm::shell::RunProgram(quelm::GraphicsFolder());
}

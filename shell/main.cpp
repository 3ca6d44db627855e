// Quelm: lists, unpacks and repacks the tank graphics archives of CC4.
#include <QApplication>

#include "core/startup.h"
#include "shell/start_up.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    return quelm::shell::RunProgram(quelm::GraphicsFolder());
}

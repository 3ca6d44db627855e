// Quelm: lists, unpacks and repacks the tank graphics archives of CC4.
#include <QApplication>

#include "core/startup.h"
#include "platform/process.h"
#include "shell/start_up.h"

int main(int argc, char* argv[]) {
    quelm::platform::IgnoreFileSizeSignal();
    QApplication application(argc, argv);
    return quelm::shell::RunProgram(quelm::GraphicsFolder());
}

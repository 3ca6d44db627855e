// Quelm: lists, unpacks and repacks the tank graphics archives of CC4.
// "quelm FILE" opens FILE at start, as if it had been dropped on the window.
#include <QApplication>
#include <QStringList>

#include "actions/graphics_folder.h"
#include "platform/process.h"
#include "shell/run_program.h"

int main(int argc, char* argv[]) {
    quelm::platform::IgnoreFileSizeSignal();
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();  // Qt's own options taken out
    return quelm::shell::RunProgram(quelm::GraphicsFolder(), arguments.value(1));
}

/*
 * Sets the application icon and builds the main window. Ends with exit code 0 when the graphics
 * folder check fails, and otherwise shows the window and runs the event loop, opening a given file
 * once the loop runs.
 */
#include "shell/run_program.h"

#include <QApplication>
#include <QTimer>

#include "shell/main_window.h"
#include "shell/pictures.h"

namespace quelm::shell {

int RunProgram(const std::string& graphicsFolder, const QString& fileToOpen) {
    QApplication::setWindowIcon(ApplicationIcon());
    MainWindow window(graphicsFolder);
    if (!window.CheckGraphicsFolder()) return 0;
    window.show();
    // The zero-delay timer opens the file only once the loop runs, after the window is shown. The
    // lambda holds window by reference, which stays valid because window lives until exec returns.
    if (!fileToOpen.isEmpty()) QTimer::singleShot(0, &window, [&] { window.OpenFile(fileToOpen); });
    return QApplication::exec();
}

}  // namespace quelm::shell

#include "shell/run_program.h"

#include <QApplication>

#include "shell/main_window.h"
#include "shell/pictures.h"

namespace quelm::shell {

int RunProgram(const std::string& graphicsFolder) {
    QApplication::setWindowIcon(ApplicationIcon());
    MainWindow window(graphicsFolder);
    if (!window.CheckGraphicsFolder()) return 0;
    window.show();
    return QApplication::exec();
}

}  // namespace quelm::shell

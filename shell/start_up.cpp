/*
 * Sets the application icon and creates the main window. Ends with exit code 0 when FormCreate
 * returns false, and otherwise shows the window and runs the event loop.
 */
#include "shell/start_up.h"

#include <QApplication>

#include "shell/frm_main.h"
#include "shell/pictures.h"

namespace quelm::shell {

int RunProgram(const std::string& graphicsFolder) {
    QApplication::setWindowIcon(ApplicationIcon());
    TfrmMain frmMain(graphicsFolder);
    if (!frmMain.FormCreate()) return 0;
    frmMain.show();
    return QApplication::exec();
}

}  // namespace quelm::shell

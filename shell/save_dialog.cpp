/*
 * A save-mode file dialog whose accept checks the chosen file and its folder first. A
 * write-protected one brings a warning and keeps the dialog open for another name; otherwise the
 * dialog accepts as usual.
 */
#include "shell/save_dialog.h"

#include <QFileInfo>
#include <QMessageBox>

#include "platform/paths.h"

namespace quelm::shell {
namespace {

// Write-protected means the file exists and is read-only, or its folder exists and is read-only; a
// new file in a writable folder passes. The paths are turned into bytes with QFile::encodeName for
// the platform calls.
bool IsWriteProtected(const QString& path) {
    const QFileInfo file(path);
    const std::string name = QFile::encodeName(file.absoluteFilePath()).toStdString();
    const std::string folder = QFile::encodeName(file.absolutePath()).toStdString();
    return (platform::FileExists(name) && platform::IsReadOnly(name)) ||
           (platform::FolderExists(folder) && platform::IsReadOnly(folder));
}

}  // namespace

SaveDialog::SaveDialog(QWidget* owner, bool confirmsReplacing) : QFileDialog(owner) {
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    // Qt's own question before replacing an existing file is turned on only when confirmsReplacing
    // is true.
    setOption(QFileDialog::DontConfirmOverwrite, !confirmsReplacing);
}

void SaveDialog::accept() {
    const QStringList files = selectedFiles();
    // Only the first selected file is checked; with no selection the dialog accepts as usual.
    if (!files.isEmpty() && IsWriteProtected(files.constFirst())) {
        QMessageBox::warning(this, windowTitle(),
                             files.constFirst() + QStringLiteral("\nThe file or its folder is write-protected.\n"
                                                                 "Try again with a different file name."));
        // Returning without QFileDialog::accept keeps the dialog open.
        return;
    }
    QFileDialog::accept();
}

}  // namespace quelm::shell

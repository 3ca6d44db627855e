#include "shell/file_dialogs.h"

#include <QFileDialog>
#include <QLineEdit>

#include "shell/program_cursor.h"
#include "shell/save_dialog.h"

namespace quelm::shell {
namespace {

QString DecodePath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// Qt ignores an empty proposed name, which would leave the last answer of
// this reused dialog standing: clear its selection and its name field.
void ProposeFileName(QFileDialog& dialog, const QString& name) {
    if (!name.isEmpty()) {
        dialog.selectFile(name);
        return;
    }
    dialog.setDirectory(dialog.directory());
    if (auto* nameField = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) nameField->clear();
}

// Shared by both dialogs: Qt's own dialog, which behaves the same on every
// desktop, modal to the whole program.
void SetCommonOptions(QFileDialog& dialog, const QString& objectName) {
    dialog.setObjectName(objectName);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowModality(Qt::ApplicationModal);
}

}  // namespace

QStringList NameFilters(const std::string& filter) {
    const QStringList parts = QString::fromLocal8Bit(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        filters.append(description == parts[i + 1] ? patterns : description + QStringLiteral(" (") + patterns +
                                                                    QLatin1Char(')'));
    }
    return filters;
}

QString DefaultSuffix(const std::string& defaultExtension) {
    QString suffix = QString::fromLocal8Bit(defaultExtension);
    if (suffix.startsWith(QLatin1Char('*'))) suffix.remove(0, 1);
    if (suffix.startsWith(QLatin1Char('.'))) suffix.remove(0, 1);
    return suffix;
}

QFileDialog* CreateOpenDialog(QWidget* owner) {
    auto* dialog = new QFileDialog(owner);
    SetCommonOptions(*dialog, QStringLiteral("Open"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // Qt cannot select several files and also accept the typed name of a
    // missing one; the typed name wins, as the callers need it.
    dialog->setFileMode(QFileDialog::AnyFile);
    return dialog;
}

QFileDialog* CreateSaveDialog(QWidget* owner) {
    auto* dialog = new SaveDialog(owner);
    SetCommonOptions(*dialog, QStringLiteral("Save"));
    return dialog;
}

std::optional<std::string> AskFile(QFileDialog& dialog, DialogSettings& settings) {
    dialog.setNameFilters(NameFilters(settings.filter));
    dialog.setDefaultSuffix(DefaultSuffix(settings.defaultExtension));
    if (!settings.initialFolder.empty()) dialog.setDirectory(DecodePath(settings.initialFolder));
    ProposeFileName(dialog, DecodePath(settings.fileName));

    const ModalCursorPause pause;
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    settings.fileName = QFile::encodeName(chosen.constFirst()).toStdString();
    return settings.fileName;
}

}  // namespace quelm::shell

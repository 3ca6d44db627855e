#include "shell/file_dialogs.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <memory>

#include "shell/program_cursor.h"
#include "shell/save_dialog.h"

namespace quelm::shell {
namespace {

QString DecodePath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// Qt's own dialog, which behaves the same on every desktop, modal to the
// whole program.
std::unique_ptr<QFileDialog> CreateDialog(QWidget& owner, FileQuestion question, const DialogSettings& settings) {
    std::unique_ptr<QFileDialog> dialog;
    if (question == FileQuestion::Save) {
        dialog = std::make_unique<SaveDialog>(&owner, settings.confirmsReplacing);
        dialog->setObjectName(QStringLiteral("saveDialog"));
    } else {
        dialog = std::make_unique<QFileDialog>(&owner);
        dialog->setObjectName(QStringLiteral("openDialog"));
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        // Qt cannot select several files and also accept the typed name of a
        // missing one; the typed name wins, as the callers need it.
        dialog->setFileMode(QFileDialog::AnyFile);
    }
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setWindowModality(Qt::ApplicationModal);
    return dialog;
}

// Qt's own dialog lays out its fields in a grid: the note goes in a row of its
// own below them.
void AddNote(QFileDialog& dialog, const std::string& note) {
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (note.empty() || grid == nullptr) return;
    auto* label = new QLabel(QString::fromLocal8Bit(note), &dialog);
    label->setObjectName(QStringLiteral("questionNote"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    grid->addWidget(label, grid->rowCount(), 0, 1, grid->columnCount());
}

void ShowSettings(QFileDialog& dialog, const DialogSettings& settings) {
    if (!settings.title.empty()) dialog.setWindowTitle(QString::fromLocal8Bit(settings.title));
    AddNote(dialog, settings.note);
    dialog.setNameFilters(NameFilters(settings.filter));
    dialog.setDefaultSuffix(DefaultSuffix(settings.defaultExtension));
    if (!settings.initialFolder.empty()) dialog.setDirectory(DecodePath(settings.initialFolder));
    dialog.selectFile(DecodePath(settings.fileName));  // an empty name leaves the name field empty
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

std::optional<std::string> AskFile(QWidget& owner, FileQuestion question, DialogSettings& settings) {
    const std::unique_ptr<QFileDialog> dialog = CreateDialog(owner, question, settings);
    ShowSettings(*dialog, settings);

    const ModalCursorPause pause;
    if (dialog->exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog->selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    settings.fileName = QFile::encodeName(chosen.constFirst()).toStdString();
    return settings.fileName;
}

}  // namespace quelm::shell

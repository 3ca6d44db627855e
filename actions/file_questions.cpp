/*
 * Prepares the shared open and save dialogs for archive or manifest files and remembers, for each
 * kind, the folder of the last file chosen. Prepare sets the extension, the filter and the
 * starting folder. Remember stores the folder part of a chosen path, so the next question of that
 * kind starts there.
 */
#include "actions/file_questions.h"

#include "archive/archive_format.h"
#include "images/manifest.h"
#include "platform/paths.h"

namespace quelm::actions {
namespace {

std::string& LastFolder(Workspace& workspace, FileKind kind) {
    return kind == FileKind::Archive ? workspace.lastArchiveFolder : workspace.lastManifestFolder;
}

void Prepare(Workspace& workspace, DialogSettings& dialog, FileKind kind, SaveQuestion question) {
    const bool archive = kind == FileKind::Archive;
    PrepareDialog(dialog, std::move(question.fileName),
                  archive ? archive::kArchiveExtension : images::kManifestExtension,
                  archive ? archive::kArchiveFilter : images::kManifestFilter, std::move(question.title),
                  std::move(question.note));
    const std::string& last = LastFolder(workspace, kind);
    // Before any file of this kind has been chosen, the dialog starts in the graphics folder.
    dialog.initialFolder = last.empty() ? workspace.graphicsFolder : last;
}

std::optional<std::string> Remember(Workspace& workspace, FileKind kind, std::optional<std::string> chosen) {
    // A cancelled question leaves the remembered folder as it was.
    if (chosen) LastFolder(workspace, kind) = platform::FolderPart(*chosen);
    return chosen;
}

}  // namespace

std::optional<std::string> AskToOpen(Workspace& workspace, UserInterface& ui, FileKind kind) {
    Prepare(workspace, workspace.openDialog, kind, {});
    return Remember(workspace, kind, ui.AskFileToOpen(workspace.openDialog));
}

std::optional<std::string> AskToSave(Workspace& workspace, UserInterface& ui, FileKind kind,
                                     SaveQuestion question) {
    Prepare(workspace, workspace.saveDialog, kind, std::move(question));
    // An archive may be the game's own; the unpack asks about its files itself.
    workspace.saveDialog.confirmsReplacing = kind == FileKind::Archive;
    return Remember(workspace, kind, ui.AskFileToSave(workspace.saveDialog));
}

}  // namespace quelm::actions

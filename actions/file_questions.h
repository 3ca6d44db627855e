// The actions' questions for archives and manifests: each starts in the folder
// where a file of its kind was last chosen, the graphics folder the first
// time, and a confirmed answer moves that folder to its own.
#pragma once

#include <optional>
#include <string>

#include "actions/user_interface.h"
#include "actions/workspace.h"

namespace quelm::actions {

enum class FileKind { Archive, Manifest };

// What a save question proposes and says, beyond its kind.
struct SaveQuestion {
    std::string fileName;
    std::string title;
    std::string note;
};

std::optional<std::string> AskToOpen(Workspace& workspace, UserInterface& ui, FileKind kind);
std::optional<std::string> AskToSave(Workspace& workspace, UserInterface& ui, FileKind kind,
                                     SaveQuestion question = {});

}  // namespace quelm::actions

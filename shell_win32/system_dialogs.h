// The system's dialogs as the window asks them: the file dialogs, the message
// box and opening a text through the shell. The tests put answers of their own
// in their place, as a user would give them.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "actions/window_user_interface.h"
#include "shell_win32/win32_api.h"

namespace quelm::win32 {

enum class FileQuestion {
    Open,  // several files may be chosen, the first is the answer; a typed missing name comes back
    // A read-only file or folder is refused; an existing file is chosen with a
    // question where the settings ask for one.
    Save,
};

struct Box {
    BoxKind kind = BoxKind::Message;
    std::string text;   // the program's own text
    std::string cause;  // empty: no details
};

struct SystemDialogs {
    // A confirmed answer; nothing on cancel.
    std::function<std::optional<std::string>(HWND owner, FileQuestion, const DialogSettings&)> askFile;
    std::function<void(HWND owner, const Box&)> showBox;
    // The question before replacing files, with the buttons of
    // window_rules::kReplaceButtons; closing it cancels.
    std::function<ReplaceAnswer(HWND owner, const ReplaceQuestion&)> askToReplace;
    // Hands the text to the shell to be opened; the answer is not used.
    std::function<void(const std::string& text)> openObject;
    // A box with two buttons, yes first; true when the user pressed it. Esc
    // and the close box press no.
    std::function<bool(HWND owner, const std::string& question, const std::string& yes, const std::string& no)>
        confirm;
};

// The dialogs in use: the system's own until replaced.
const SystemDialogs& Dialogs();
// Puts others in place; answers those they replace.
SystemDialogs SetDialogs(SystemDialogs dialogs);

// "description|pattern|..." as the file dialogs' filter: NUL-separated pairs
// ending in two NULs.
std::wstring DialogFilter(const std::string& filter);
// "*.azp" or ".azp" as "azp".
std::wstring DefaultExtension(const std::string& defaultExtension);
// The first file of an answer: a whole path, or with several files chosen a
// folder followed by names, each ending in NUL.
std::wstring FirstChosenFile(const std::wstring& answer);

}  // namespace quelm::win32

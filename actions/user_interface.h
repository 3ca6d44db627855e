// The user-interface operations that the actions use: file questions, the
// message box, the question before replacing files, the general error report
// and the progress window. The Qt shell,
// the command line and the tests each implement them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace quelm {

// The settings of one file dialog. What an action sets stays for the next
// question; a confirmed question also leaves the chosen path in fileName.
struct DialogSettings {
    std::string fileName;
    std::string defaultExtension;  // as the caller gives it, e.g. "*.azp"
    std::string filter;            // description|pattern pairs, e.g. "*.azp|*.azp"
    std::string initialFolder;     // empty: the platform's choice
    std::string title;             // empty: the dialog's own
    std::string note;              // a line beside the questions' fields; empty: none
    // The Save dialog asks before an existing file is chosen, as the platform
    // does; otherwise the caller asks itself where it matters.
    bool confirmsReplacing = false;
};

// Sets what every question sets anew before it is asked: the proposed file
// name, the default extension, the filter, the title and the note. The rest
// stays as it was.
inline void PrepareDialog(DialogSettings& dialog, std::string fileName, std::string defaultExtension,
                          std::string filter, std::string title = {}, std::string note = {}) {
    dialog.fileName = std::move(fileName);
    dialog.defaultExtension = std::move(defaultExtension);
    dialog.filter = std::move(filter);
    dialog.title = std::move(title);
    dialog.note = std::move(note);
}

// The question before an action replaces files that differ from what it
// would write in their place, such as pictures edited since an earlier unpack.
struct ReplaceQuestion {
    std::string text;     // how many files, where, and the first few of them
    std::string details;  // every such file, one a line
    // What a user interface that answers without asking tells of its answer.
    std::string replacedNote;  // "Replaced 3 pictures in FOLDER that differed from Tanks.azp: ..."
    std::string keptNote;      // "Kept 3 pictures in FOLDER that differ from Tanks.azp: ..."
};

enum class ReplaceAnswer {
    Replace,  // write the action's files over them
    Keep,     // leave them as they are
    Cancel,   // write nothing
};

// A progress window. Destroying it removes it.
class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    // Shows the window with the caption, resets the bar (0 of 100, step 1) and
    // the cancel request, and lets pending window messages run.
    virtual void ShowProgress(const std::string& caption) = 0;
    // Sets the bar's maximum only.
    virtual void SetProgressMax(int maximum) = 0;
    // Advances the bar by one and lets pending window messages run.
    virtual void StepProgress() = 0;
    virtual bool Cancelled() const = 0;
};

// True when a failure's text already ends in its cause, or is it: the cause
// is then not shown again.
inline bool TextHoldsCause(const std::string& text, const std::string& cause) {
    return cause.empty() || text == cause || text.ends_with(": " + cause);
}

class UserInterface {
public:
    virtual ~UserInterface() = default;
    // The Open dialog: several files may be selected (the first one is the
    // answer) and a typed name of a missing file comes back as it is.
    // Nothing on cancel.
    virtual std::optional<std::string> AskFileToOpen(DialogSettings& open) = 0;
    // The Save dialog: a question before an existing file is chosen only
    // where the settings ask for one.
    virtual std::optional<std::string> AskFileToSave(DialogSettings& save) = 0;
    // The message box: the text, one OK button, the application title.
    virtual void ShowMessage(const std::string& text) = 0;
    // A failure's message box: the text as ShowMessage shows it, and the
    // failure's own text (its cause) where the user can read it: the window
    // behind "Show Details...", the command line behind the text.
    virtual void ShowFailure(const std::string& text, [[maybe_unused]] const std::string& cause) {
        ShowMessage(text);
    }
    // A failure of one entry that the action goes past. The windows show
    // nothing yet: they sum up every such failure of the outcome at its end.
    virtual void ShowEntryFailure(const std::string& text, const std::string& cause) { ShowFailure(text, cause); }
    // Asks once whether the differing files are to be replaced.
    virtual ReplaceAnswer AskToReplace(const ReplaceQuestion& question) = 0;
    // The general error report, given the text already ending as it is shown.
    virtual void ShowErrorReport(const std::string& text) = 0;
    // A new, hidden progress window.
    virtual std::unique_ptr<ProgressWindow> CreateProgress() = 0;
};

}  // namespace quelm

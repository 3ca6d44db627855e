/*
 * Puts the system's file dialogs, task dialogs and shell opening behind one replaceable
 * SystemDialogs table, held in a function-local static that Dialogs() reads and SetDialogs()
 * swaps. AskSystemFile turns DialogSettings into OPENFILENAMEW fields through DialogFilter and
 * DefaultExtension, then reads the answer back with FirstChosenFile and converts it to a path in
 * the system's code page. ShowSystemBox and AskSystemButtons fill a TASKDIALOGCONFIG.
 * AskSystemToReplace and ConfirmSystem only choose labels and the default button for
 * AskSystemButtons. Every dialog keeps an OtherWindowsDisabled alive while it is shown.
 */
#include "shell_win32/system_dialogs.h"

#include <commdlg.h>
#include <shellapi.h>

#include <stdexcept>
#include <utility>
#include <vector>

#include "actions/window_rules.h"
#include "platform/windows_text.h"
#include "quelm_version.h"
#include "shell_win32/message_loop.h"
#include "shell_win32/text.h"

namespace quelm::win32 {
namespace {

// Room for several chosen files.
constexpr std::size_t kAnswerLength = 32768;
// The command of the question's first button; the others follow.
constexpr int kFirstAnswerId = 100;

std::optional<std::string> AskSystemFile(HWND owner, FileQuestion question, const DialogSettings& settings) {
    const std::wstring filter = DialogFilter(settings.filter);
    const std::wstring extension = DefaultExtension(settings.defaultExtension);
    const std::wstring folder = platform::internal::WidePath(settings.initialFolder);
    // The system's dialog has no room for a note of its own: it follows the title.
    const std::wstring title =
        FromProgramText(settings.note.empty() ? settings.title : settings.title + " " + settings.note);
    std::wstring answer = platform::internal::WidePath(settings.fileName);
    // The buffer starts with the suggested name and is padded with NULs up to kAnswerLength, so a
    // multi-select answer (folder, names, final double NUL) fits and stays terminated.
    answer.resize(kAnswerLength, L'\0');
    OPENFILENAMEW dialog{.lStructSize = sizeof(OPENFILENAMEW), .hwndOwner = owner,
                         .lpstrFilter = filter.c_str(), .lpstrFile = answer.data(),
                         .nMaxFile = static_cast<DWORD>(answer.size()),
                         .lpstrInitialDir = folder.empty() ? nullptr : folder.c_str(),
                         .lpstrTitle = title.empty() ? nullptr : title.c_str(),
                         .lpstrDefExt = extension.empty() ? nullptr : extension.c_str()};
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    const OtherWindowsDisabled modal(owner);  // the dialog disables its owner itself
    if (question == FileQuestion::Open) {
        // Several files may be picked, but only the first is answered.
        dialog.Flags |= OFN_ALLOWMULTISELECT;
        if (GetOpenFileNameW(&dialog) == FALSE) return std::nullopt;
    } else {
        dialog.Flags |= OFN_SHAREAWARE | OFN_NOREADONLYRETURN | OFN_NOTESTFILECREATE;
        if (settings.confirmsReplacing) dialog.Flags |= OFN_OVERWRITEPROMPT;
        if (GetSaveFileNameW(&dialog) == FALSE) return std::nullopt;
    }
    // FirstChosenFile reads either layout of the answer: one whole path, or a folder followed by
    // names.
    const std::wstring chosen = FirstChosenFile(answer);
    std::optional<std::string> path = platform::internal::AnsiPath(chosen);
    // A name that the code page cannot hold is reported as an error instead of being answered as a
    // changed path.
    if (!path) throw std::runtime_error(ToProgramText(chosen) + ": the system's code page cannot name this file");
    return path;
}

void ShowSystemBox(HWND owner, const Box& box) {
    const std::wstring title = FromUtf8(kApplicationTitle);
    const std::wstring text = FromProgramText(box.text);
    const std::wstring cause = FromProgramText(box.cause);
    TASKDIALOGCONFIG config{.cbSize = sizeof(TASKDIALOGCONFIG), .hwndParent = owner,
                            .dwFlags = TDF_ALLOW_DIALOG_CANCELLATION, .dwCommonButtons = TDCBF_OK_BUTTON,
                            .pszWindowTitle = title.c_str()};
    config.pszContent = text.c_str();
    if (box.kind == BoxKind::Error) config.pszMainIcon = TD_ERROR_ICON;
    if (!cause.empty()) {
        config.pszExpandedInformation = cause.c_str();
        config.pszExpandedControlText = L"Hide details";
        config.pszCollapsedControlText = L"Show details";
    }
    const OtherWindowsDisabled modal(owner);  // the box disables its owner itself
    // When the task dialog cannot be shown, a plain message box carries the same text with the
    // cause after a blank line, so no detail is lost.
    if (FAILED(TaskDialogIndirect(&config, nullptr, nullptr, nullptr))) {
        const std::wstring whole = cause.empty() ? text : text + L"\n\n" + cause;
        MessageBoxW(owner, whole.c_str(), title.c_str(), box.kind == BoxKind::Error ? MB_OK | MB_ICONSTOP : UINT{MB_OK});
    }
}

// A question with the buttons given, left to right; the last is the one that
// Esc and the close box press. Answers the place of the button pressed;
// the last when the dialog cannot be shown.
std::size_t AskSystemButtons(HWND owner, const std::string& question, const std::string& details, PCWSTR icon,
                             const std::vector<const char*>& labels, std::size_t defaultButton) {
    const std::wstring title = FromUtf8(kApplicationTitle);
    const std::wstring text = FromProgramText(question);
    const std::wstring expanded = FromProgramText(details);
    std::vector<std::wstring> texts;
    for (const char* label : labels) texts.push_back(FromUtf8(label));
    std::vector<TASKDIALOG_BUTTON> buttons;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The last button gets IDCANCEL, which is what Esc and the close box answer under
        // TDF_ALLOW_DIALOG_CANCELLATION. The others get 100, 101, and so on; three labels get 100,
        // 101 and IDCANCEL.
        const bool last = i + 1 == texts.size();
        buttons.push_back({last ? IDCANCEL : static_cast<int>(kFirstAnswerId + i), texts[i].c_str()});
    }
    TASKDIALOGCONFIG config{.cbSize = sizeof(TASKDIALOGCONFIG), .hwndParent = owner,
                            .dwFlags = TDF_ALLOW_DIALOG_CANCELLATION, .pszWindowTitle = title.c_str()};
    config.pszMainIcon = icon;
    config.pszContent = text.c_str();
    config.cButtons = static_cast<UINT>(buttons.size());
    config.pButtons = buttons.data();
    // defaultButton is an index into labels and must be below their count.
    config.nDefaultButton = buttons[defaultButton].nButtonID;
    if (!expanded.empty()) {
        config.pszExpandedInformation = expanded.c_str();
        config.pszExpandedControlText = L"Hide details";
        config.pszCollapsedControlText = L"Show details";
    }
    const OtherWindowsDisabled modal(owner);  // the box disables its owner itself
    // Starting at IDCANCEL means an answer that never gets written counts as the last button.
    int pressed = IDCANCEL;
    if (FAILED(TaskDialogIndirect(&config, &pressed, nullptr, nullptr)) || pressed == IDCANCEL)
        return buttons.size() - 1;
    // The id maps back to its place: 101 gives 1. An id outside the range falls to the last
    // button.
    const auto index = static_cast<std::size_t>(pressed - kFirstAnswerId);
    return index < buttons.size() ? index : buttons.size() - 1;
}

ReplaceAnswer AskSystemToReplace(HWND owner, const ReplaceQuestion& question) {
    std::vector<const char*> labels;
    for (const window_rules::ReplaceButton& button : window_rules::kReplaceButtons) labels.push_back(button.label);
    // Keeping loses nothing: Enter chooses it.
    const std::size_t pressed = AskSystemButtons(owner, question.text, question.details, TD_WARNING_ICON, labels, 1);
    return window_rules::kReplaceButtons[pressed].answer;
}

bool ConfirmSystem(HWND owner, const std::string& question, const std::string& yes, const std::string& no) {
    // Yes is index 0 and no is the last, so no carries IDCANCEL. Only an answer of 0 means yes.
    return AskSystemButtons(owner, question, {}, nullptr, {yes.c_str(), no.c_str()}, 0) == 0;
}

void OpenWithShell(const std::string& text) {
    // The shell's answer is ignored.
    ShellExecuteA(nullptr, nullptr, text.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

SystemDialogs& Current() {
    // Built on first use. SetDialogs writes into this same object, so every later Dialogs() call
    // sees the replacement.
    static SystemDialogs dialogs{AskSystemFile, ShowSystemBox, AskSystemToReplace, OpenWithShell, ConfirmSystem};
    return dialogs;
}

}  // namespace

const SystemDialogs& Dialogs() {
    return Current();
}

SystemDialogs SetDialogs(SystemDialogs dialogs) {
    // The previous table is answered so that a caller can put it back.
    return std::exchange(Current(), std::move(dialogs));
}

std::wstring DialogFilter(const std::string& filter) {
    std::wstring pairs = FromProgramText(filter);
    // Example: "Archives|*.azp" becomes "Archives", NUL, "*.azp", NUL, NUL. An empty filter gives
    // just the two NULs.
    for (wchar_t& character : pairs)
        if (character == L'|') character = L'\0';
    pairs.append(2, L'\0');
    return pairs;
}

std::wstring DefaultExtension(const std::string& defaultExtension) {
    std::wstring extension = FromProgramText(defaultExtension);
    // The '*' is stripped before the '.', so "*.azp" loses both; in the other order it would keep
    // ".azp". "azp" stays as it is.
    if (extension.starts_with(L'*')) extension.erase(0, 1);
    if (extension.starts_with(L'.')) extension.erase(0, 1);
    return extension;
}

std::wstring FirstChosenFile(const std::wstring& answer) {
    // c_str() stops at the first NUL, so this is either the only path or the folder of several
    // files.
    const std::wstring first = answer.c_str();
    const std::size_t next = first.size() + 1;
    // A NUL right after the first string, or the end of the buffer, means one file. "C:\a\x.azp"
    // NUL NUL answers that path; "C:\a" NUL "x.azp" NUL "y.azp" NUL NUL answers "C:\a\x.azp".
    if (next >= answer.size() || answer[next] == L'\0') return first;
    const std::wstring name = answer.c_str() + next;
    // A root such as "C:\" already ends in a separator, so none is added.
    return first.ends_with(L'\\') ? first + name : first + L'\\' + name;
}

}  // namespace quelm::win32

#include "window_driver.h"

#include <utility>

#include "shell_win32/message_loop.h"
#include "shell_win32/text.h"
#include "shell_win32/window_settings.h"

namespace quelm::testing {

// SetDialogs returns the dialogs it replaces; keeping them in system_ is what lets the destructor
// put them back.
ScriptedDialogs::ScriptedDialogs()
    : system_(win32::SetDialogs(
          {[this](HWND, win32::FileQuestion question, const DialogSettings& settings) {
               asked.push_back({question, settings});
               // An exhausted script answers as a cancel.
               if (answers.empty()) return std::optional<std::string>();
               std::optional<std::string> answer = answers.front();
               answers.pop_front();
               return answer;
           },
           [this](HWND owner, const win32::Box& box) {
               boxes.push_back(box);
               boxOwners.push_back(owner);
           },
           [this](HWND, const ReplaceQuestion& question) {
               replaceQuestions.push_back(question);
               // With no scripted answer left, every replace question is answered Replace.
               if (replaceAnswers.empty()) return ReplaceAnswer::Replace;
               const ReplaceAnswer answer = replaceAnswers.front();
               replaceAnswers.pop_front();
               return answer;
           },
           [this](const std::string& text) { opened.push_back(text); },
           [this](HWND, const std::string& question, const std::string&, const std::string&) {
               // An offer is recorded with its question as the text but pushes no owner, so once
               // an offer has been made, indexes into boxes and boxOwners no longer match.
               boxes.push_back({BoxKind::Message, question, {}});
               return confirmAnswer;
           }})) {}

ScriptedDialogs::~ScriptedDialogs() {
    win32::SetDialogs(std::move(system_));
}

std::string ShownCell(HWND list, int row, int column) {
    // The text is read into a fixed buffer, so a cell longer than 511 characters comes back cut
    // short.
    wchar_t text[512] = {};
    ListView_GetItemText(list, row, column, text, 512);
    return win32::ToProgramText(text);
}

int ShownRows(HWND list) {
    return ListView_GetItemCount(list);
}

std::vector<std::string> HeaderTexts(HWND list) {
    if ((GetWindowLongPtrW(list, GWL_STYLE) & LVS_NOCOLUMNHEADER) != 0) return {};
    std::vector<std::string> texts;
    // Only the first three columns are read, whatever the list view holds.
    for (int column = 0; column < 3; ++column) {
        wchar_t text[64] = {};
        LVCOLUMNW header{.mask = LVCF_TEXT, .pszText = text, .cchTextMax = 64};
        ListView_GetColumn(list, column, &header);
        texts.push_back(win32::ToProgramText(text));
    }
    return texts;
}

// The process id keeps tests running in parallel processes from sharing a key.
TemporarySettings::TemporarySettings()
    : key_(L"Software\\Quelm tests " + std::to_wstring(GetCurrentProcessId())),
      previous_(win32::SetSettingsKey(key_)) {
    // Clears anything a former run with the same process id left, so each test starts from no
    // settings.
    RegDeleteTreeW(HKEY_CURRENT_USER, key_.c_str());
}

TemporarySettings::~TemporarySettings() {
    RegDeleteTreeW(HKEY_CURRENT_USER, key_.c_str());
    win32::SetSettingsKey(previous_);
}

void RunPendingMessages() {
    win32::LetPendingMessagesRun();
}

}  // namespace quelm::testing

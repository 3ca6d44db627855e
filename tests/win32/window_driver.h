// Driving the Windows window in the tests: the system's dialogs answered from
// a script as a user would answer them, every box recorded, and the list
// view's texts read back as a user sees them.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "shell_win32/main_window.h"
#include "shell_win32/system_dialogs.h"

namespace quelm::testing {

struct FileAsked {
    win32::FileQuestion question;
    DialogSettings settings;
};

// Puts scripted dialogs in place of the system's while it lives.
class ScriptedDialogs {
public:
    ScriptedDialogs();
    ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // Answers for the file questions, in order; nullopt is a cancel.
    std::deque<std::optional<std::string>> answers;
    std::vector<FileAsked> asked;
    std::vector<win32::Box> boxes;  // the offers to create a folder too, as messages
    std::vector<HWND> boxOwners;    // of the boxes, not of the offers
    bool confirmAnswer = false;     // the answer to every offer
    // Answers to the questions before replacing files; none left replaces them.
    std::deque<ReplaceAnswer> replaceAnswers;
    std::vector<ReplaceQuestion> replaceQuestions;
    std::vector<std::string> opened;  // texts handed to the shell

private:
    win32::SystemDialogs system_;
};

// The main window keeps its settings under a registry key of the test's own
// while it lives, which starts empty and goes with it.
class TemporarySettings {
public:
    TemporarySettings();
    ~TemporarySettings();
    TemporarySettings(const TemporarySettings&) = delete;
    TemporarySettings& operator=(const TemporarySettings&) = delete;

private:
    std::wstring key_;
    std::wstring previous_;
};

// The list view's text of a cell, and its row count.
std::string ShownCell(HWND list, int row, int column);
int ShownRows(HWND list);
// The header's texts; empty while the list view has no header.
std::vector<std::string> HeaderTexts(HWND list);

// Hands every waiting message to its window.
void RunPendingMessages();

}  // namespace quelm::testing

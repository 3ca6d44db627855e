// The program-wide cursor: one pointer shape shown over every window of the
// program in place of their own cursors, kept as Qt's single override cursor.
#pragma once

#include <optional>

#include <Qt>

namespace quelm::shell {

// Sets the program-wide cursor; it stays until it is set again.
void SetProgramCursor(Qt::CursorShape shape);

// The program-wide cursor's shape, or nothing when none is set.
std::optional<Qt::CursorShape> ProgramCursor();

// While a modal window of the program is open the windows' own cursors show;
// the program-wide cursor returns when the pause ends.
class ModalCursorPause {
public:
    ModalCursorPause();
    ~ModalCursorPause();
    ModalCursorPause(const ModalCursorPause&) = delete;
    ModalCursorPause& operator=(const ModalCursorPause&) = delete;

private:
    std::optional<Qt::CursorShape> paused_;
};

}  // namespace quelm::shell

/*
 * Keeps one program-wide cursor as Qt's single override cursor: SetProgramCursor changes the one
 * on the stack when there is one, rather than pushing another. ModalCursorPause saves that shape,
 * pops every override so the windows' own cursors show, and sets the saved shape again when it is
 * destroyed.
 */
#include "shell/program_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace quelm::shell {

void SetProgramCursor(Qt::CursorShape shape) {
    // Qt keeps override cursors on a stack; the program only ever needs one.
    if (QGuiApplication::overrideCursor() != nullptr) {
        QGuiApplication::changeOverrideCursor(QCursor(shape));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(shape));
    }
}

std::optional<Qt::CursorShape> ProgramCursor() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    if (cursor == nullptr) return std::nullopt;
    return cursor->shape();
}

ModalCursorPause::ModalCursorPause() : paused_(ProgramCursor()) {
    while (QGuiApplication::overrideCursor() != nullptr) QGuiApplication::restoreOverrideCursor();
}

ModalCursorPause::~ModalCursorPause() {
    // Only a shape that was set before the pause comes back; without one, the pause ends with no
    // override cursor.
    if (paused_) SetProgramCursor(*paused_);
}

}  // namespace quelm::shell

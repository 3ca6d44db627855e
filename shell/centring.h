// Windows in the middle of the screen.
#pragma once

class QWidget;

namespace quelm::shell {

// Moves the window to the middle of its screen's available area. Qt places a
// parentless window by guesses about window frames, which miss the middle,
// most of all where no window manager draws any.
void CentreOnScreen(QWidget& window);

}  // namespace quelm::shell

// The font of the program's windows.
#pragma once

#include <QFont>

namespace quelm::shell {

// "MS Sans Serif" at 8 points, the windows' font.
QFont WindowFont();
// The same family at a size in pixels, for a window that keeps its layout
// whatever the screen's text size.
QFont WindowFontInPixels(int pixels);

}  // namespace quelm::shell

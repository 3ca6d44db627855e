/*
 * Both fonts use one family: WindowFont at 8 points, WindowFontInPixels at a size given in pixels.
 */
#include "shell/window_font.h"

namespace quelm::shell {

namespace {
const QString kFamily = QStringLiteral("MS Sans Serif");
}

QFont WindowFont() { return QFont(kFamily, 8); }

QFont WindowFontInPixels(int pixels) {
    QFont font(kFamily);
    font.setPixelSize(pixels);
    return font;
}

}  // namespace quelm::shell

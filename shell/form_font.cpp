/*
 * Gives the windows' font family, either at eight points or at an exact pixel size.
 */
#include "shell/form_font.h"

namespace quelm::shell {

namespace {
const QString kFamily = QStringLiteral("MS Sans Serif");
}

QFont FormFont() { return QFont(kFamily, 8); }

QFont FormFontInPixels(int pixels) {
    QFont font(kFamily);
    font.setPixelSize(pixels);
    return font;
}

}  // namespace quelm::shell

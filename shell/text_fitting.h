// Texts fitted to a width in a font: a name cut in the middle, a tooltip
// broken into lines (by the rules of window_rules).
#pragma once

#include <QString>

class QFontMetrics;

namespace quelm::shell {

// The text, or its two ends with "..." between them where it is wider.
QString CutInTheMiddle(const QString& text, const QFontMetrics& font, int width);
// The text in lines no wider than the width.
QString WrappedToWidth(const QString& text, const QFontMetrics& font, int width);

}  // namespace quelm::shell

/*
 * The Qt side of fitting text to a width: window_rules picks where to cut or break and measures
 * through callbacks that use the given font metrics. This file only measures text and builds the
 * resulting strings.
 */
#include "shell/text_fitting.h"

#include <QFontMetrics>

#include "actions/window_rules.h"

namespace quelm::shell {
namespace {

const QString kEllipsis = QString::fromLatin1(window_rules::kEllipsis);

// Keeps front characters from the start and back characters from the end with the ellipsis
// between; "abcdefgh" with 2 and 3 gives "ab", the ellipsis, then "fgh".
QString Cut(const QString& text, int front, int back) {
    return text.left(front) + kEllipsis + text.right(back);
}

}  // namespace

QString CutInTheMiddle(const QString& text, const QFontMetrics& font, int width) {
    const window_rules::MiddleCut cut =
        window_rules::CutInTheMiddle(static_cast<int>(text.size()), width, [&](int front, int back) {
            // A negative back means the rules ask for the width of the whole uncut text.
            return font.horizontalAdvance(back < 0 ? text : Cut(text, front, back));
        });
    // When no cut is needed the text comes back unchanged.
    return cut.cut ? Cut(text, cut.front, cut.back) : text;
}

QString WrappedToWidth(const QString& text, const QFontMetrics& font, int width) {
    const std::vector<int> breaks =
        window_rules::LineBreaks(static_cast<int>(text.size()), width,
                                 [&](int from, int to) { return font.horizontalAdvance(text.mid(from, to - from)); });
    QString wrapped = text;
    // Breaks are inserted from the last one backwards, so each insertion leaves the earlier
    // offsets still correct.
    for (auto at = breaks.rbegin(); at != breaks.rend(); ++at) wrapped.insert(*at, QLatin1Char('\n'));
    return wrapped;
}

}  // namespace quelm::shell

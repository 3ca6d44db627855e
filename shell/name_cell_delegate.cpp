/*
 * Draws the Name column's cells with text shortened by CutInTheMiddle to the column width less a
 * margin on each side, and shows tooltips for any cell from the model's ToolTipRole text, wrapped
 * to a width derived from the screen. ShownText is static, so other code can work out the exact
 * text a cell shows at a given width without painting it.
 */
#include "shell/name_cell_delegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QToolTip>

#include "actions/window_rules.h"
#include "shell/text_fitting.h"

namespace quelm::shell {
namespace {

// The room the style leaves around a cell's text, on each side.
int TextMargin(const QStyleOptionViewItem& option) {
    const QStyle* style = option.widget != nullptr ? option.widget->style() : QApplication::style();
    // The focus frame's horizontal margin plus one pixel; with a metric of 2 the margin is 3, so a
    // 100-pixel column leaves 94 pixels for the text.
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
}

}  // namespace

QString NameCellDelegate::ShownText(const QString& text, const QStyleOptionViewItem& option, int columnWidth) {
    return CutInTheMiddle(text, option.fontMetrics, columnWidth - 2 * TextMargin(option));
}

void NameCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.column() != window_rules::NameColumn) return;
    // The cell's own rectangle gives the width, so the cut follows the column as it is resized.
    option->text = ShownText(option->text, *option, option->rect.width());
    // Turns off the style's eliding, which would otherwise add its own ellipsis at the end of text
    // already cut to fit.
    option->textElideMode = Qt::ElideNone;
}

bool NameCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) {
    // Other help events are answered false and left unhandled here.
    if (event == nullptr || view == nullptr || event->type() != QEvent::ToolTip) return false;
    const QString tip = index.data(Qt::ToolTipRole).toString();
    // An empty tip hides any tooltip still showing and still counts as handled.
    if (tip.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    const int width = window_rules::TooltipWidth(view->screen()->availableGeometry().width());
    // As plain text: a name is never markup.
    const QString lines = WrappedToWidth(tip, QFontMetrics(QToolTip::font()), width);
    // WhiteSpacePre keeps the line breaks from WrappedToWidth. Passing the cell's rectangle makes
    // Qt hide the tip once the pointer leaves that cell.
    QToolTip::showText(event->globalPos(), Qt::convertFromPlainText(lines, Qt::WhiteSpacePre), view, option.rect);
    return true;
}

}  // namespace quelm::shell

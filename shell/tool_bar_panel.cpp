/*
 * A fixed-height row of widgets that ends in a stretch, so Append inserts each item before the
 * stretch and the items pack from the left. paintEvent draws a dark-then-light etched line at the
 * top and at the bottom.
 */
#include "shell/tool_bar_panel.h"

#include <QHBoxLayout>
#include <QPainter>

namespace quelm::shell {

ToolBarPanel::ToolBarPanel(QWidget* parent) : QWidget(parent) {
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(0);
    row->addStretch();
}

void ToolBarPanel::Append(QWidget* item) {
    auto* row = static_cast<QHBoxLayout*>(layout());
    // The last slot of the row is the stretch, so count() - 1 puts the item just before it.
    row->insertWidget(row->count() - 1, item);
}

void ToolBarPanel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const int right = width() - 1;
    const int bottom = height() - 1;
    // Each line is two rows, dark above light: rows 0 and 1, and with a height of 28, rows 26 and
    // 27.
    for (const int top : {0, bottom - 1}) {
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(0, top, right, top);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(0, top + 1, right, top + 1);
    }
}

}  // namespace quelm::shell

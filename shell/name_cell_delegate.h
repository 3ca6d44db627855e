// The directory table's cells: a name too long for its column is cut in the
// middle, so that names that differ only at their end stay apart, and its
// tooltip shows it whole, in lines that fit on the screen.
#pragma once

#include <QStyledItemDelegate>

namespace quelm::shell {

class NameCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The text that the cell shows at the given width of its column.
    static QString ShownText(const QString& text, const QStyleOptionViewItem& option, int columnWidth);

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace quelm::shell

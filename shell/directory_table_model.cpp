#include "shell/directory_table_model.h"

namespace quelm::shell {

DirectoryTableModel::DirectoryTableModel(DirectoryTable& table) : table_(table) {
    table_.SetShapeListener([this] {
        // The table has already changed: there is nothing to prepare before it.
        beginResetModel();
        endResetModel();
    });
}

DirectoryTableModel::~DirectoryTableModel() {
    table_.SetShapeListener(nullptr);
}

void DirectoryTableModel::Refresh() {
    emit headerDataChanged(Qt::Horizontal, 0, DirectoryTable::kColumnCount - 1);
    const int rows = rowCount();
    if (rows > 0) emit dataChanged(index(0, 0), index(rows - 1, DirectoryTable::kColumnCount - 1));
}

int DirectoryTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : table_.RowCount() - table_.FixedRowCount();
}

int DirectoryTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : DirectoryTable::kColumnCount;
}

QVariant DirectoryTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // A name too long for its column is cut short; its tooltip shows it whole.
    const bool shown = role == Qt::DisplayRole ||
                       (role == Qt::ToolTipRole && index.column() == DirectoryTable::NameColumn);
    if (!shown) return {};
    return CellText(index.column(), index.row() + table_.FixedRowCount());
}

QVariant DirectoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !HasFixedRow()) return {};
    return CellText(section, 0);
}

Qt::ItemFlags DirectoryTableModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

QVariant DirectoryTableModel::CellText(int column, int row) const {
    if (column == DirectoryTable::NameColumn) return QString::fromLocal8Bit(table_.Name(row));
    return QString::fromLocal8Bit(table_.Cell(column, row));
}

}  // namespace quelm::shell

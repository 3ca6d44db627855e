#include "core/directory_table.h"

#include <algorithm>

namespace quelm {

namespace {
const std::string kEmptyCell;
}

// The header row and one empty row.
DirectoryTable::DirectoryTable() : rows_(2) {}

void DirectoryTable::SetRowCount(int count) {
    count = std::max(count, 1);
    if (count <= fixedRows_) fixedRows_ = count - 1;
    rows_.resize(static_cast<std::size_t>(count));
    if (shapeListener_) shapeListener_();
}

const std::string& DirectoryTable::Cell(int column, int row) const {
    if (column < 0 || column >= kColumnCount || row < 0 || row >= RowCount()) return kEmptyCell;
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void DirectoryTable::SetCell(int column, int row, std::string text) {
    if (column < 0 || column >= kColumnCount || row < 0 || row >= RowCount()) return;
    rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = std::move(text);
}

}  // namespace quelm

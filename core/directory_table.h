// The directory table: the rows of the main window's grid, shared by the
// listing, the layout, the unpack and the archive writing.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace quelm {

class DirectoryTable {
public:
    enum Column { NameColumn = 0, OffsetColumn = 1, SizeColumn = 2 };
    static constexpr int kColumnCount = 3;

    DirectoryTable();

    int RowCount() const { return static_cast<int>(rows_.size()); }
    // A count below 1 sets 1. Cutting the table to no more rows than it has
    // fixed rows cuts the fixed rows too: a table set to 1 row loses its header
    // row for good, also when rows are added again.
    void SetRowCount(int count);
    int FixedRowCount() const { return fixedRows_; }

    // A cell that was never written, or lies outside the table, reads as empty.
    const std::string& Cell(int column, int row) const;
    // Writes a cell inside the table; writes outside it are ignored.
    void SetCell(int column, int row, std::string text);

    // Called after every change of the row count or of the fixed rows, so
    // that a view can re-read the table's shape.
    void SetShapeListener(std::function<void()> listener) { shapeListener_ = std::move(listener); }

private:
    using Row = std::array<std::string, kColumnCount>;
    std::vector<Row> rows_;
    int fixedRows_ = 1;
    std::function<void()> shapeListener_;
};

}  // namespace quelm

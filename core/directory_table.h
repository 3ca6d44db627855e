// The directory table: the rows of the main window's grid, shared by the
// listing, the layout, the unpack and the archive writing.
//
// Every cell reads as text, but a table of a million rows must stay small
// and quick to fill: a row takes 16 bytes besides its name, names share one
// pool, and an Offset or Size cell that holds a number's own text is kept as
// that number. Any other text in those two columns (the titles, or what a
// caller wrote by hand), and a name too long for the pool, is kept aside as
// it stands.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/name_pool.h"
#include "platform/large_memory.h"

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
    std::string Cell(int column, int row) const;
    // The Name cell without a copy; valid until the table next changes.
    std::string_view Name(int row) const;
    // An Offset or Size cell as a signed 32-bit number, as CellToInt32 reads
    // its text: throws InvalidIntegerValue for any other text, empty too.
    std::int32_t Number(int column, int row) const;
    // Writes a cell inside the table; writes outside it are ignored.
    void SetCell(int column, int row, std::string_view text);
    // Writes a whole row inside the table, as SetCell would write its three
    // cells with the numbers as decimal text.
    void SetRow(int row, std::string_view name, std::int32_t offset, std::int32_t size);

    // Takes the rows of source that follow its first in place of this table's,
    // as many as this table has. The first row, the fixed rows and the shape
    // listener stay this table's, and the shape does not change.
    void TakeRowsAfterTheFirst(DirectoryTable&& source);

    // Called after every change of the row count or of the fixed rows, so
    // that a view can re-read the table's shape.
    void SetShapeListener(std::function<void()> listener) { shapeListener_ = std::move(listener); }

private:
    // All zero is a row of empty cells.
    struct Row {
        NamePool::Place nameAt;
        std::uint16_t nameLength;
        std::uint16_t kinds;      // per cell: holds a number, or a text kept aside
        std::int32_t numbers[2];  // the Offset and Size cells
    };

    bool Inside(int column, int row) const;
    void SetName(Row& cells, int row, std::string_view name);
    void SetNumberCell(Row& cells, int column, int row, std::string_view text);
    void KeepTextAside(Row& cells, int column, int row, std::string_view text);
    void DropText(Row& cells, int column, int row);
    void DropRowsFrom(std::size_t firstRow);
    void PackNamesIfWasteful();

    std::vector<Row, platform::LargeBlockAllocator<Row>> rows_;
    NamePool names_;
    std::size_t unusedNameBytes_ = 0;                       // in the pool, of names since overwritten or cut
    std::unordered_map<std::uint64_t, std::string> texts_;  // the cells kept aside
    int fixedRows_ = 1;
    std::function<void()> shapeListener_;
};

}  // namespace quelm

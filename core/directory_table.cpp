/*
 * Keeps each row as a fixed 16-byte record whose kinds bits say, per cell, whether it holds a
 * number or a text kept in the texts_ map; names live in the shared pool, found by place and
 * length. Each write goes through SetName or SetNumberCell, which first drop what the cell held
 * and count its old pool bytes as unused, and a public write ends with PackNamesIfWasteful. Reads
 * check in the same order: number, then text aside, then empty.
 */
#include "core/directory_table.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include "core/cell_numbers.h"

namespace quelm {

namespace {

// The bits of a row's kinds: an Offset or Size cell that holds a number, and
// any cell whose text is kept aside.
constexpr std::uint16_t NumberBit(int column) {
    // Offset gives bit 0 and Size bit 1; only those two columns may be passed.
    return static_cast<std::uint16_t>(1u << (column - DirectoryTable::OffsetColumn));
}
constexpr std::uint16_t TextBit(int column) {
    // Name gives 4, Offset 8 and Size 16, clear of the two number bits.
    return static_cast<std::uint16_t>(4u << column);
}

std::uint64_t TextKey(int column, std::size_t row) {
    // Each cell gets its own key, and every key of a row and the rows after it is at least row
    // times three.
    return row * DirectoryTable::kColumnCount + static_cast<std::uint64_t>(column);
}

// The number whose own decimal text this is, as std::to_string writes it:
// any other text ("007", "+5", "-0") stays text, so it reads back as written.
std::optional<std::int32_t> NumberWithThisText(std::string_view text) {
    const std::optional<std::int32_t> number = ParseInt32(text);
    if (!number) return std::nullopt;
    char digits[12];
    const char* end = std::to_chars(digits, digits + sizeof digits, *number).ptr;
    // "007" parses to 7 but writes back as "7", so it stays text.
    if (std::string_view(digits, static_cast<std::size_t>(end - digits)) != text) return std::nullopt;
    return number;
}

// Names are rewritten whole by every listing and layout; the pool is packed
// once more of it is unused than used, so it stays within twice the names.
constexpr std::size_t kSmallestPackedWaste = 64 << 10;

}  // namespace

// The header row and one empty row.
DirectoryTable::DirectoryTable() : rows_(2) {
    static_assert(sizeof(Row) == 16);
}

void DirectoryTable::SetRowCount(int count) {
    count = std::max(count, 1);
    // With one fixed row, a count of 1 leaves none, so the only row left is no longer a header.
    if (count <= fixedRows_) fixedRows_ = count - 1;
    // Cut rows give up their names and texts before resize forgets them; rows added by resize are
    // all zero, so empty.
    if (static_cast<std::size_t>(count) < rows_.size()) DropRowsFrom(static_cast<std::size_t>(count));
    rows_.resize(static_cast<std::size_t>(count));
    PackNamesIfWasteful();
    if (shapeListener_) shapeListener_();
}

std::string DirectoryTable::Cell(int column, int row) const {
    if (!Inside(column, row)) return {};
    if (column == NameColumn) return std::string(Name(row));
    const Row& cells = rows_[static_cast<std::size_t>(row)];
    if (cells.kinds & NumberBit(column)) return std::to_string(cells.numbers[column - OffsetColumn]);
    if (cells.kinds & TextBit(column)) return texts_.at(TextKey(column, static_cast<std::size_t>(row)));
    return {};
}

std::int32_t DirectoryTable::Number(int column, int row) const {
    if (column != NameColumn && Inside(column, row)) {
        const Row& cells = rows_[static_cast<std::size_t>(row)];
        if (cells.kinds & NumberBit(column)) return cells.numbers[column - OffsetColumn];
    }
    // Any other cell, the Name column too, is read through its text by CellToInt32.
    return CellToInt32(Cell(column, row));
}

std::string_view DirectoryTable::Name(int row) const {
    if (!Inside(NameColumn, row)) return {};
    const Row& cells = rows_[static_cast<std::size_t>(row)];
    if (cells.kinds & TextBit(NameColumn)) return texts_.at(TextKey(NameColumn, static_cast<std::size_t>(row)));
    return names_.At(cells.nameAt, cells.nameLength);
}

void DirectoryTable::SetCell(int column, int row, std::string_view text) {
    if (!Inside(column, row)) return;
    Row& cells = rows_[static_cast<std::size_t>(row)];
    if (column == NameColumn)
        SetName(cells, row, text);
    else
        SetNumberCell(cells, column, row, text);
    PackNamesIfWasteful();
}

void DirectoryTable::SetRow(int row, std::string_view name, std::int32_t offset, std::int32_t size) {
    if (!Inside(NameColumn, row)) return;
    Row& cells = rows_[static_cast<std::size_t>(row)];
    if (cells.kinds & (TextBit(OffsetColumn) | TextBit(SizeColumn))) {
        DropText(cells, OffsetColumn, row);
        DropText(cells, SizeColumn, row);
    }
    SetName(cells, row, name);
    cells.numbers[0] = offset;
    cells.numbers[1] = size;
    cells.kinds |= static_cast<std::uint16_t>(NumberBit(OffsetColumn) | NumberBit(SizeColumn));
    PackNamesIfWasteful();
}

void DirectoryTable::TakeRowsAfterTheFirst(DirectoryTable&& source) {
    // Row 0 is saved as text, since the swap below hands it to source along with every other row.
    std::string first[kColumnCount];
    for (int column = 0; column < kColumnCount; ++column) first[column] = Cell(column, 0);
    // Source is sized first, so the swapped rows match this table's count; this runs source's own
    // shape listener, if it has one.
    source.SetRowCount(RowCount());
    std::swap(rows_, source.rows_);
    std::swap(names_, source.names_);
    std::swap(texts_, source.texts_);
    std::swap(unusedNameBytes_, source.unusedNameBytes_);
    for (int column = 0; column < kColumnCount; ++column) SetCell(column, 0, first[column]);
}

bool DirectoryTable::Inside(int column, int row) const {
    return column >= 0 && column < kColumnCount && row >= 0 && row < RowCount();
}

void DirectoryTable::SetName(Row& cells, int row, std::string_view name) {
    if (cells.kinds & TextBit(NameColumn)) DropText(cells, NameColumn, row);
    // The old name's bytes stay in the pool until a pack; counting them here is what lets the pack
    // happen.
    unusedNameBytes_ += cells.nameLength;
    cells.nameLength = 0;
    // A name too long for the pool is kept aside with length 0, so the pool is never asked for it.
    if (name.size() > NamePool::kLongestText) return KeepTextAside(cells, NameColumn, row, name);
    cells.nameAt = names_.Add(name);
    cells.nameLength = static_cast<std::uint16_t>(name.size());
}

void DirectoryTable::SetNumberCell(Row& cells, int column, int row, std::string_view text) {
    DropText(cells, column, row);
    cells.kinds &= static_cast<std::uint16_t>(~NumberBit(column));
    if (const std::optional<std::int32_t> number = NumberWithThisText(text)) {
        cells.numbers[column - OffsetColumn] = *number;
        cells.kinds |= NumberBit(column);
    } else if (!text.empty()) {
        KeepTextAside(cells, column, row, text);
    }
}

void DirectoryTable::KeepTextAside(Row& cells, int column, int row, std::string_view text) {
    texts_.insert_or_assign(TextKey(column, static_cast<std::size_t>(row)), std::string(text));
    cells.kinds |= TextBit(column);
}

void DirectoryTable::DropText(Row& cells, int column, int row) {
    if (!(cells.kinds & TextBit(column))) return;
    texts_.erase(TextKey(column, static_cast<std::size_t>(row)));
    cells.kinds &= static_cast<std::uint16_t>(~TextBit(column));
}

// Gives up the names and texts of the rows from firstRow on, before they are cut.
void DirectoryTable::DropRowsFrom(std::size_t firstRow) {
    for (std::size_t row = firstRow; row < rows_.size(); ++row) unusedNameBytes_ += rows_[row].nameLength;
    // Keys from firstRow times three on belong to the cut rows only.
    std::erase_if(texts_, [&](const auto& text) { return text.first >= TextKey(0, firstRow); });
}

void DirectoryTable::PackNamesIfWasteful() {
    // Packs only when at least 64 KiB and at least half the pool are unused: 100 KiB unused of 150
    // KiB packs.
    if (unusedNameBytes_ < kSmallestPackedWaste || unusedNameBytes_ < names_.Size() / 2) return;
    NamePool packed;
    // Rows with no pooled name re-add an empty text and get place 0, never read with length 0.
    for (Row& cells : rows_) cells.nameAt = packed.Add(names_.At(cells.nameAt, cells.nameLength));
    names_ = std::move(packed);
    unusedNameBytes_ = 0;
}

}  // namespace quelm

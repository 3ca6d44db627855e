/*
 * Checks DirectoryTable, a grid of name, offset and size cells whose row 0 starts as a fixed
 * header row. The tests pin down several rules: how the row count is clamped and how the fixed row
 * can be lost for good, and that a shape listener fires only on row-count changes. They also check
 * that every cell reads back exactly the text written to it, and that rows taken from another
 * table keep the receiving table's own first row. Number turns a cell's text into an int and
 * throws std::invalid_argument, quoting the text, when the text is not a valid integer.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <stdexcept>
#include <utility>
#include <string>
#include <vector>

#include "core/directory_table.h"

namespace quelm {
namespace {

TEST(DirectoryTable, StartsWithTheHeaderRowAndOneEmptyRow) {
    DirectoryTable table;
    EXPECT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.FixedRowCount(), 1);
    EXPECT_EQ(table.Cell(0, 1), "");
    // Row 7 lies past the table's two rows, yet reading it yields empty text rather than failing.
    EXPECT_EQ(table.Cell(2, 7), "") << "cells outside the table read as empty";
}

TEST(DirectoryTable, RowCountBelowOneSetsOneAndTheHeaderRowIsLostForGood) {
    // The exact value one is included: any count at or below one leaves a single row, and that row
    // is no longer fixed.
    for (int count : {1, 0, -5}) {
        DirectoryTable table;
        table.SetRowCount(count);
        EXPECT_EQ(table.RowCount(), 1) << count;
        EXPECT_EQ(table.FixedRowCount(), 0) << count;
        // Growing the table again does not bring the fixed header row back.
        table.SetRowCount(10);
        EXPECT_EQ(table.FixedRowCount(), 0) << "the header row stays an ordinary row";
    }
}

TEST(DirectoryTable, ShrinkingDropsRowsAndGrowingAddsEmptyOnes) {
    DirectoryTable table;
    table.SetRowCount(3);
    table.SetCell(DirectoryTable::NameColumn, 2, "tank");
    // Shrinking to two rows drops row 2. The following growth adds a fresh empty row, so the
    // earlier "tank" must not reappear.
    table.SetRowCount(2);
    table.SetRowCount(3);
    EXPECT_EQ(table.Cell(DirectoryTable::NameColumn, 2), "");
    EXPECT_EQ(table.FixedRowCount(), 1);
}

TEST(DirectoryTable, ShapeListenerHearsEveryRowCountChange) {
    DirectoryTable table;
    int calls = 0;
    table.SetShapeListener([&] { ++calls; });
    table.SetRowCount(5);
    // SetCell leaves the shape alone, so only the two SetRowCount calls are counted, including the
    // one clamped from 0 to 1.
    table.SetCell(0, 1, "x");
    table.SetRowCount(0);
    EXPECT_EQ(calls, 2);
}

// Offset and Size cells keep numbers compactly; every text must still read
// back exactly as it was written.
TEST(DirectoryTable, EveryCellReadsBackAsWritten) {
    // These texts are ones a numeric store could normalise or reject: "2147483648" is one past
    // INT32_MAX, and others carry leading zeros, signs, spaces, an exponent or the header's own
    // word.
    const char* texts[] = {"0",   "-12", "2147483647", "-2147483648", "2147483648", "007", "+5",
                           "-0",  "-",   " 5",         "5 ",          "Offset",     "",    "4e2"};
    std::vector<std::string> cases(std::begin(texts), std::end(texts));
    cases.push_back(std::string(70000, 'x'));  // longer than a name the pool holds
    for (const std::string& text : cases) {
        DirectoryTable table;
        for (int column = 0; column < DirectoryTable::kColumnCount; ++column) {
            // Writing "earlier" first makes each check cover replacing an existing cell value, not
            // only filling an empty one.
            table.SetCell(column, 1, "earlier");
            table.SetCell(column, 1, text);
            EXPECT_EQ(table.Cell(column, 1), text) << "column " << column;
        }
        // Every column holds the same text, so Name(1) must match whatever the name column
        // received.
        EXPECT_EQ(table.Name(1), text);
    }
}

TEST(DirectoryTable, SetRowWritesTheNameAndTheNumbersAsDecimalText) {
    DirectoryTable table;
    table.SetCell(DirectoryTable::SizeColumn, 1, "Size");
    table.SetRow(1, "hull.tga", -7, 2147483647);
    EXPECT_EQ(table.Cell(DirectoryTable::NameColumn, 1), "hull.tga");
    EXPECT_EQ(table.Name(1), "hull.tga");
    EXPECT_EQ(table.Cell(DirectoryTable::OffsetColumn, 1), "-7");
    EXPECT_EQ(table.Cell(DirectoryTable::SizeColumn, 1), "2147483647");
    // Row 2 is past the last row (RowCount 2 means rows 0 and 1). The write is expected to be
    // ignored without growing the table.
    table.SetRow(2, "outside", 1, 1);
    EXPECT_EQ(table.RowCount(), 2);
}

TEST(DirectoryTable, CutRowsComeBackEmptyAndNamesSurviveManyRewrites) {
    DirectoryTable table;
    // 1001 rows give the header plus rows 1 to 1000.
    table.SetRowCount(1001);
    for (int round = 0; round < 40; ++round)
        for (int row = 1; row <= 1000; ++row) table.SetRow(row, std::string(100, char('a' + round % 26)), row, round);
    table.SetCell(DirectoryTable::OffsetColumn, 1000, "text");
    // Cutting to 999 rows drops rows 999 and 1000. Regrowing must bring them back with empty
    // offset and name cells.
    table.SetRowCount(999);
    table.SetRowCount(1001);
    EXPECT_EQ(table.Cell(DirectoryTable::OffsetColumn, 1000), "");
    EXPECT_EQ(table.Cell(DirectoryTable::NameColumn, 1000), "");
    EXPECT_EQ(table.Name(998), std::string(100, 'n'));
    EXPECT_EQ(table.Cell(DirectoryTable::SizeColumn, 1), "39");
}

TEST(DirectoryTable, TakesTheRowsAfterTheFirstAndKeepsItsOwnFirstRowAndShape) {
    DirectoryTable table;
    table.SetRowCount(4);
    table.SetCell(DirectoryTable::NameColumn, 0, "Name");
    table.SetCell(DirectoryTable::OffsetColumn, 0, "Offset");
    table.SetRow(1, "old", 1, 1);
    int calls = 0;
    // The listener is installed only after setup, so the count reflects only
    // TakeRowsAfterTheFirst, which is expected to make no calls.
    table.SetShapeListener([&] { ++calls; });

    DirectoryTable source;
    source.SetRowCount(3);
    source.SetCell(DirectoryTable::SizeColumn, 0, "source's own");
    source.SetRow(1, "hull", 4, 8);
    source.SetCell(DirectoryTable::OffsetColumn, 2, "007");
    source.SetCell(DirectoryTable::NameColumn, 2, std::string(70000, 'x'));
    // The source has 3 rows and the table 4. Rows 1 and 2 come from the source, row 3 ends up
    // empty, and the source's row 0 (its Size cell) is not taken.
    table.TakeRowsAfterTheFirst(std::move(source));

    EXPECT_EQ(calls, 0);
    EXPECT_EQ(table.RowCount(), 4);
    EXPECT_EQ(table.FixedRowCount(), 1);
    EXPECT_EQ(table.Cell(DirectoryTable::NameColumn, 0), "Name");
    EXPECT_EQ(table.Cell(DirectoryTable::OffsetColumn, 0), "Offset");
    EXPECT_EQ(table.Cell(DirectoryTable::SizeColumn, 0), "");
    EXPECT_EQ(table.Cell(DirectoryTable::NameColumn, 1), "hull");
    EXPECT_EQ(table.Cell(DirectoryTable::SizeColumn, 1), "8");
    EXPECT_EQ(table.Cell(DirectoryTable::OffsetColumn, 2), "007");
    EXPECT_EQ(table.Name(2), std::string(70000, 'x'));
    EXPECT_EQ(table.Cell(DirectoryTable::NameColumn, 3), "") << "a row the source did not have is empty";
}

TEST(DirectoryTable, NumbersReadAsTheirCellsTextParses) {
    DirectoryTable table;
    // Leading zeros and a plus sign are accepted, and INT32_MAX parses exactly.
    for (const auto& [text, number] : {std::pair{"-12", -12}, {"007", 7}, {"+5", 5}, {"2147483647", 2147483647}}) {
        table.SetCell(DirectoryTable::SizeColumn, 1, text);
        EXPECT_EQ(table.Number(DirectoryTable::SizeColumn, 1), number) << text;
    }
    // Empty text, a word, one past INT32_MAX and hex notation must all throw. The message quotes
    // the cell's text.
    for (const char* text : {"", "Size", "2147483648", "-0x1"}) {
        table.SetCell(DirectoryTable::OffsetColumn, 1, text);
        try {
            table.Number(DirectoryTable::OffsetColumn, 1);
            ADD_FAILURE() << text;
        } catch (const std::invalid_argument& failure) {
            EXPECT_EQ(failure.what(), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

}  // namespace
}  // namespace quelm

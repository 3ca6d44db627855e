#include <gtest/gtest.h>

#include "core/directory_table.h"

namespace quelm {
namespace {

TEST(DirectoryTable, StartsWithTheHeaderRowAndOneEmptyRow) {
    DirectoryTable table;
    EXPECT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.FixedRowCount(), 1);
    EXPECT_EQ(table.Cell(0, 1), "");
    EXPECT_EQ(table.Cell(2, 7), "") << "cells outside the table read as empty";
}

TEST(DirectoryTable, RowCountBelowOneSetsOneAndTheHeaderRowIsLostForGood) {
    for (int count : {1, 0, -5}) {
        DirectoryTable table;
        table.SetRowCount(count);
        EXPECT_EQ(table.RowCount(), 1) << count;
        EXPECT_EQ(table.FixedRowCount(), 0) << count;
        table.SetRowCount(10);
        EXPECT_EQ(table.FixedRowCount(), 0) << "the header row stays an ordinary row";
    }
}

TEST(DirectoryTable, ShrinkingDropsRowsAndGrowingAddsEmptyOnes) {
    DirectoryTable table;
    table.SetRowCount(3);
    table.SetCell(DirectoryTable::NameColumn, 2, "tank");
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
    table.SetCell(0, 1, "x");
    table.SetRowCount(0);
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace quelm

// The directory table as the grid shows it. The model reads the core table
// live, cell by cell, so that even a million rows cost no widget items.
// While the table has its fixed row, row 0 is shown as the grid's header and
// the model's rows start at table row 1; once the table lost it, row 0 is an
// ordinary row.
#pragma once

#include <QAbstractTableModel>

#include "core/directory_table.h"

namespace quelm::shell {

class DirectoryTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // Listens to the table's shape: the view re-reads it on every change.
    explicit DirectoryTableModel(DirectoryTable& table);
    ~DirectoryTableModel() override;

    bool HasFixedRow() const { return table_.FixedRowCount() > 0; }
    // Tells the view that cells may have changed (writes to cells are not
    // announced by the table).
    void Refresh();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QVariant CellText(int column, int row) const;

    DirectoryTable& table_;
};

}  // namespace quelm::shell

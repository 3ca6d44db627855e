// The directory as the grid shows it: a row per entry, then an empty row per
// entry that a failed listing or layout did not reach. The model formats the
// cells as they are shown, so that even a million rows cost no widget items.
//
// Under the header "Name", "Offset", "Size" the grid starts with one empty
// row. Once a directory of no entries at all was shown, the header goes for
// the rest of the run: its titles become an ordinary first row, above the
// entries of every later directory.
#pragma once

#include <QAbstractTableModel>

#include "core/directory.h"

namespace quelm::shell {

class DirectoryTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { NameColumn = 0, OffsetColumn = 1, SizeColumn = 2 };
    static constexpr int kColumnCount = 3;

    // Listens to the directory: the view reads it anew on every change.
    explicit DirectoryTableModel(Directory& directory);
    ~DirectoryTableModel() override;

    bool HasHeader() const { return shape_ != Shape::TitlesAsRow; }
    // The entry shown in the index's row, or none.
    const DirectoryEntry* EntryAt(const QModelIndex& index) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    enum class Shape { Start, WithHeader, TitlesAsRow };

    void DirectoryChanged();
    int TitleRows() const { return shape_ == Shape::TitlesAsRow ? 1 : 0; }
    QString CellText(int column, int row) const;

    Directory& directory_;
    Shape shape_ = Shape::Start;
};

}  // namespace quelm::shell

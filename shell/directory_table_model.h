// The directory as the grid shows it, by the rows both windows show
// (window_rules::DirectoryRows). The model formats the cells as they are
// shown, so that even a million rows cost no widget items.
#pragma once

#include <QAbstractTableModel>
#include <string>

#include "actions/window_rules.h"
#include "core/directory.h"

namespace quelm::shell {

class DirectoryTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using Column = window_rules::Column;
    static constexpr Column NameColumn = window_rules::NameColumn;
    static constexpr int kColumnCount = window_rules::kColumnCount;

    // Listens to the directory: the view reads it anew on every change.
    explicit DirectoryTableModel(Directory& directory);
    ~DirectoryTableModel() override;

    bool HasHeader() const { return rows_.HasHeader(); }
    // Shows only the entries whose names contain the filter, in the order.
    void ShowOnly(const std::string& filter, window_rules::RowOrder order);
    const window_rules::RowOrder& Order() const { return rows_.Order(); }
    const std::string& Filter() const { return rows_.Filter(); }
    // The entry shown in the index's row, or none.
    const DirectoryEntry* EntryAt(const QModelIndex& index) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The directory has new entries, and the model has been reset to them;
    // a filter or a sort resets the model without it.
    void DirectoryReplaced();

private:
    void DirectoryChanged();

    Directory& directory_;
    window_rules::DirectoryRows rows_;
};

}  // namespace quelm::shell

/*
 * Presents the directory's shown rows as a Qt table model. The directory's change listener resets
 * the model in full, and filters and sorts reset it through ShowOnly. Each cell's text is read
 * from the rows only when the view asks for it. The constructor installs the listener and the
 * destructor removes it, so the directory does not call into a model that is gone.
 */
#include "shell/directory_table_model.h"

namespace quelm::shell {

DirectoryTableModel::DirectoryTableModel(Directory& directory) : directory_(directory), rows_(directory) {
    directory_.SetChangeListener([this] { DirectoryChanged(); });
}

DirectoryTableModel::~DirectoryTableModel() {
    // Cleared so that a later directory change does not call a lambda that holds this destroyed
    // model.
    directory_.SetChangeListener(nullptr);
}

void DirectoryTableModel::DirectoryChanged() {
    // The directory has already changed: there is nothing to prepare before it.
    beginResetModel();
    rows_.DirectoryChanged();
    endResetModel();
    emit DirectoryReplaced();
}

void DirectoryTableModel::ShowOnly(const std::string& filter, window_rules::RowOrder order) {
    beginResetModel();
    rows_.ShowOnly(filter, order);
    endResetModel();
}

const DirectoryEntry* DirectoryTableModel::EntryAt(const QModelIndex& index) const {
    return index.isValid() ? rows_.EntryAt(index.row()) : nullptr;
}

int DirectoryTableModel::rowCount(const QModelIndex& parent) const {
    // A table has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : rows_.RowCount();
}

int DirectoryTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant DirectoryTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // A name too long for its column is cut short; its tooltip shows it whole.
    const bool shown = role == Qt::DisplayRole || (role == Qt::ToolTipRole && index.column() == NameColumn);
    if (!shown) return {};
    return QString::fromLocal8Bit(rows_.CellText(index.column(), index.row()));
}

QVariant DirectoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only the top header gets titles, and only while the rows have a header.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !HasHeader()) return {};
    if (section < 0 || section >= kColumnCount) return {};
    return QString::fromLatin1(window_rules::kColumnTitles[static_cast<std::size_t>(section)]);
}

Qt::ItemFlags DirectoryTableModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

}  // namespace quelm::shell

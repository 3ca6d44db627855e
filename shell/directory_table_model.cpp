#include "shell/directory_table_model.h"

#include <array>

namespace quelm::shell {
namespace {

constexpr std::array<const char*, DirectoryTableModel::kColumnCount> kTitles = {"Name", "Offset", "Size"};

}  // namespace

DirectoryTableModel::DirectoryTableModel(Directory& directory) : directory_(directory) {
    directory_.SetChangeListener([this] { DirectoryChanged(); });
}

DirectoryTableModel::~DirectoryTableModel() {
    directory_.SetChangeListener(nullptr);
}

void DirectoryTableModel::DirectoryChanged() {
    // The directory has already changed: there is nothing to prepare before it.
    beginResetModel();
    const bool empty = directory_.Entries().empty() && directory_.Unfilled() == 0;
    if (shape_ != Shape::TitlesAsRow) shape_ = empty ? Shape::TitlesAsRow : Shape::WithHeader;
    endResetModel();
}

const DirectoryEntry* DirectoryTableModel::EntryAt(const QModelIndex& index) const {
    if (!index.isValid()) return nullptr;
    const int entry = index.row() - TitleRows();
    if (entry < 0 || static_cast<std::size_t>(entry) >= directory_.Entries().size()) return nullptr;
    return &directory_.Entries()[static_cast<std::size_t>(entry)];
}

int DirectoryTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    if (shape_ == Shape::Start) return 1;
    // The listing and the layout keep the count within an int.
    return TitleRows() + static_cast<int>(directory_.Entries().size() + directory_.Unfilled());
}

int DirectoryTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant DirectoryTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // A name too long for its column is cut short; its tooltip shows it whole.
    const bool shown = role == Qt::DisplayRole || (role == Qt::ToolTipRole && index.column() == NameColumn);
    if (!shown) return {};
    return CellText(index.column(), index.row());
}

QVariant DirectoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !HasHeader()) return {};
    if (section < 0 || section >= kColumnCount) return {};
    return QString::fromLatin1(kTitles[static_cast<std::size_t>(section)]);
}

Qt::ItemFlags DirectoryTableModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

QString DirectoryTableModel::CellText(int column, int row) const {
    if (row < TitleRows()) return QString::fromLatin1(kTitles[static_cast<std::size_t>(column)]);
    const DirectoryEntry* entry = EntryAt(index(row, column));
    if (entry == nullptr) return {};
    switch (column) {
    case NameColumn:
        return QString::fromLocal8Bit(entry->name);
    case OffsetColumn:
        return QString::number(entry->offset);
    default:
        return QString::number(entry->size);
    }
}

}  // namespace quelm::shell

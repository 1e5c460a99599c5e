/*
 * Holds the header texts and the rows of strings for a flat, read-only table view. SetRows
 * replaces all rows inside a model reset, so attached views fetch everything again.
 */
#include "transfer/ui/transferlistmodel.h"

namespace olva::transfer {

TransferListModel::TransferListModel(QStringList headers, QObject* parent)
    : QAbstractTableModel(parent), headers_(std::move(headers)) {}

void TransferListModel::SetRows(std::vector<QStringList> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int TransferListModel::rowCount(const QModelIndex& parent) const {
    // Only the invisible root has children; any valid parent has none, which keeps the model flat.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TransferListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant TransferListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    const QStringList& row = rows_.at(static_cast<size_t>(index.row()));
    // A row shorter than the headers shows empty cells for its missing columns.
    return index.column() < row.size() ? row.at(index.column()) : QString();
}

QVariant TransferListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Row headers count from 1.
    if (orientation == Qt::Vertical) return section + 1;
    return section < headers_.size() ? headers_.at(section) : QString();
}

}  // namespace olva::transfer

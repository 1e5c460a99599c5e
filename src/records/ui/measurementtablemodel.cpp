#include "records/ui/measurementtablemodel.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include "records/recordlisttext.h"
#include "widgets/qtformat.h"

namespace olva::records {

MeasurementTableModel::MeasurementTableModel(QObject* parent)
    : QAbstractTableModel(parent), format_(SystemDateTimeFormat()) {}

int MeasurementTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int MeasurementTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kMeasurementColumnCount;
}

QVariant MeasurementTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const MeasurementRow& row = rows_[static_cast<std::size_t>(index.row())];
    int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
            return Q(MeasurementCellText(row, column, index.row() + 1, birth_, format_));
        case Qt::TextAlignmentRole:
            return column == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                               : QVariant(Qt::AlignCenter);
        case Qt::ForegroundRole:
            if (column == 3) return QBrush(QColor(0, 0, 255));
            if (column == 5) return QBrush(row.MeVota ? QColor(255, 0, 0) : QColor(0, 128, 0));
            return QBrush(Qt::black);
        case Qt::FontRole:
            if (column == 3 || column == 5) {
                QFont font;
                font.setBold(true);
                return font;
            }
            return {};
        default:
            return {};
    }
}

QVariant MeasurementTableModel::headerData(int section, Qt::Orientation orientation,
                                           int role) const {
    if (orientation != Qt::Horizontal) return {};
    MeasurementColumn column = MeasurementColumnAt(section);
    switch (role) {
        case Qt::DisplayRole: return QString::fromUtf8(column.header);
        case Qt::ForegroundRole:
            return column.leftSide ? QBrush(QColor(0, 0, 128)) : QVariant();
        case Qt::FontRole:
            if (column.leftSide) {
                QFont font;
                font.setBold(true);
                return font;
            }
            return {};
        default: return {};
    }
}

void MeasurementTableModel::SetRows(std::vector<MeasurementRow> rows, double subjectBirth) {
    beginResetModel();
    rows_ = std::move(rows);
    birth_ = subjectBirth;
    endResetModel();
}

}  // namespace olva::records

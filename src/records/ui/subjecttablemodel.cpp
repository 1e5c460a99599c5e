#include "records/ui/subjecttablemodel.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QPalette>

#include "records/recordlisttext.h"
#include "widgets/qtformat.h"

namespace olva::records {

SubjectTableModel::SubjectTableModel(SubjectList& list, std::function<double()> now,
                                     QObject* parent)
    : QAbstractTableModel(parent),
      list_(list),
      now_(std::move(now)),
      format_(SystemDateTimeFormat()) {}

int SubjectTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : list_.Count();
}

int SubjectTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kSubjectColumnCount;
}

QVariant SubjectTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= list_.Count()) return {};
    int column = index.column();
    switch (role) {
        case Qt::DisplayRole: {
            const SubjectRecord& s = list_.At(index.row());
            return Q(SubjectCellText(s, column, index.row() + 1, now_(), format_));
        }
        case Qt::TextAlignmentRole:
            return SubjectColumnAt(column).centred
                       ? QVariant(Qt::AlignCenter)
                       : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            if (column == 3) {
                return QBrush(list_.At(index.row()).Sex ? QColor(0, 128, 0) : QColor(255, 0, 0));
            }
            return QBrush(Qt::black);
        case Qt::BackgroundRole:
            if (column == 6) return QApplication::palette().brush(QPalette::Button);
            return {};
        default:
            return {};
    }
}

QVariant SubjectTableModel::headerData(int section, Qt::Orientation orientation,
                                       int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole) return QString::fromUtf8(SubjectColumnAt(section).header);
    return {};
}

void SubjectTableModel::Reset() {
    beginResetModel();
    endResetModel();
}

}  // namespace olva::records

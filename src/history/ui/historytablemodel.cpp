/*
 * Serves the session's cells to a Qt view. It shows the display text, gives the potential column
 * its colour as text colour, draws a bordered level square beside each figure that has a level,
 * and aligns figure and change columns to the right. The model holds the session by reference and
 * keeps no copy of its own. After the session reads anew or its change figure changes, Reset must
 * run so that views ask again.
 */
#include "history/ui/historytablemodel.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>

namespace olva::history {
namespace {

QColor ToQ(Rgb c) { return QColor(c.r, c.g, c.b); }

// A small square in a level colour, as the bars of the analysis show the levels.
QPixmap LevelSquare(Rgb c) {
    // Filled 10 by 10, then outlined: drawRect(0, 0, 9, 9) with a one-pixel pen covers pixels 0 to
    // 9, the square's outermost ring.
    QPixmap square(10, 10);
    square.fill(ToQ(c));
    QPainter p(&square);
    p.setPen(QColor(90, 90, 90));
    p.drawRect(0, 0, 9, 9);
    return square;
}

// Columns kAverageColumn to kAutonomicColumn follow the HistoryFigure order, which the cast in
// data relies on.
bool IsFigureColumn(int column) { return column >= kAverageColumn && column <= kAutonomicColumn; }

}  // namespace

HistoryTableModel::HistoryTableModel(const HistorySession& session, QObject* parent)
    : QAbstractTableModel(parent), session_(session) {}

int HistoryTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : session_.RowCount();
}

int HistoryTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kHistoryColumnCount;
}

QVariant HistoryTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(session_.Cell(index.row(), column).text);
        case Qt::ForegroundRole:
            if (column == kPotentialColumn) return ToQ(session_.Cell(index.row(), column).colour);
            return {};
        case Qt::DecorationRole:
            if (IsFigureColumn(column) &&
                FigureHasLevel(static_cast<HistoryFigure>(column - kAverageColumn))) {
                return LevelSquare(session_.Cell(index.row(), column).colour);
            }
            return {};
        case Qt::TextAlignmentRole:
            // Figures and the two change columns align right; date, time and potential are
            // centred.
            if (column >= kAverageColumn) return int(Qt::AlignRight | Qt::AlignVCenter);
            return int(Qt::AlignCenter);
        default:
            return {};
    }
}

QVariant HistoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Rows are numbered from 1.
    if (orientation == Qt::Vertical) return section + 1;
    QString title = QString::fromUtf8(HistoryColumnTitle(section));
    if (section == kChangeFromPreviousColumn || section == kChangeFromFirstColumn) {
        // The change titles carry the chosen figure's name on a second line, so they follow
        // SetChangeFigure once the model is reset.
        title += "\n" + QString::fromUtf8(InfoOf(session_.ChangeFigure()).name);
    }
    return title;
}

void HistoryTableModel::Reset() {
    // An empty begin/end pair tells views that rows, cells and headers may all have changed; they
    // then read everything from the session again.
    beginResetModel();
    endResetModel();
}

}  // namespace olva::history

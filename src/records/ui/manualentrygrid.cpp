#include "records/ui/manualentrygrid.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "widgets/meridiangrid.h"

namespace olva::records {
ManualEntryGrid::ManualEntryGrid(const DisplayOrder& order, QWidget* parent)
    : QTableWidget(2, 12, parent), positions_(MakeDisplayPositions(order)) {
    setTabKeyNavigation(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    QFont cellFont(QStringLiteral("DejaVu Sans Mono"));
    cellFont.setPointSize(font().pointSize() + 2);
    cellFont.setBold(true);
    SetUpMeridianGrid(*this, order, kManualEntryGridSize, cellFont);
    setStyleSheet(QStringLiteral(
        "QTableWidget::item:selected { background: #fff2a8; color: #000080; }"));
    setToolTip(QStringLiteral("Tab、Enter：下一格　Shift+Tab：上一格　Ctrl+Tab：离开表格"));
}

QTableWidgetItem* ManualEntryGrid::Item(GridCell cell) const {
    return item(cell.row - 1, cell.column - 1);
}

QString ManualEntryGrid::CellTextAt(GridCell cell) const { return Item(cell)->text(); }

void ManualEntryGrid::SetCellTextAt(GridCell cell, const QString& text) { Item(cell)->setText(text); }

GridCell ManualEntryGrid::Current() const {
    const int row = currentRow() < 0 ? 0 : currentRow();
    const int column = currentColumn() < 0 ? 0 : currentColumn();
    return {row + 1, column + 1};
}

void ManualEntryGrid::SetCurrent(GridCell cell) {
    setCurrentCell(cell.row - 1, cell.column - 1);
    fresh_ = true;
}

void ManualEntryGrid::ShowValues(const std::array<double, kPointCount>& values) {
    for (int k = 1; k <= kPointCount; ++k) {
        const double v = values[static_cast<std::size_t>(positions_[static_cast<std::size_t>(k - 1)].point - 1)];
        Item(CellOfPosition(k))->setText(QString::fromStdString(CellText(v)));
    }
}

bool ManualEntryGrid::AnyValue() const {
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 12; ++column) {
            if (!item(row, column)->text().trimmed().isEmpty()) return true;
        }
    }
    return false;
}

std::optional<std::array<double, kPointCount>> ManualEntryGrid::StoredValues() {
    std::array<double, kPointCount> values{};
    for (int k = 1; k <= kPointCount; ++k) {
        const GridCell cell = CellOfPosition(k);
        const QString text = Item(cell)->text();
        std::optional<double> v = StoredValue(text.toStdString());
        if (!v) {
            SetCurrent(cell);
            Report(text);
            return std::nullopt;
        }
        values[static_cast<std::size_t>(positions_[static_cast<std::size_t>(k - 1)].point - 1)] = *v;
    }
    return values;
}

bool ManualEntryGrid::Normalise(int row, int column) {
    QTableWidgetItem* cell = item(row, column);
    if (!cell) return true;
    const CellOutcome out = NormaliseCell(cell->text().toStdString());
    if (!out.valid) {
        Report(cell->text());
        return false;
    }
    cell->setText(QString::fromStdString(out.text));
    if (!out.empty) emit ValueEntered();
    return true;
}

bool ManualEntryGrid::NormaliseCurrent() {
    if (currentRow() < 0 || currentColumn() < 0) return true;
    return Normalise(currentRow(), currentColumn());
}

bool ManualEntryGrid::NormaliseAll() {
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 12; ++column) {
            if (!Normalise(row, column)) {
                setCurrentCell(row, column);
                return false;
            }
        }
    }
    return true;
}

void ManualEntryGrid::Report(const QString& text) {
    if (reporting_) return;
    reporting_ = true;
    if (report_) report_(InvalidNumberText(text.toStdString()));
    reporting_ = false;
}

bool ManualEntryGrid::focusNextPrevChild(bool next) {
    if (NormaliseCurrent()) SetCurrent(NextCellOnTab(Current(), next));
    return true;
}

void ManualEntryGrid::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) &&
        (event->modifiers() & Qt::ControlModifier)) {
        // The explicit way out: on to the next control of the window (or back).
        const bool forward = key == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier);
        QTableWidget::focusNextPrevChild(forward);
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!NormaliseCurrent()) return;
        const GridCell here = Current();
        if (!CellTextAt(here).trimmed().isEmpty()) SetCurrent(NextCellOnEnter(here));
        fresh_ = true;
        return;
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right) {
        if (!NormaliseCurrent()) return;
        QTableWidget::keyPressEvent(event);
        fresh_ = true;
        return;
    }
    if (key == Qt::Key_Backspace) {
        QTableWidgetItem* cell = currentItem();
        if (cell) {
            QString text = cell->text();
            text.chop(1);
            cell->setText(text);
        }
        fresh_ = false;
        return;
    }
    const QString typed = event->text();
    if (typed.size() == 1 && typed.at(0).unicode() < 128) {
        const char c = static_cast<char>(typed.at(0).unicode());
        if (IsCellCharacter(c)) {
            QTableWidgetItem* cell = currentItem();
            if (cell) cell->setText(fresh_ ? typed : cell->text().trimmed() + typed);
            fresh_ = false;
        }
        return;
    }
    if (!typed.isEmpty()) return;  // every other character is dropped
    QTableWidget::keyPressEvent(event);
}

void ManualEntryGrid::mousePressEvent(QMouseEvent* event) {
    const QModelIndex target = indexAt(event->position().toPoint());
    if (target.isValid() && (target.row() != currentRow() || target.column() != currentColumn())) {
        if (!NormaliseCurrent()) return;
        fresh_ = true;
    }
    QTableWidget::mousePressEvent(event);
}

void ManualEntryGrid::focusOutEvent(QFocusEvent* event) {
    QTableWidget::focusOutEvent(event);
    // A message window, a menu or another window taking the focus is not the user leaving
    // the grid for another control of this window.
    if (reporting_ || event->reason() == Qt::PopupFocusReason ||
        event->reason() == Qt::ActiveWindowFocusReason) {
        return;
    }
    NormaliseAll();
}

}  // namespace olva::records

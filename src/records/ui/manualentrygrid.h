#pragma once
// The value grid of the manual entry window: twelve meridian columns in the display order,
// a left and a right row. Typing goes straight into the current cell (only digits, "."
// and "-"); a cell is normalised when it is left, on Enter, Tab and the arrow keys, and all
// cells when the grid loses the focus. Tab stays inside the grid (the values typed next
// would otherwise go into the date, the time or the notes); Ctrl+Tab or a click leaves it. A text that is not a number is reported and keeps
// the cursor where it is.

#include <QTableWidget>
#include <array>
#include <functional>
#include <string>

#include "model/meridianmodel.h"
#include "records/manualentry.h"
#include "widgets/meridiangrid.h"

namespace olva::records {

// Row header, column and row sizes of the grid, in pixels.
inline constexpr MeridianGridSize kManualEntryGridSize{64, 64, 30};

class ManualEntryGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit ManualEntryGrid(const DisplayOrder& order, QWidget* parent = nullptr);

    // Reports a text that is not a number (the window shows the message).
    void SetInvalidReporter(std::function<void(const std::string& text)> report) {
        report_ = std::move(report);
    }

    // Values in point order; a 0 shows as an empty cell.
    void ShowValues(const std::array<double, kPointCount>& values);
    // The stored values of the 24 cells in point order; none (after the report) when a
    // cell is not a number.
    std::optional<std::array<double, kPointCount>> StoredValues();
    bool AnyValue() const;

    // The text of a cell (row 1 left, 2 right; column 1 ... 12) and its position.
    QString CellTextAt(GridCell cell) const;
    void SetCellTextAt(GridCell cell, const QString& text);
    GridCell Current() const;
    void SetCurrent(GridCell cell);

    // Normalises the current cell; false (after the report) when it is not a number.
    bool NormaliseCurrent();
    // Normalises all 24 cells; false at the first that is not a number.
    bool NormaliseAll();

signals:
    // A cell became non-empty by normalisation.
    void ValueEntered();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Tab and Shift+Tab move from cell to cell; Ctrl+Tab and Ctrl+Shift+Tab leave the grid.
    bool focusNextPrevChild(bool next) override;

private:
    bool Normalise(int row, int column);
    void Report(const QString& text);
    QTableWidgetItem* Item(GridCell cell) const;

    DisplayPositions positions_;
    std::function<void(const std::string&)> report_;
    bool fresh_ = true;  // the next character replaces the cell's text
    bool reporting_ = false;
};

}  // namespace olva::records

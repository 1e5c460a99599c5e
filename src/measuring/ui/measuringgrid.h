#pragma once
// The grid of the measuring window: twelve columns headed by the meridians of the display
// order (six under "手部", six under "足部"), a left and a right row, in values or
// quality mode.

#include <QWidget>
#include <vector>

#include "measuring/measuringview.h"
#include "model/measurementrecord.h"
#include "model/meridianmodel.h"

class QLabel;
class QTableWidget;

namespace olva::measuring {

class MeasuringGrid : public QWidget {
    Q_OBJECT
public:
    MeasuringGrid(const MeridianModel& meridians, QWidget* parent = nullptr);

    void Refresh(GridMode mode, const MeasurementRecord& record);
    // Marks the cell of a display position; 0 clears the selection.
    void MarkPosition(int position);
    // Tints the cells of the doubtful points (display positions) in either mode.
    void MarkDoubtful(const std::vector<int>& positions);
    bool Doubtful(int position) const;
    void SetClickable(bool clickable);
    GridMode Mode() const { return mode_; }
    bool Clickable() const { return clickable_; }

    QTableWidget* Table() const { return table_; }
    QLabel* Caption() const { return caption_; }
    // The text and colour of the cell of a display position (for tests).
    QString CellText(int position) const;
    QColor CellColour(int position) const;

signals:
    // Row 1 left, 2 right; column 1 ... 12.
    void Clicked(int row, int column);

private:
    const MeridianModel& meridians_;
    QTableWidget* table_;
    QLabel* caption_;
    QLabel* subtitle_;
    GridMode mode_ = GridMode::kValues;
    bool clickable_ = false;
    std::vector<int> doubtful_;
};

}  // namespace olva::measuring

#pragma once
// The value table of the first page: left and right values of the twelve meridians in
// display order, or their quality scores, with the average and the measuring time.

#include <QWidget>

#include "analysis/energyindices.h"
#include "display/analysisdisplay.h"
#include "model/measurementrecord.h"
#include "model/meridianmodel.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace olva {

class ValueTablePanel : public QWidget {
    Q_OBJECT
public:
    explicit ValueTablePanel(QWidget* parent = nullptr);

    // A new analysis run: the table returns to the values.
    void Show(const MeasurementRecord& record, const EnergyIndices& indices,
              const DisplayPositions& positions, const MeasuringTimeTexts& time);
    void SetMode(ValueTableMode mode);
    ValueTableMode Mode() const { return mode_; }

    QTableWidget* Table() const { return table_; }
    QPushButton* Toggle() const { return toggle_; }
    QLabel* Title() const { return title_; }
    QLabel* Average() const { return average_; }
    // Cell of display position k (1 ... 24).
    int RowOf(int k) const { return (k - 1) % 12 < 6 ? 2 : 3; }
    int ColumnOf(int k) const;

private:
    void Fill();

    QLabel* title_;
    QLabel* subtitle_;
    QPushButton* toggle_;
    QTableWidget* table_;
    QLabel* average_;
    QLabel* date_;
    QLabel* time_;
    QLabel* age_;
    ValueTableMode mode_ = ValueTableMode::kValues;
    MeasurementRecord record_;
    EnergyIndices indices_;
    DisplayPositions positions_{};
};

}  // namespace olva

#pragma once
// The values of one measurement by meridian: a header row of the twelve meridian names
// in the display order, the left-side values under them, then the right-side values.

#include <QTableWidget>
#include <array>

#include "model/meridianmodel.h"

namespace olva::records {

class ValuesPanel : public QTableWidget {
    Q_OBJECT
public:
    ValuesPanel(const DisplayOrder& order, QWidget* parent = nullptr);

    // Values in point order; nullptr empties the value rows.
    void ShowValues(const std::array<double, kPointCount>* values);
    // Columns 75 wide, 57 while the notes panel is shown beside.
    void SetNarrow(bool narrow);

private:
    DisplayOrder order_;
};

// A value as the panel shows it: "%3.1f", a 0 as an empty cell.
QString PanelValueText(double value);

}  // namespace olva::records

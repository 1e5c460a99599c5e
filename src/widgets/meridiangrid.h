#pragma once
// The grid of twelve meridian columns and two side rows that the measuring and manual
// entry windows show, with the band that names its hand and foot halves.

#include <QFont>

#include "model/meridianmodel.h"

class QHBoxLayout;
class QTableWidget;
class QWidget;

namespace olva {

struct MeridianGridSize {
    int rowHeaderWidth;
    int columnWidth;
    int rowHeight;
};

// Columns headed by the meridians' short names in display order, rows "左  侧" and
// "右  侧"; read-only cells, centred in cellFont, one selectable at a time; fixed sections,
// no scroll bars, the table as large as its cells.
void SetUpMeridianGrid(QTableWidget& table, const DisplayOrder& order, MeridianGridSize size,
                       const QFont& cellFont);

// "手部" over the first six columns and "足部" over the last six, for a layout above the
// grid.
QHBoxLayout* LimbBand(const QTableWidget& table, MeridianGridSize size, QWidget* parent);

}  // namespace olva

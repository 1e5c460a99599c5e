#pragma once
// The table under the two-record chart: the 24 compensated values of both records in the
// chart's slot order (display row by row, left point then right point), headed by their
// meridians, and their difference (record 2 minus record 1) coloured by its direction,
// each row labelled with its record's date. One description for the screen and paper.

#include <functional>
#include <string>

#include "charts/chartcanvas.h"
#include "compare/comparetwochart.h"

namespace olva::compare {

struct CompareTableBox {
    int x = 0;
    int y = 0;
    int width = 0;
    double fontPointSize = 8;
    std::string fontName = "Tahoma";
};

// Rows: the meridians, 左/右, record 1, record 2 and the difference.
inline constexpr int kCompareTableRows = 5;

// The difference as the table writes it: one decimal with its sign ("+2.5", "-0.4"),
// "0.0" when it rounds to nothing.
std::string DifferenceText(double difference);
// Red for a rise, blue for a fall, black for none.
Rgb DifferenceColour(double difference);

// The height of one row: 1.5 text heights of the box's font.
int CompareTableRowHeight(ChartCanvas& canvas, const CompareTableBox& box);

// Draws the table from the box's top down (kCompareTableRows rows); the dates are written
// by `shortDate`. Without record 2 its row and the differences stay empty.
void DrawCompareTwoTable(ChartCanvas& canvas, const CompareTwoChartInput& input,
                         const CompareTableBox& box,
                         const std::function<std::string(double)>& shortDate);

}  // namespace olva::compare

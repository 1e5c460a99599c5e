#pragma once
// The four charts of the twenty-four point values in display order, each meridian as a
// pair of slots (left point, right point).

#include "charts/drawchart.h"

namespace olva {

// Deviations from the average as bars.
ChartResult DrawBarChart(ChartCanvas& canvas, const ChartInput& input, const ChartParams& params);
// Each meridian's left and right deviation joined by a line.
ChartResult DrawSlopeCurveChart(ChartCanvas& canvas, const ChartInput& input,
                                const ChartParams& params);
// Compensated values on a fixed 0 ... 150 µA scale.
ChartResult DrawRyodorakuChart(ChartCanvas& canvas, const ChartInput& input,
                               const ChartParams& params);
// Quality scores 0 ... 100.
ChartResult DrawQualityChart(ChartCanvas& canvas, const ChartInput& input,
                             const ChartParams& params);

// Point of slot i (1 ... 24): slot 2k - 1 is the left point of display row k, slot 2k its
// right point.
int SlotPoint(const DisplayOrder& order, int slot);

}  // namespace olva

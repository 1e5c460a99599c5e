#pragma once
// The five-element chart (six sectors, fire split into sovereign and minister fire) in its
// three variants, and the two meridian-clock charts (deviation bars in the order of the
// meridian clock, the meridian of the measuring hour marked).

#include "charts/drawchart.h"

namespace olva {

// params.variant: 1 整合 (both organs), 2 阴脏 (yin organs), 3 阳腑 (yang organs).
ChartResult DrawFiveElementChart(ChartCanvas& canvas, const ChartInput& input,
                                 const ChartParams& params);
// One bar per meridian: the mean of its left and right deviation.
ChartResult DrawMeridianClockA(ChartCanvas& canvas, const ChartInput& input,
                               const ChartParams& params);
// Two bars per meridian: its left and its right point.
ChartResult DrawMeridianClockB(ChartCanvas& canvas, const ChartInput& input,
                               const ChartParams& params);

// Meridian of clock row k (1 ... 12): GB LR LU LI ST SP HT SI BL KI PC TE.
int ClockRowMeridian(int row);
// The row whose two-hour window holds the hour of a date-time: 23:00 - 00:59 row 1 (GB),
// 01:00 - 02:59 row 2 (LR), ..., 21:00 - 22:59 row 12 (TE).
int ClockCurrentRow(double dateTime);

// Radius factor of a five-element value e: 0 at a third of the radius, the average at two
// thirds, twice the average on the circle, held there (kElementHeldFactor); 0 when the
// average is not positive.
inline constexpr double kElementHeldFactor = 1.0;
double ElementRadiusFactor(double value, double average);

}  // namespace olva

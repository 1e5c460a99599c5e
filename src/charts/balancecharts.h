#pragma once
// The eight charts comparing the yin and the yang organ meridian of each element pair, and
// the left and the right side: four line charts of deviations (balance (A)/(B)) and four
// bar charts on the deviation scale (deficiency-excess (A)/(B)).

#include "charts/drawchart.h"

namespace olva {

ChartResult DrawYinYangBalanceA(ChartCanvas& canvas, const ChartInput& input,
                                const ChartParams& params);
ChartResult DrawYinYangBalanceB(ChartCanvas& canvas, const ChartInput& input,
                                const ChartParams& params);
ChartResult DrawQiBloodBalanceA(ChartCanvas& canvas, const ChartInput& input,
                                const ChartParams& params);
ChartResult DrawQiBloodBalanceB(ChartCanvas& canvas, const ChartInput& input,
                                const ChartParams& params);

ChartResult DrawYinYangDeficiencyExcessA(ChartCanvas& canvas, const ChartInput& input,
                                         const ChartParams& params);
ChartResult DrawYinYangDeficiencyExcessB(ChartCanvas& canvas, const ChartInput& input,
                                         const ChartParams& params);
ChartResult DrawQiBloodDeficiencyExcessA(ChartCanvas& canvas, const ChartInput& input,
                                         const ChartParams& params);
ChartResult DrawQiBloodDeficiencyExcessB(ChartCanvas& canvas, const ChartInput& input,
                                         const ChartParams& params);

// Colour of a pair mean's deviation d by the three bands (a value on a limit falls into
// the farther band).
Rgb PairDeviationColour(double d, const EnergyIndices& indices);

}  // namespace olva

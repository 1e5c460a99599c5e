#pragma once
// The three charts of the summary indices: the energy balance chart (upper/lower and
// left/right ratios in a four-quadrant field, gauges for yin/yang, body energy and the
// autonomic ratio), the E.C.I. chart (meridian balances as a rose, the point-balance
// table) and the autonomic balance chart (the eight group means as a rose).

#include "charts/drawchart.h"

namespace olva {

ChartResult DrawEnergyBalanceChart(ChartCanvas& canvas, const ChartInput& input,
                                   const ChartParams& params);
ChartResult DrawEciChart(ChartCanvas& canvas, const ChartInput& input, const ChartParams& params);
ChartResult DrawAutonomicBalanceChart(ChartCanvas& canvas, const ChartInput& input,
                                      const ChartParams& params);

// Marker colour of a graded level: 0 lime, beyond 2 in size red, otherwise signal yellow.
Rgb LevelMarkerColour(int level);
// The main marker of the energy balance chart: lime only when both levels are 0, red when
// either is beyond 2 in size.
Rgb MainMarkerColour(int upperLowerLevel, int leftRightLevel);

// E.C.I. rose sector of a meridian balance: from 8 normal, from 7 attention, else warning.
Rgb EciSectorColour(double balance);
// E.C.I. table value: from 8 value green, from 7 olive, else red.
Rgb EciValueColour(double balance);
// Mean of the point balances of a meridian's left and right point.
double MeridianBalanceOf(const EnergyIndices& indices, int meridian);

// The autonomic rose's sectors clockwise from twelve o'clock: groups 3 4 7 8 6 5 2 1.
int AutonomicSectorGroup(int sector);

}  // namespace olva

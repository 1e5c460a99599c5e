#pragma once
// The chart of the multiple comparison: the compensated point values of every chosen
// entry as one curve each on a common scale (180 µA fill the height), with a legend and,
// for the entry chosen in the list, its physiological bounds. One description drawn on
// the screen panel and on a printed page.

#include "charts/chartcanvas.h"
#include "charts/chartframe.h"
#include "compare/compareselection.h"
#include "model/meridianmodel.h"

namespace olva::compare {

struct MultiCompareChartInput {
    const CompareSelection* selection = nullptr;
    // The entry chosen in the list (1 ... Count()); 0 draws no bounds.
    int selected = 0;
    DisplayOrder order = TableOrder();
};

// The plot: axis at x = L, baseline at y = top + H, width W.
struct MultiComparePlot {
    int L = 0;
    int top = 0;
    int W = 0;
    int H = 0;
};
// Screen: L = 30, W = panel width - 30, H = panel height - 30. Paper: the frame of
// params.paperFrame (x0, Y, W = 150 mm, H = 100 mm).
MultiComparePlot MultiComparePlotOf(const ChartParams& params);

// y of a value: top + H - round(H / 180 * v); nothing is held, so a value above 180 µA
// stands above the plot.
int MultiCompareY(const MultiComparePlot& plot, double microAmps);

// The entry (1 ... count) whose screen legend (its number, line and marker) stands at
// (x, y) of a panel that wide; 0 for none.
int MultiCompareLegendAt(int panelWidth, int count, int x, int y);

void DrawMultiCompareChart(ChartCanvas& canvas, const MultiCompareChartInput& input,
                           const ChartParams& params);

}  // namespace olva::compare

#pragma once
// The chart of the two-record comparison: two stacked deviation panels, record 1 above and
// record 2 below, each against its own average, as bars or as a curve. One description
// drawn on the screen panel and on a printed page.

#include "charts/chartcanvas.h"
#include "charts/chartframe.h"
#include "compare/comparerecord.h"
#include "model/meridianmodel.h"

namespace olva::compare {

struct CompareTwoChartInput {
    const CompareRecord* record1 = nullptr;
    // Null until the user chose the record to compare with: its panel then shows only its
    // frame, average line, ticks, grid and labels.
    const CompareRecord* record2 = nullptr;
    DisplayOrder order = TableOrder();
    bool curve = false;
};

// One panel in absolute device units: plot from L to L + W, top T, bottom Bt, average
// line M.
struct ComparePanel {
    int L = 0;
    int W = 0;
    int T = 0;
    int Bt = 0;
    int M = 0;
    double h = 0;  // Bt - T
};

// Screen (params.paper false): the panel of params.panelWidth x panelHeight. Paper: the
// frame's left edge x0, top Y and width W of params.paperFrame, panels of 70 mm.
ComparePanel CompareTwoPanelOf(const ChartParams& params, int panel);

// Where a deviation stands in the panel: y = round(M - d * (h/2) / A) above the average
// line, round(M + |d| * (h/2) / A) below it, held at T above the panel and at Bt below
// it. A is the record's average; an average of 0 counts as 1, on screen and on paper.
int CompareDeviationY(const ComparePanel& panel, double deviation, double average);

// Screen panel is erased by the caller; on paper the chart title and header are the
// print job's.
void DrawCompareTwoChart(ChartCanvas& canvas, const CompareTwoChartInput& input,
                         const ChartParams& params);

// The frame height a printed chart needs below its top Y (down to panel 2's red labels).
int PrintedCompareTwoHeight(int dpi, int lineHeight);

}  // namespace olva::compare

#pragma once
// Drawing a chart: one function per chart, called alike for the screen panel and for
// paper. See WRITING_CHARTS.md beside this file for how a chart function is written.

#include <string>

#include "charts/chartcanvas.h"
#include "charts/chartframe.h"
#include "charts/chartinput.h"
#include "charts/chartkind.h"

namespace olva {

struct ChartResult {
    bool drawn = true;
    // The reader's error of a background picture that could not be read; the chart then
    // stopped after skipping the picture.
    std::string pictureError;
};

using ChartFunction = ChartResult (*)(ChartCanvas& canvas, const ChartInput& input,
                                      const ChartParams& params);

// The function of a chart kind, or nullptr while the kind has none yet.
ChartFunction ChartFunctionOf(ChartKind kind);

// Draws the chosen chart; a kind without a function draws its frame labelled by its title
// (drawn = false then).
ChartResult DrawChart(ChartCanvas& canvas, ChartChoice choice, const ChartInput& input,
                      const ChartParams& params);

// The plot frame of a chart and its title in the middle, for kinds not drawn yet.
void DrawChartFrameOnly(ChartCanvas& canvas, ChartChoice choice, const ChartParams& params);

// The page state a printed chart reads and advances (the report owns it).
struct PrintedChartState {
    int y = 0;            // top of the next line
    int lineHeight = 0;   // lh
    int usableWidth = 0;  // w
    int dpi = 600;        // horizontal resolution
    bool monochrome = false;
    double fontPointSize = 10;  // the report font size
    std::string fontName = "Tahoma";
};

// Draws a chart onto the current page: frame below the position, the printed title in
// blue centred on the page, the chart (through the monochrome conversion when asked), and
// advances y past it. The page break before it is the report's (ChartNeedsNewPage).
ChartResult PrintChart(ChartCanvas& page, ChartChoice choice, const ChartInput& input,
                       PrintedChartState& state);

}  // namespace olva

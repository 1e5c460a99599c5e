#pragma once
// Building blocks the charts share: rounding to device units, lines, and for the bar-like
// charts axes, divider, grid, ticks, bars and the background picture.

#include <string>

#include "charts/chartcanvas.h"
#include "charts/chartframe.h"
#include "charts/chartinput.h"
#include "charts/marks.h"

namespace olva {

enum class BackgroundPicture;
struct ChartResult;

// Rounds to the nearest device unit, keeping absurd values inside the int range (NaN is 0).
int Round(double v);

// A line from (x1, y1) to (x2, y2) in the canvas's pen.
void Line(ChartCanvas& canvas, int x1, int y1, int x2, int y2);

BandLimits BandLimitsOf(const EnergyIndices& indices);

// Vertical axis from the frame top to its bottom and the baseline across the plot (on
// paper 2 mm longer to the right).
void DrawBarAxes(ChartCanvas& canvas, const ChartLayout& layout);
// The average at the baseline, navy "%5.1f".
void DrawBaselineAverage(ChartCanvas& canvas, const ChartLayout& layout, double average);
// Hand/foot divider at half width from H up to topY (from the frame top).
void DrawDivider(ChartCanvas& canvas, const ChartLayout& layout, int topY, int screenWidth = 2);
// Navy dotted lines at the row borders j = 1 ... 12 except 6, from topY to H; odd borders
// stop at oddBottom when given (>= 0).
void DrawRowBorders(ChartCanvas& canvas, const ChartLayout& layout, int topY, int oddBottom = -1);
// Grey dotted lines through the row centres from topY to bottomY.
void DrawRowCentreLines(ChartCanvas& canvas, const ChartLayout& layout, int topY, int bottomY);
// Ticks at H/20*j, j = 1 ... 18 except 10 (2 mm long on paper).
void DrawBarTicks(ChartCanvas& canvas, const ChartLayout& layout);

// Deviation-scale position held inside the frame (top at 5, bottom at H - 5 on screen,
// H - mm(1) on paper).
int HeldDeviationY(const ChartLayout& layout, double deviation, double average);
// A bar from the baseline to the held position of the deviation, black outline.
void DrawDeviationBar(ChartCanvas& canvas, const ChartLayout& layout, int x1, int x2,
                      double deviation, double average, Rgb fill);

// Draws the picture centred over the plot with its top at y = 50 (screen only). False with
// the reader's error in the result when it cannot be read: the chart then stops.
bool DrawChartPicture(ChartCanvas& canvas, const ChartLayout& layout, const ChartParams& params,
                      BackgroundPicture picture, ChartResult& result);

// Meridian deviation: mean of the deviations of its left and right point.
double MeridianDeviation(const EnergyIndices& indices, int m);

// The box a text covers, in device units.
struct TextBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
TextBox BoxOfText(ChartCanvas& canvas, int x, int y, const std::string& text);
bool BoxesOverlap(const TextBox& a, const TextBox& b);

// Top of a text held inside the screen panel (0 ... panel height - text height), so that
// a scale label at an edge of the panel is read whole.
int HeldTextTop(int y, int textHeight, int panelHeight);

// The fixed column order of the balance charts: yin meridians of the six element pairs,
// then their yang meridians (LR HT PC SP LU KI GB SI TE ST LI BL).
int OrganColumnMeridian(int column);

}  // namespace olva

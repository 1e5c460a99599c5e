#pragma once
// The marks several charts share: band lines with their labels, the average label, side
// arrows, pair alerts, the state legend and the meridian labels under paired bars.

#include <array>
#include <functional>
#include <string>

#include "charts/chartcanvas.h"
#include "charts/chartframe.h"

namespace olva {

struct BandLimits {
    double HighWarning = 0;
    double HighAttention = 0;
    double LowAttention = 0;
    double LowWarning = 0;
};

// Maps a deviation from the average to a y measured from the frame top.
using DeviationToY = std::function<int(double deviation)>;

// Sets the chart font (the panel's or the report's) in the given colour.
void SetChartFont(ChartCanvas& canvas, const ChartLayout& layout, Rgb colour, bool bold = false);

// Text centred on x (half its width to the left).
void TextCentred(ChartCanvas& canvas, int cx, int y, const std::string& text);

// Text centred on x in the chart font and colour. On paper, where the report font can be
// wider than a slot, the font is made smaller (down to 5 points) until the text fits
// maxWidth, so that neighbouring labels never run into each other.
void TextCentredFitted(ChartCanvas& canvas, const ChartLayout& layout, Rgb colour, int cx, int y,
                       const std::string& text, int maxWidth);

// Four dotted lines from x1 to x2: red at +HighWarning and -LowWarning, olive at
// +HighAttention and -LowAttention. On paper a line lying outside the frame is left out.
// With labels the limit is written as a value ("%5.1f" of average +- limit) beside it.
void DrawBandLines(ChartCanvas& canvas, const ChartLayout& layout, const BandLimits& limits,
                   const DeviationToY& yOf, int x1, int x2, bool labels, double average);

// A value written beside a horizontal line at y (from the frame top): on screen at
// (screenX, line - screenRaise), on paper right-aligned paperLeftMm left of the frame and
// 2 mm above the line.
void DrawLineLabel(ChartCanvas& canvas, const ChartLayout& layout, int lineY,
                   const std::string& text, int screenX = 10, int screenRaise = 8,
                   double paperLeftMm = 3);

// Side arrow over a slot centred at cx for a -2..2 imbalance state s (left larger: bar and
// triangle pointing right; right larger: the mirror). stateColours picks attention and
// warning colours (bar and slope-curve charts on screen) instead of signal yellow and red.
void DrawSideArrow(ChartCanvas& canvas, const ChartLayout& layout, int cx, int state,
                   bool stateColours);

// 0 when the two compared values differ by less than diffAttention, 1 from diffAttention,
// 2 from diffWarning.
int PairAlertLevel(double difference, double diffAttention, double diffWarning);
// A bar under an upward triangle over a column centred at cx, yellow (1) or red (2).
void DrawPairAlert(ChartCanvas& canvas, const ChartLayout& layout, int cx, int level);

struct LegendStyle {
    // Screen: swatch x from L + round(W/24*k) + x1Offset to L + round(W/24*k + x2Offset),
    // y from y1 to y2; the word at L + round(W*k/24 + 32), y = 4, in blue.
    int x1Offset = 2;
    double x2Offset = 25;
    int y1 = 0;
    int y2 = 20;
    // Paper: items at k = 14, 18, 22, one line above the frame, black words.
    double paperWidthMm = 5;
    double paperHeightMm = 4;
    double paperWordMm = 8;     // word start right of the swatch start
    double paperWordRaiseMm = 0;
    bool paperCentred = false;  // swatch centred on the item's x
    int paperOutline = -1;      // outline width; -1 the chart's outline width
};

void DrawStateLegend(ChartCanvas& canvas, const ChartLayout& layout, const LegendStyle& style,
                     const std::array<std::string, 3>& words, const std::array<Rgb, 3>& fills);
inline const std::array<std::string, 3> kStateWords{"正常", "注意", "警告"};
inline const std::array<Rgb, 3> kStateFills{colours::kNormal, colours::kAttention,
                                            colours::kWarning};

// Under the twelve display rows: the meridian names in green at nameY, their elements in
// blue at elementY (absolute y), and in red at redY "左    右" under rows 1 and 7
// ("左   右" on paper), "Hand  手" under row 4 and "Foot 足" under row 10.
void DrawMeridianLabels(ChartCanvas& canvas, const ChartLayout& layout,
                        const std::array<int, 12>& displayOrder, int nameY, int elementY,
                        int redY);

// The common placement of those labels: H - 46, H - 30, H - 15 on screen; H - 7 mm,
// H - 3 mm, H + 2 mm on paper.
void DrawMeridianLabelsUnderBars(ChartCanvas& canvas, const ChartLayout& layout,
                                 const std::array<int, 12>& displayOrder);

// Short name (column 1) and element (column 4) of meridian m.
std::string MeridianShortName(int m);
std::string MeridianElement(int m);

}  // namespace olva

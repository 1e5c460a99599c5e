/*
 * Drawing helpers shared by the bar-style charts, all working in ChartLayout coordinates. x values
 * are absolute, while y values are measured from the frame top and made absolute through layout.Y.
 * The line and bar helpers set their own pen (and brush) before drawing. Screen and paper differ
 * only through the layout's widths and millimetre lengths.
 */
#include "charts/chartkit.h"

#include <algorithm>
#include <cmath>

#include "charts/backgroundpicture.h"
#include "charts/chartformat.h"
#include "charts/drawchart.h"
#include "charts/scales.h"

namespace olva {

int Round(double v) {
    if (std::isnan(v)) return 0;
    // Clamping to ±1e6 keeps lround's result inside int. An infinite value thus becomes 1000000.
    return static_cast<int>(std::lround(std::clamp(v, -1.0e6, 1.0e6)));
}

void Line(ChartCanvas& canvas, int x1, int y1, int x2, int y2) {
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

BandLimits BandLimitsOf(const EnergyIndices& indices) {
    return BandLimits{indices.HighWarning, indices.HighAttention, indices.LowAttention,
                      indices.LowWarning};
}

void DrawBarAxes(ChartCanvas& canvas, const ChartLayout& layout) {
    canvas.SetPen(Pen{colours::kBlack, layout.AxisWidth(), PenStyle::kSolid});
    Line(canvas, layout.L, layout.Y(0), layout.L, layout.Y(layout.H));
    const int right = layout.L + layout.W + (layout.paper ? layout.Mm(2) : 0);
    Line(canvas, layout.L, layout.Y(layout.B), right, layout.Y(layout.B));
}

void DrawBaselineAverage(ChartCanvas& canvas, const ChartLayout& layout, double average) {
    SetChartFont(canvas, layout, colours::kNavy);
    DrawLineLabel(canvas, layout, layout.B, FormatFixed(average, 5, 1));
}

void DrawDivider(ChartCanvas& canvas, const ChartLayout& layout, int topY, int screenWidth) {
    canvas.SetPen(Pen{colours::kBlack, layout.AxisWidth(screenWidth), PenStyle::kSolid});
    const int x = layout.L + layout.W / 2;
    Line(canvas, x, layout.Y(layout.H), x, layout.Y(topY));
}

void DrawRowBorders(ChartCanvas& canvas, const ChartLayout& layout, int topY, int oddBottom) {
    canvas.SetPen(Pen{colours::kNavy, layout.GridWidth(), PenStyle::kDotted});
    for (int j = 1; j <= 12; ++j) {
        // Border 6 lies at half width, the divider's place, which DrawDivider draws in its own
        // pen.
        if (j == 6) continue;
        // Border j stands j twelfths across W. With W = 915, border 1 is at L + 76.
        const int x = layout.L + Round(layout.W / 12.0 * j);
        const int bottom = (oddBottom >= 0 && j % 2 == 1) ? oddBottom : layout.H;
        Line(canvas, x, layout.Y(topY), x, layout.Y(bottom));
    }
}

void DrawRowCentreLines(ChartCanvas& canvas, const ChartLayout& layout, int topY, int bottomY) {
    canvas.SetPen(Pen{colours::kGrey, layout.GridWidth(), PenStyle::kDotted});
    for (int k = 1; k <= 12; ++k) {
        const int x = layout.RowCentre(k);
        Line(canvas, x, layout.Y(topY), x, layout.Y(bottomY));
    }
}

void DrawBarTicks(ChartCanvas& canvas, const ChartLayout& layout) {
    canvas.SetPen(Pen{colours::kBlack, layout.paper ? layout.GridWidth() : 1, PenStyle::kSolid});
    // Screen ticks are W / 80 long, 11 pixels at W = 915.
    const int length = layout.paper ? layout.Mm(2) : layout.W / 80;
    for (int j = 1; j <= 18; ++j) {
        // j = 10 falls at H / 2, on the baseline DrawBarAxes already draws.
        if (j == 10) continue;
        const int y = layout.Y(Round(layout.H / 20.0 * j));
        Line(canvas, layout.L, y, layout.L + length, y);
    }
}

int HeldDeviationY(const ChartLayout& layout, double deviation, double average) {
    const int bottom = layout.paper ? layout.H - layout.Mm(1) : layout.H - 5;
    return HoldY(DeviationY(deviation, average, layout.B), 5, bottom);
}

void DrawDeviationBar(ChartCanvas& canvas, const ChartLayout& layout, int x1, int x2,
                      double deviation, double average, Rgb fill) {
    const int y = HeldDeviationY(layout, deviation, average);
    canvas.SetPen(Pen{colours::kBlack, layout.OutlineWidth(), PenStyle::kSolid});
    canvas.SetBrush(Brush{fill, BrushStyle::kSolid});
    // The bar spans from the held position to the baseline, whichever is higher, so deviations on
    // either side give a proper rectangle.
    const int top = std::min(y, layout.B), bottom = std::max(y, layout.B);
    canvas.Rectangle(x1, layout.Y(top), x2, layout.Y(bottom));
}

bool DrawChartPicture(ChartCanvas& canvas, const ChartLayout& layout, const ChartParams& params,
                      BackgroundPicture picture, ChartResult& result) {
    // On paper, or with no picture source, nothing is drawn and the call counts as success, so the
    // chart goes on.
    if (layout.paper || params.pictures == nullptr) return true;
    std::string error;
    const Bitmap* bitmap = params.pictures->Picture(picture, &error);
    if (bitmap == nullptr) {
        result.drawn = false;
        result.pictureError = error;
        return false;
    }
    // Centred over the plot: with W = 915 and a 400-pixel bitmap, x = L + Round(257.5) = L + 258.
    canvas.DrawBitmap(layout.L + Round(layout.W / 2.0 - bitmap->width / 2.0), 50, *bitmap);
    return true;
}

double MeridianDeviation(const EnergyIndices& indices, int m) {
    return (indices.Deviation[LeftPoint(m) - 1] + indices.Deviation[RightPoint(m) - 1]) / 2;
}

TextBox BoxOfText(ChartCanvas& canvas, int x, int y, const std::string& text) {
    return TextBox{x, y, canvas.TextWidth(text), canvas.TextHeight(text)};
}

bool BoxesOverlap(const TextBox& a, const TextBox& b) {
    // Half-open test: boxes that only touch along an edge do not overlap.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

int HeldTextTop(int y, int textHeight, int panelHeight) {
    // std::max keeps the upper bound at least 0 for text taller than the panel, so clamp stays
    // valid and such text sits at 0.
    return std::clamp(y, 0, std::max(0, panelHeight - textHeight));
}

int OrganColumnMeridian(int column) {
    // Columns 1 … 6 take the yin meridian of pair k, and 7 … 12 the yang meridian of pair column −
    // 6. For example, column 8 gives pair 2's yang meridian.
    const int k = column <= 6 ? column : column - 6;
    const ElementPair pair = ElementPairOf(k);
    return column <= 6 ? pair.yinMeridian : pair.yangMeridian;
}

}  // namespace olva

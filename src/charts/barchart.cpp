// The bar chart and the slope curve: deviations from the average on the deviation scale.
#include <cmath>

#include "charts/chartkit.h"
#include "charts/scales.h"
#include "charts/valuecharts.h"

namespace olva {

namespace {

void SideArrows(ChartCanvas& canvas, const ChartLayout& layout, const ChartInput& input) {
    for (int k = 1; k <= 12; ++k) {
        const int m = input.displayOrder[k - 1];
        DrawSideArrow(canvas, layout, layout.RowCentre(k), input.indices.SideState[m - 1], true);
    }
}

void BandLinesWithLabels(ChartCanvas& canvas, const ChartLayout& layout, const EnergyIndices& e) {
    DrawBandLines(
        canvas, layout, BandLimitsOf(e),
        [&](double d) { return DeviationY(d, e.Average, layout.B); }, layout.L,
        layout.L + layout.W, true, e.Average);
}

}  // namespace

int SlotPoint(const DisplayOrder& order, int slot) {
    const int m = order[(slot + 1) / 2 - 1];
    return slot % 2 == 1 ? LeftPoint(m) : RightPoint(m);
}

ChartResult DrawBarChart(ChartCanvas& canvas, const ChartInput& input, const ChartParams& params) {
    const ChartLayout layout(params);
    const EnergyIndices& e = input.indices;

    DrawBarAxes(canvas, layout);
    DrawBaselineAverage(canvas, layout, e.Average);
    DrawDivider(canvas, layout, layout.paper ? layout.H - (layout.H / 10) * 9 : layout.H / 8);
    DrawRowBorders(canvas, layout, layout.H / 6);
    DrawRowCentreLines(canvas, layout, layout.B, layout.H - Round(layout.H / 10.0));

    for (int i = 1; i <= 24; ++i) {
        const int p = SlotPoint(input.displayOrder, i);
        DrawDeviationBar(canvas, layout, layout.SlotStart(i), layout.SlotStart(i + 1),
                         e.Deviation[p - 1], e.Average, StateColour(e.PointState[p - 1]));
    }
    SideArrows(canvas, layout, input);
    BandLinesWithLabels(canvas, layout, e);
    DrawBarTicks(canvas, layout);
    DrawMeridianLabelsUnderBars(canvas, layout, input.displayOrder);

    LegendStyle legend;
    legend.paperOutline = layout.Mm(1) / 6;
    DrawStateLegend(canvas, layout, legend, kStateWords, kStateFills);
    return {};
}

ChartResult DrawSlopeCurveChart(ChartCanvas& canvas, const ChartInput& input,
                                const ChartParams& params) {
    const ChartLayout layout(params);
    const EnergyIndices& e = input.indices;

    DrawBarAxes(canvas, layout);
    DrawBaselineAverage(canvas, layout, e.Average);
    DrawDivider(canvas, layout, layout.paper ? layout.H / 16 : layout.H / 14);
    DrawRowBorders(canvas, layout, layout.paper ? layout.H / 14 : layout.H / 12);
    DrawRowCentreLines(canvas, layout, layout.paper ? layout.H / 12 : layout.H / 10,
                       layout.H - Round(layout.H / 10.0));

    // A point above the frame is held at 5 (2 mm on paper), below it at H - 5 (H - 1 mm).
    auto position = [&](int p) {
        const int y = DeviationY(e.Deviation[p - 1], e.Average, layout.B);
        return layout.paper ? HoldY(y, layout.Mm(2), layout.H - layout.Mm(1))
                            : HoldY(y, 5, layout.H - 5);
    };
    const double slot = layout.W / 24.0;
    const int inset = layout.Len(2, 0.3);
    const int insetRight = layout.Len(1, 0.3);
    const int half = layout.Len(5, 0.6);
    for (int k = 1; k <= 12; ++k) {
        const int m = input.displayOrder[k - 1];
        const int left = LeftPoint(m), right = RightPoint(m);
        const int yL = position(left), yR = position(right);
        const bool rightHigher = e.Deviation[right - 1] > e.Deviation[left - 1];
        canvas.SetPen(Pen{rightHigher ? colours::kBlue : colours::kRed, layout.Len(2, 0.3),
                          PenStyle::kDotted});
        canvas.MoveTo(layout.L + Round(slot * (2 * k - 2) + layout.W / 48.0), layout.Y(yL));
        canvas.LineTo(layout.L + Round(slot * (2 * k - 1) + layout.W / 48.0), layout.Y(yR));

        canvas.SetPen(Pen{colours::kBlack, layout.Len(1, 0.2), PenStyle::kSolid});
        const int points[2] = {left, right};
        const int ys[2] = {yL, yR};
        for (int s = 0; s < 2; ++s) {
            const int start = layout.SlotStart(2 * k - 1 + s);
            canvas.SetBrush(Brush{StateColour(e.PointState[points[s] - 1]), BrushStyle::kSolid});
            canvas.Rectangle(start + inset, layout.Y(ys[s] - half),
                             start + Round(slot) - insetRight, layout.Y(ys[s] + half));
        }
    }
    SideArrows(canvas, layout, input);
    BandLinesWithLabels(canvas, layout, e);
    DrawBarTicks(canvas, layout);
    DrawMeridianLabelsUnderBars(canvas, layout, input.displayOrder);

    LegendStyle legend;
    legend.x1Offset = 10;
    legend.x2Offset = 23;
    legend.y1 = 5;
    legend.y2 = 17;
    legend.paperWidthMm = 3;
    legend.paperHeightMm = 3;
    legend.paperWordMm = 5;
    legend.paperWordRaiseMm = 1;
    DrawStateLegend(canvas, layout, legend, kStateWords, kStateFills);
    return {};
}

}  // namespace olva

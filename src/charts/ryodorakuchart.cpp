// The Ryodoraku chart: compensated values on a fixed 0 ... 150 µA scale, a 50-pixel band
// under the plot holding the labels on screen.
#include <algorithm>
#include <cmath>

#include "charts/chartformat.h"
#include "charts/chartkit.h"
#include "charts/scales.h"
#include "charts/valuecharts.h"

namespace olva {

ChartResult DrawRyodorakuChart(ChartCanvas& canvas, const ChartInput& input,
                               const ChartParams& params) {
    ChartLayout layout(params);
    if (!layout.paper) layout.H = params.panelHeight - 50;
    const EnergyIndices& e = input.indices;
    const int band = layout.paper ? 0 : 50;  // label rows under the plot
    const double slot = layout.W / 24.0;

    // 1. Axis.
    canvas.SetPen(Pen{colours::kBlack, layout.AxisWidth(), PenStyle::kSolid});
    Line(canvas, layout.L, layout.Y(0), layout.L, layout.Y(layout.H + band));

    // 2. Average line and its value.
    const int averageY = MicroAmpY(e.Average, layout.H);
    canvas.SetPen(Pen{colours::kBlue, layout.Len(2, 0.3), PenStyle::kDotted});
    Line(canvas, layout.L, layout.Y(averageY), layout.L + layout.W, layout.Y(averageY));
    SetChartFont(canvas, layout, colours::kRed, true);
    const std::string averageText = FormatFixed(e.Average, 3, 1);
    const TextBox averageBox = BoxOfText(
        canvas, layout.paper ? layout.L - layout.Mm(13) : 8,
        layout.paper ? layout.Y(averageY) - layout.Mm(2)
                     : HeldTextTop(averageY - 6, canvas.TextHeight(averageText),
                                   params.panelHeight),
        averageText);
    canvas.TextOut(averageBox.x, averageBox.y, averageText);

    // 3. Slot lines: row centres grey, row borders blue, the hand/foot border grey solid.
    for (int i = 1; i <= 24; ++i) {
        const int x = layout.L + Round(slot * i);
        if (i % 2 == 1) {
            canvas.SetPen(Pen{colours::kGrey, layout.GridWidth(), PenStyle::kDotted});
            Line(canvas, x, layout.Y(layout.H / 12), x, layout.Y(layout.H));
        } else if (i == 12) {
            canvas.SetPen(Pen{colours::kGrey, layout.Len(2, 0.3), PenStyle::kSolid});
            Line(canvas, x, layout.Y(layout.H / 16), x, layout.Y(layout.H + band));
        } else {
            canvas.SetPen(Pen{colours::kBlue, layout.GridWidth(), PenStyle::kDotted});
            Line(canvas, x, layout.Y(layout.H / 16), x, layout.Y(layout.H + band));
        }
    }

    // 4. Scale 0 ... 150 µA. A label that would run into the average's value is left out
    // (its tick stays); on screen the labels at the panel's edges are held inside it.
    for (int j = 0; j <= 15; ++j) {
        const int y = layout.Y(layout.H - Round(layout.H / 15.0 * j));
        canvas.SetPen(Pen{colours::kBlack, layout.paper ? layout.GridWidth() : 1, PenStyle::kSolid});
        Line(canvas, layout.L, y, layout.L + (layout.paper ? layout.Mm(2) : layout.W / 80), y);
        SetChartFont(canvas, layout, colours::kNavy);
        const std::string label = FormatInt(10 * j, 3);
        const TextBox box =
            layout.paper
                ? BoxOfText(canvas, layout.L - layout.Mm(10), y - layout.Mm(2), label)
                : BoxOfText(canvas, 12,
                            HeldTextTop(y - 6, canvas.TextHeight(label), params.panelHeight),
                            label);
        if (!BoxesOverlap(box, averageBox)) canvas.TextOut(box.x, box.y, label);
    }

    // 5. Meridian labels.
    if (layout.paper)
        DrawMeridianLabels(canvas, layout, input.displayOrder, layout.Y(layout.H - layout.Mm(7)),
                           layout.Y(layout.H - layout.Mm(3)), layout.Y(layout.H + layout.Mm(2)));
    else
        DrawMeridianLabels(canvas, layout, input.displayOrder, layout.H + 4, layout.H + 20,
                           layout.H + 35);

    // 6. Legend.
    LegendStyle legend;
    legend.x1Offset = 7;
    legend.x2Offset = 25;
    legend.y1 = 7;
    legend.y2 = 15;
    legend.paperWidthMm = 6;
    legend.paperHeightMm = 1.5;
    legend.paperWordMm = 8;  // 5 mm right of the item's centre
    legend.paperCentred = true;
    DrawStateLegend(canvas, layout, legend, kStateWords, kStateFills);

    // 7. Band lines at the absolute heights of the limits.
    DrawBandLines(
        canvas, layout, BandLimitsOf(e),
        [&](double d) { return MicroAmpY(e.Average + d, layout.H); }, layout.L,
        layout.L + layout.W, false, e.Average);

    // 8. Markers; a value above 150 µA is held at the top.
    const int inset = layout.Len(2, 0.3);
    const int half = layout.Len(5, 0.6);
    canvas.SetPen(Pen{colours::kBlack, layout.OutlineWidth(), PenStyle::kSolid});
    for (int i = 1; i <= 24; ++i) {
        const int p = SlotPoint(input.displayOrder, i);
        const int ym = std::max(MicroAmpY(e.Compensated[p - 1], layout.H), 5);
        canvas.SetBrush(Brush{StateColour(e.PointState[p - 1]), BrushStyle::kSolid});
        canvas.Rectangle(layout.L + Round(slot * (i - 1) + inset), layout.Y(ym - half),
                         layout.L + Round(slot * i - layout.Len(1, 0.3)), layout.Y(ym + half));
    }

    // 9. Side arrows in signal yellow and red.
    for (int k = 1; k <= 12; ++k) {
        const int m = input.displayOrder[k - 1];
        DrawSideArrow(canvas, layout, layout.RowCentre(k), e.SideState[m - 1], false);
    }
    return {};
}

}  // namespace olva

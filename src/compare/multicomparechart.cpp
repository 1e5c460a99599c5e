#include "compare/multicomparechart.h"

#include "charts/chartformat.h"
#include "charts/chartkit.h"
#include "charts/colour.h"
#include "charts/marks.h"
#include "charts/scales.h"
#include "charts/valuecharts.h"

namespace olva::compare {

namespace {

struct Surface {
    bool paper;
    int dpi;
    int Mm(double millimetres) const { return olva::Mm(millimetres, dpi); }
};

void DrawFrame(ChartCanvas& canvas, const ChartLayout& layout, const MultiComparePlot& p,
               const Surface& s, int panelWidth) {
    const int bottom = p.top + p.H;
    // 1. Axis.
    canvas.SetPen(Pen{colours::kBlack, s.paper ? s.Mm(1) / 3 : 3, PenStyle::kSolid});
    Line(canvas, p.L, p.top, p.L, bottom);
    // 2. Row lines, the hand/foot border wider.
    for (int j = 1; j <= 12; ++j) {
        const int width = s.paper ? (j == 6 ? s.Mm(1) / 2 : s.Mm(1) / 5) : (j == 6 ? 2 : 1);
        canvas.SetPen(Pen{colours::kGrey, width, PenStyle::kDashed});
        const int x = Round(p.W / 12.0 * j) + p.L;
        Line(canvas, x, p.top + p.H / 18, x, bottom);
    }
    // 3. Scale: ticks every 10 µA with their values.
    const int tickEnd = s.paper ? p.W / 80 + p.L : (panelWidth - 30) / 80 + p.L;
    for (int j = 0; j <= 17; ++j) {
        const int y = bottom - Round(p.H / 18.0 * j);
        canvas.SetPen(Pen{colours::kBlack, s.paper ? s.Mm(0.1) : 1, PenStyle::kSolid});
        Line(canvas, p.L, y, tickEnd, y);
        SetChartFont(canvas, layout, colours::kNavy);
        const std::string text = FormatInt(10 * j, 3);
        if (s.paper) {
            canvas.TextOut(p.L - s.Mm(8), y - s.Mm(2), text);
        } else {
            canvas.TextOut(2, y - 6, text);
        }
    }
}

void DrawLegend(ChartCanvas& canvas, const ChartLayout& layout, const MultiComparePlot& p,
                const Surface& s, const MultiCompareChartInput& in) {
    for (int t = 1; t <= in.selection->Count(); ++t) {
        const SlotStyle& style = SlotStyleOf(t);
        const int xt = Round(p.W / 7.0 * t);
        if (s.paper) {
            const bool chosen = t == in.selected;
            SetChartFont(canvas, layout, chosen ? colours::kRed : colours::kBlack);
            const std::string number = FormatInt(t, 2);
            canvas.TextOut(s.Mm(4) + xt, p.top - s.Mm(6),
                           chosen ? "[" + number + "]:" : number + ":");
            canvas.SetPen(Pen{style.line, s.Mm(1) / 5, style.style});
            Line(canvas, s.Mm(10) + xt, p.top - s.Mm(3), s.Mm(20) + xt, p.top - s.Mm(3));
            canvas.SetPen(Pen{style.line, s.Mm(1) / 5, PenStyle::kSolid});
            canvas.SetBrush(Brush{style.paperFill, BrushStyle::kSolid});
            canvas.Rectangle(s.Mm(13) + xt, p.top - s.Mm(3.8), s.Mm(17) + xt, p.top - s.Mm(2.2));
        } else {
            SetChartFont(canvas, layout, colours::kBlack);
            canvas.TextOut(xt, 2, FormatInt(t, 2) + ":");
            canvas.SetPen(Pen{style.line, 1, style.style});
            Line(canvas, xt + 20, 10, xt + 64, 10);
            canvas.SetPen(Pen{style.line, 1, PenStyle::kSolid});
            canvas.SetBrush(Brush{style.screenFill, BrushStyle::kSolid});
            canvas.Rectangle(xt + 33, 6, xt + 51, 14);
        }
    }
}

void DrawCurves(ChartCanvas& canvas, const MultiComparePlot& p, const Surface& s,
                const MultiCompareChartInput& in) {
    const int pointOffset = s.paper ? s.Mm(4) : 12;
    const int markLeft = s.paper ? s.Mm(1) : 7;
    const int markRight = s.paper ? s.Mm(5) : 25;
    const int markHalf = s.paper ? s.Mm(0.7) : 4;
    const int width = s.paper ? s.Mm(1) / 5 : 1;
    for (int t = 1; t <= in.selection->Count(); ++t) {
        const CompareEntry& entry = in.selection->At(t);
        const SlotStyle& style = SlotStyleOf(t);
        auto slotX = [&](int i) { return Round(p.W / 24.0 * i) + p.L; };
        auto yOf = [&](int i) {
            return MultiCompareY(p, entry.compensated[SlotPoint(in.order, i + 1) - 1]);
        };
        canvas.SetPen(Pen{style.line, width, style.style});
        canvas.MoveTo(slotX(0) + pointOffset, yOf(0));
        for (int i = 1; i < 24; ++i) canvas.LineTo(slotX(i) + pointOffset, yOf(i));
        canvas.SetPen(Pen{style.line, width, PenStyle::kSolid});
        canvas.SetBrush(Brush{s.paper ? style.paperFill : style.screenFill, BrushStyle::kSolid});
        for (int i = 0; i < 24; ++i) {
            const int y = yOf(i);
            canvas.Rectangle(slotX(i) + markLeft, y - markHalf, slotX(i) + markRight,
                             y + markHalf);
        }
    }
}

void DrawBounds(ChartCanvas& canvas, const MultiComparePlot& p, const Surface& s,
                const MultiCompareChartInput& in) {
    if (in.selected < 1 || in.selected > in.selection->Count()) return;
    const PhysiologicalBounds b = BoundsOf(in.selection->At(in.selected).average);
    const int width = s.paper ? s.Mm(1) / 7 : 1;
    const std::pair<double, Rgb> lines[] = {{b.upperWarning, colours::kRed},
                                            {b.lowerWarning, colours::kRed},
                                            {b.upperAttention, colours::kOlive},
                                            {b.lowerAttention, colours::kOlive}};
    for (const auto& [value, colour] : lines) {
        canvas.SetPen(Pen{colour, width, PenStyle::kDotted});
        const int y = MultiCompareY(p, value);
        Line(canvas, p.L, y, p.L + p.W, y);
    }
}

}  // namespace

MultiComparePlot MultiComparePlotOf(const ChartParams& params) {
    MultiComparePlot p;
    if (params.paper) {
        p.L = params.paperFrame.left;
        p.top = params.paperFrame.top;
        p.W = params.paperFrame.width;
        p.H = params.paperFrame.height;
    } else {
        p.L = 30;
        p.top = 0;
        p.W = params.panelWidth - 30;
        p.H = params.panelHeight - 30;
    }
    return p;
}

int MultiCompareY(const MultiComparePlot& plot, double microAmps) {
    return plot.top + plot.H - Round(plot.H / 180.0 * microAmps);
}

int MultiCompareLegendAt(int panelWidth, int count, int x, int y) {
    if (y < 0 || y > 18) return 0;
    const int W = panelWidth - 30;
    for (int t = 1; t <= count; ++t) {
        const int xt = Round(W / 7.0 * t);
        if (x >= xt && x <= xt + 64) return t;
    }
    return 0;
}

void DrawMultiCompareChart(ChartCanvas& canvas, const MultiCompareChartInput& input,
                           const ChartParams& params) {
    const Surface s{params.paper, params.dpi};
    const MultiComparePlot p = MultiComparePlotOf(params);
    ChartLayout layout(params);
    layout.L = p.L;
    layout.W = p.W;

    DrawFrame(canvas, layout, p, s, params.panelWidth);
    if (input.selection) {
        DrawLegend(canvas, layout, p, s, input);
        DrawCurves(canvas, p, s, input);
    }
    const int bottom = p.top + p.H;
    if (s.paper) {
        DrawMeridianLabels(canvas, layout, input.order, bottom - s.Mm(7), bottom - s.Mm(3),
                           bottom + s.Mm(2));
    } else {
        DrawMeridianLabels(canvas, layout, input.order, bottom - 46, bottom - 30, bottom - 15);
    }
    if (input.selection) DrawBounds(canvas, p, s, input);
}

}  // namespace olva::compare

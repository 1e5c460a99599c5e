#include "compare/comparetwochart.h"

#include <cmath>
#include <cstdlib>

#include "charts/chartformat.h"
#include "charts/chartkit.h"
#include "charts/colour.h"
#include "charts/marks.h"
#include "charts/scales.h"
#include "charts/valuecharts.h"

namespace olva::compare {

namespace {

// Pen widths and offsets of the two surfaces.
struct Style {
    bool paper;
    int dpi;
    int Mm(double millimetres) const { return olva::Mm(millimetres, dpi); }
    int Len(int pixels, double millimetres) const { return paper ? Mm(millimetres) : pixels; }
};

// The layout the shared meridian labels read: row centres from L and W of the panel.
ChartLayout LabelLayout(const ChartParams& params, const ComparePanel& p) {
    ChartLayout layout(params);
    layout.L = p.L;
    layout.W = p.W;
    return layout;
}

void DrawPanel(ChartCanvas& canvas, const ChartParams& params, const Style& s, int index,
               const CompareRecord* record, const CompareTwoChartInput& input) {
    const ComparePanel p = CompareTwoPanelOf(params, index);
    const ChartLayout layout = LabelLayout(params, p);

    // 1. Axis and the hand/foot divider.
    canvas.SetPen(Pen{colours::kBlack, s.Len(2, 0.4), PenStyle::kSolid});
    Line(canvas, p.L, p.T, p.L, p.Bt);
    canvas.SetPen(Pen{colours::kBlack, s.Len(2, 0.3), PenStyle::kSolid});
    Line(canvas, p.L + p.W / 2, p.Bt, p.L + p.W / 2, Round(p.h / 20 + p.T));

    // 2. Title centred on the plot; the separating line under panel 1.
    const std::string title = s.paper ? (index == 1 ? "1. 原始资料" : "2. 比对数据")
                                      : (index == 1 ? "1.原始资料" : "2.比对数据");
    SetChartFont(canvas, layout, colours::kBlue);
    const int titleY = s.paper ? p.T - s.Mm(2) - s.Mm(5) : p.T - 5 + 2;
    canvas.TextOut(Round(p.W / 2.0 + p.L - canvas.TextWidth(title) / 2.0), titleY, title);
    if (index == 1) {
        canvas.SetPen(Pen{colours::kSilver, s.Len(2, 0.4), PenStyle::kSolid});
        if (s.paper) {
            const int y = p.Bt + s.Mm(12);
            Line(canvas, p.L, y, p.L + p.W, y);
        } else {
            const int y = Round(params.panelHeight / 2.0) + 6;
            Line(canvas, 0, y, p.L + p.W, y);
        }
    }

    // 3. Average line.
    canvas.SetPen(Pen{colours::kBlack, s.Len(2, 0.3), PenStyle::kSolid});
    Line(canvas, p.L, p.M, p.L + p.W, p.M);

    // 4. Average and band lines with their values.
    const int labelX = s.paper ? p.L - s.Mm(10) : 1;
    const int labelRaise = s.paper ? s.Mm(2.5) : 8;
    if (record) {
        const EnergyIndices& e = record->indices;
        SetChartFont(canvas, layout, colours::kNavy);
        canvas.TextOut(labelX, p.M - labelRaise, FormatFixed(e.Average, 3, 1));
        const double half = p.h / 2 / ScaleAverage(e.Average);
        struct Band {
            double limit;
            bool above;
            Rgb colour;
        };
        const Band bands[] = {{e.HighWarning, true, colours::kRed},
                              {e.LowWarning, false, colours::kRed},
                              {e.HighAttention, true, colours::kOlive},
                              {e.LowAttention, false, colours::kOlive}};
        for (const Band& b : bands) {
            const int y = b.above ? Round(p.M - b.limit * half) : Round(p.M + b.limit * half);
            if (b.above ? y < p.T : y > p.Bt) continue;
            canvas.SetPen(Pen{b.colour, s.Len(1, 0.1), PenStyle::kDotted});
            Line(canvas, p.L, y, p.L + p.W, y);
            SetChartFont(canvas, layout, b.colour);
            const double value = b.above ? e.Average + b.limit : e.Average - b.limit;
            canvas.TextOut(labelX, y - labelRaise, FormatFixed(value, 3, 1));
        }
    }

    // 5. Ticks.
    canvas.SetPen(Pen{colours::kBlack, s.Len(1, 0.1), PenStyle::kSolid});
    for (int j = 1; j <= 19; ++j) {
        if (j == 10) continue;
        const int y = Round(p.h / 20 * j + p.T);
        Line(canvas, p.L, y, p.L + p.W / 80, y);
    }

    // 6. Grid through the row borders.
    canvas.SetPen(Pen{colours::kGrey, s.Len(1, 0.2), PenStyle::kDotted});
    for (int j = 1; j <= 12; ++j) {
        if (j == 6) continue;
        const int x = Round(p.W / 12.0 * j) + p.L;
        Line(canvas, x, p.Bt, x, Round(p.h / 15 + p.T));
    }

    // 7. The 24 slots.
    if (record) {
        const EnergyIndices& e = record->indices;
        auto yOf = [&](int point) {
            return CompareDeviationY(p, e.Deviation[point - 1], e.Average);
        };
        const Pen outline{colours::kBlack, s.Len(1, 0.1), PenStyle::kSolid};
        if (!input.curve) {
            canvas.SetPen(outline);
            for (int i = 1; i <= 24; ++i) {
                const int point = SlotPoint(input.order, i);
                canvas.SetBrush(Brush{StateColour(e.PointState[point - 1]), BrushStyle::kSolid});
                canvas.Rectangle(p.L + Round(p.W / 24.0 * (i - 1)), p.M,
                                 Round(p.W / 24.0 * i + p.L), yOf(point));
            }
        } else {
            auto cx = [&](int i) { return p.L + Round(p.W / 24.0 * (i - 1) + p.W / 48.0); };
            const int half = s.Len(4, 1);
            const Pen curve{colours::kBlack, s.Len(1, 0.1), PenStyle::kDotted};
            auto square = [&](int i) {
                const int point = SlotPoint(input.order, i);
                const int y = yOf(point);
                canvas.SetPen(outline);
                canvas.SetBrush(Brush{StateColour(e.PointState[point - 1]), BrushStyle::kSolid});
                canvas.Rectangle(cx(i) - half, y - half, cx(i) + half, y + half);
            };
            auto segment = [&](int i) {
                canvas.SetPen(curve);
                canvas.SetBrush(Brush{colours::kWhite, BrushStyle::kNone});
                Line(canvas, cx(i - 1), yOf(SlotPoint(input.order, i - 1)), cx(i),
                     yOf(SlotPoint(input.order, i)));
            };
            if (s.paper) {
                // On paper the curve lies under the squares.
                for (int i = 2; i <= 24; ++i) segment(i);
                for (int i = 1; i <= 24; ++i) square(i);
            } else {
                for (int i = 1; i <= 24; ++i) {
                    square(i);
                    if (i > 1) segment(i);
                }
            }
        }
    }

    // 8. Meridian names, elements and the hand/foot line under the panel.
    if (s.paper) {
        DrawMeridianLabels(canvas, layout, input.order, p.Bt - s.Mm(7), p.Bt - s.Mm(3),
                           p.Bt + s.Mm(2));
    } else {
        DrawMeridianLabels(canvas, layout, input.order, p.Bt - 16, p.Bt, p.Bt + 15);
    }
}

}  // namespace

ComparePanel CompareTwoPanelOf(const ChartParams& params, int panel) {
    ComparePanel p;
    if (params.paper) {
        const int dpi = params.dpi;
        const int Y = params.paperFrame.top;
        p.L = params.paperFrame.left;
        p.W = params.paperFrame.width;
        if (panel == 1) {
            p.T = Y + Mm(2, dpi);
            p.Bt = Y + Mm(70, dpi) - Mm(2, dpi);
        } else {
            p.T = Y + Mm(90, dpi);
            p.Bt = Y + Mm(90, dpi) + Mm(70, dpi);
        }
    } else {
        const int h0 = params.panelHeight;
        p.L = 30;
        p.W = params.panelWidth - 30;
        if (panel == 1) {
            p.T = 5;
            p.Bt = h0 / 2 - 25;
        } else {
            p.T = h0 / 2 + 10;
            p.Bt = h0 - 30;
        }
    }
    p.h = p.Bt - p.T;
    p.M = Round(p.T + p.h / 2);
    return p;
}

int CompareDeviationY(const ComparePanel& panel, double deviation, double average) {
    const double half = panel.h / 2 / ScaleAverage(average);
    if (deviation >= 0) return HoldY(Round(panel.M - deviation * half), panel.T, panel.Bt);
    return HoldY(Round(panel.M + std::fabs(deviation) * half), panel.T, panel.Bt);
}

void DrawCompareTwoChart(ChartCanvas& canvas, const CompareTwoChartInput& input,
                         const ChartParams& params) {
    const Style s{params.paper, params.dpi};
    DrawPanel(canvas, params, s, 1, input.record1, input);
    DrawPanel(canvas, params, s, 2, input.record2, input);
}

int PrintedCompareTwoHeight(int dpi, int lineHeight) {
    return Mm(160, dpi) + Mm(2, dpi) + lineHeight;
}

}  // namespace olva::compare

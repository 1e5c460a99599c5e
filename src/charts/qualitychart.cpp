// The measurement quality chart: each point's quality score 0 ... 100.
#include <algorithm>
#include <cmath>

#include "charts/chartformat.h"
#include "charts/chartkit.h"
#include "charts/scales.h"
#include "charts/valuecharts.h"

namespace olva {

namespace {

struct ScoreColours {
    Rgb fill;
    Rgb text;
};

// Below 60 warning, from 80 normal, attention between.
ScoreColours ColoursOfScore(double q) {
    if (q < 60) return {colours::kWarning, colours::kRed};
    if (q >= 80) return {colours::kNormal, colours::kGreen};
    return {colours::kAttention, colours::kOlive};
}

}  // namespace

ChartResult DrawQualityChart(ChartCanvas& canvas, const ChartInput& input,
                             const ChartParams& params) {
    const ChartLayout layout(params);
    const EnergyIndices& e = input.indices;
    const bool paper = layout.paper;
    // Screen: origin (50, 50), H = panel height - 50, label rows below H. Paper: the plot
    // keeps 12 mm of the frame for its label rows.
    const int top = paper ? layout.T : 50;
    const int H = paper ? layout.H - layout.Mm(12) : params.panelHeight - 50;
    const int W = layout.W;
    const int L = layout.L;
    const double slot = W / 24.0;
    auto scoreY = [&](double q) { return top + Round(H - H / 100.0 * q); };
    const int scoreTextY = paper ? layout.T + H + layout.Mm(1) : H + 4;
    const int nameY = paper ? layout.T + H + layout.Mm(5) : H + 20;
    const int redY = paper ? layout.T + layout.H + layout.Mm(2) : H + 35;
    const int bottom = paper ? layout.T + layout.H : params.panelHeight;

    // 1. Axis and the line above the label rows.
    canvas.SetPen(Pen{colours::kBlack, layout.AxisWidth(), PenStyle::kSolid});
    Line(canvas, L, top, L, paper ? bottom : H + 50);
    if (!paper) {
        canvas.SetPen(Pen{colours::kBlack, 2, PenStyle::kSolid});
        Line(canvas, L, H, L + W, H);
    }

    // 2. Average line and its value.
    const int averageY = scoreY(e.QualityAverage);
    canvas.SetPen(Pen{colours::kBlue, layout.Len(2, 0.3), PenStyle::kSolid});
    Line(canvas, L, averageY, L + W, averageY);
    SetChartFont(canvas, layout, colours::kRed, true);
    const std::string averageText = FormatFixed(e.QualityAverage, 3, 1);
    const TextBox averageBox = BoxOfText(
        canvas, paper ? L - layout.Mm(13) : 8,
        paper ? averageY - layout.Mm(2)
              : HeldTextTop(averageY - 6, canvas.TextHeight(averageText), params.panelHeight),
        averageText);
    canvas.TextOut(averageBox.x, averageBox.y, averageText);

    // 3. Row borders.
    const int borderTop = paper ? layout.T + layout.H / 17 - layout.Mm(2) : H / 16 + 50;
    for (int i = 2; i <= 24; i += 2) {
        const int x = L + Round(slot * i);
        if (i == 12)
            canvas.SetPen(Pen{colours::kGrey, layout.Len(2, 0.3), PenStyle::kSolid});
        else
            canvas.SetPen(Pen{colours::kBlue, layout.GridWidth(), PenStyle::kDotted});
        Line(canvas, x, borderTop, x, bottom);
    }

    // 4. Scale 0 ... 100. A label that would run into the average's value is left out (its
    // tick stays); on screen the label of 0 at the panel's bottom is held inside it.
    for (int j = 0; j <= 10; ++j) {
        const int y = top + H - Round(H / 10.0 * j);
        canvas.SetPen(Pen{colours::kBlack, paper ? layout.GridWidth() : 1, PenStyle::kSolid});
        Line(canvas, L, y, L + (paper ? layout.Mm(2) : W / 80), y);
        SetChartFont(canvas, layout, colours::kNavy);
        const std::string label = FormatInt(10 * j, 3);
        const TextBox box =
            paper ? BoxOfText(canvas, L - layout.Mm(10), y - layout.Mm(2), label)
                  : BoxOfText(canvas, 12,
                              HeldTextTop(y - 6, canvas.TextHeight(label), params.panelHeight),
                              label);
        if (!BoxesOverlap(box, averageBox)) canvas.TextOut(box.x, box.y, label);
    }

    // 5. Names and the red line.
    for (int k = 1; k <= 12; ++k)
        TextCentredFitted(canvas, layout, colours::kGreen, layout.RowCentre(k), nameY,
                          MeridianShortName(input.displayOrder[k - 1]), W / 12 - layout.Len(0, 1));
    SetChartFont(canvas, layout, colours::kRed);
    const std::string leftRight = paper ? "左   右" : "左    右";
    TextCentred(canvas, layout.RowCentre(1), redY, leftRight);
    TextCentred(canvas, layout.RowCentre(7), redY, leftRight);
    TextCentred(canvas, layout.RowCentre(4), redY, "Hand  手");
    TextCentred(canvas, layout.RowCentre(10), redY, "Foot 足");

    // 6. Legend.
    LegendStyle legend;
    legend.x1Offset = 7;
    legend.x2Offset = 25;
    legend.y1 = 7;
    legend.y2 = 15;
    DrawStateLegend(canvas, layout, legend, {"良好", "尚可", "注意"}, kStateFills);

    // 7. Limit lines at 60 and 80.
    canvas.SetPen(Pen{colours::kRed, layout.BandWidth(), PenStyle::kDotted});
    Line(canvas, L, scoreY(60), L + W, scoreY(60));
    canvas.SetPen(Pen{colours::kOlive, layout.BandWidth(), PenStyle::kDotted});
    Line(canvas, L, scoreY(80), L + W, scoreY(80));

    // 8. Markers and the scores under them, each centred in its slot.
    const int inset = layout.Len(2, 0.3);
    const int half = layout.Len(5, 0.6);
    for (int i = 1; i <= 24; ++i) {
        const int p = SlotPoint(input.displayOrder, i);
        const double q = input.quality[p - 1];
        const ScoreColours c = ColoursOfScore(q);
        const int ym = std::max(Round(H - H / 100.0 * q), 5);
        canvas.SetPen(Pen{colours::kBlack, layout.OutlineWidth(), PenStyle::kSolid});
        canvas.SetBrush(Brush{c.fill, BrushStyle::kSolid});
        canvas.Rectangle(L + Round(slot * (i - 1) + inset), top + ym - half,
                         L + Round(slot * i - layout.Len(1, 0.3)), top + ym + half);
        TextCentredFitted(canvas, layout, c.text, L + Round(slot * (i - 0.5)), scoreTextY,
                          FormatFixed(q, 3, 1), Round(slot) - layout.Len(0, 0.5));
    }
    return {};
}

}  // namespace olva

// The four line-balance charts: two series of deviations on a scale where 1 µA is 1 % of
// the height, nothing held inside the panel.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "charts/backgroundpicture.h"
#include "charts/balancecharts.h"
#include "charts/chartformat.h"
#include "charts/chartkit.h"
#include "charts/scales.h"

namespace olva {

namespace {

// Rows are packed when drawn: an empty entry is skipped and the texts after it move up a row.
struct ColumnTexts {
    std::string red, green, blue;  // the three rows under a column; empty = none
};

struct FreeText {
    std::string text;
    Rgb colour;
    int centreX;
    int y;  // absolute
};

// Each vector is read by column minus one without checks, so each must hold at least `columns`
// entries; legendWords[0] names series1 and legendWords[1] names series2.
struct LineBalanceSpec {
    int columns = 6;
    std::vector<double> series1, series2;
    std::vector<int> alertLevel;
    std::vector<ColumnTexts> texts;
    std::array<std::string, 2> legendWords;
    bool hasPicture = false;
    BackgroundPicture picture = BackgroundPicture::kYinYang;
    std::vector<FreeText> freeTexts;
};

int ColumnX(const ChartLayout& layout, int columns, int c) {
    // Centre of 1-based column c: the column's right edge minus half a column. With W 960 and 6
    // columns that is L + 160c - 80, so column 1 sits at L + 80.
    return layout.L + Round(layout.W / double(columns) * c) - Round(layout.W / (2.0 * columns));
}

// Pair alerts use the rounded column width times the column.
int AlertX(const ChartLayout& layout, int columns, int c) {
    // Rounding the width before multiplying can land away from ColumnX. With W 965 and 12 columns,
    // Round(80.42) is 80, so column 12 gives L + 920 here but L + 925 in ColumnX.
    return layout.L + Round(layout.W / double(columns)) * c - Round(layout.W / (2.0 * columns));
}

void DrawMarker(ChartCanvas& canvas, const ChartLayout& layout, int x, int y, bool circle) {
    // Squares and circles share one half-size, so both markers fill the same box.
    const int half = layout.Len(6, 1);
    if (circle)
        canvas.Ellipse(x - half, y - half, x + half, y + half);
    else
        canvas.Rectangle(x - half, y - half, x + half, y + half);
}

// The part of the segment a - b that lies between the heights top and bottom, if any.
std::optional<std::pair<CanvasPoint, CanvasPoint>> CutToHeights(CanvasPoint a, CanvasPoint b,
                                                                int top, int bottom) {
    // Clips on y only: t runs from 0 at a to 1 at b, and each constraint narrows [t0, t1].
    double t0 = 0, t1 = 1;
    const double dy = b.y - a.y;
    // Keeps the parameters t with p * t <= q.
    auto keep = [&](double p, double q) {
        // A horizontal segment (p 0) is kept whole or dropped whole, depending on which side of
        // the limit it lies.
        if (p == 0) return q >= 0;
        const double t = q / p;
        // A negative p bounds t from below and a positive p bounds it from above; crossing bounds
        // mean nothing is left.
        if (p < 0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
        return true;
    };
    // The first test keeps y(t) >= top and the second keeps y(t) <= bottom. Take a.y 100, b.y 300,
    // top 150 and bottom 400: keep(-200, -50) sets t0 to 0.25, and keep(200, 300) leaves t1 at 1.
    // The cut runs from y 150 to y 300.
    if (!keep(-dy, a.y - top) || !keep(dy, bottom - a.y)) return std::nullopt;
    auto at = [&](double t) {
        // x uses the same t as y, so the cut piece stays on the original line.
        return CanvasPoint{Round(a.x + t * (b.x - a.x)), Round(a.y + t * dy)};
    };
    return std::pair{at(t0), at(t1)};
}

// Nothing holds a value inside the plot. On screen the panel's edges cut what lies beyond;
// on paper the frame's top and bottom do, so that a line never runs over the title or the
// chart above: the lines are cut there and a point outside the frame has no marker.
void DrawSeries(ChartCanvas& canvas, const ChartLayout& layout, const LineBalanceSpec& spec,
                const std::vector<double>& values, const Pen& linePen, Rgb fill, bool circles) {
    std::vector<CanvasPoint> points;
    for (int c = 1; c <= spec.columns; ++c)
        points.push_back({ColumnX(layout, spec.columns, c),
                          layout.Y(BalanceY(values[c - 1], layout.B, layout.H))});
    const int top = layout.T, bottom = layout.T + layout.H;
    canvas.SetPen(linePen);
    // On paper each segment is clipped alone and dropped when it lies wholly outside; on screen
    // the polyline is drawn whole and the panel edge cuts it.
    if (layout.paper) {
        for (std::size_t i = 1; i < points.size(); ++i)
            if (const auto cut = CutToHeights(points[i - 1], points[i], top, bottom))
                Line(canvas, cut->first.x, cut->first.y, cut->second.x, cut->second.y);
    } else {
        canvas.MoveTo(points[0].x, points[0].y);
        for (std::size_t i = 1; i < points.size(); ++i) canvas.LineTo(points[i].x, points[i].y);
    }
    // Markers are drawn after the lines so they sit on top of them.
    canvas.SetPen(Pen{colours::kBlack, layout.OutlineWidth(), PenStyle::kSolid});
    canvas.SetBrush(Brush{fill, BrushStyle::kSolid});
    for (const CanvasPoint& p : points) {
        // The bounds are inclusive, so a point exactly on the top or bottom still gets its marker.
        if (layout.paper && (p.y < top || p.y > bottom)) continue;
        DrawMarker(canvas, layout, p.x, p.y, circles);
    }
}

void DrawLegend(ChartCanvas& canvas, const ChartLayout& layout, const LineBalanceSpec& spec,
                bool circles) {
    // These pens and the fills below match the ones DrawLineBalance passes to DrawSeries, so the
    // legend stays true only if both are changed together.
    const Pen line1{colours::kBlack, layout.Len(1, 0.2), PenStyle::kDotted};
    const Pen line2{colours::kBlue, layout.paper ? layout.Mm(1) / 5 : 1, PenStyle::kSolid};
    const Rgb fills[2] = {colours::kWarning, colours::kNormal};
    const Rgb words[2] = {colours::kRed, colours::kGreen};
    for (int s = 0; s < 2; ++s) {
        int x1, x2, y, wordX, wordY;
        // On paper the legend is placed in millimetres from the plot's right edge; on screen it
        // uses fixed pixel offsets from the panel width.
        if (layout.paper) {
            const int edge = layout.L + layout.W;
            x1 = edge - layout.Mm(10);
            x2 = edge + layout.Mm(4);
            y = layout.T + layout.Mm(s == 0 ? 4 : 11);
            wordX = edge + layout.Mm(6);
            wordY = y - layout.Mm(1.5);
        } else {
            x1 = layout.W - 135;
            x2 = layout.W - 95;
            y = s == 0 ? 45 : 80;
            wordX = layout.W - 80;
            wordY = s == 0 ? 39 : 74;
        }
        canvas.SetPen(s == 0 ? line1 : line2);
        Line(canvas, x1, y, x2, y);
        canvas.SetPen(Pen{colours::kBlack, layout.OutlineWidth(), PenStyle::kSolid});
        canvas.SetBrush(Brush{fills[s], BrushStyle::kSolid});
        // On screen W - 115 is halfway between x1 (W - 135) and x2 (W - 95).
        const int cx = layout.paper ? (x1 + x2) / 2 : layout.W - 115;
        // Only the first series can use circles, matching the false passed for series2.
        DrawMarker(canvas, layout, cx, y, s == 0 && circles);
        SetChartFont(canvas, layout, words[s]);
        canvas.TextOut(wordX, wordY, spec.legendWords[s]);
    }
}

// Steps draw in order, so later ones paint over earlier ones. If the picture cannot be drawn, the
// function returns the result DrawChartPicture filled in and draws nothing more.
ChartResult DrawLineBalance(ChartCanvas& canvas, const ChartInput& input,
                            const ChartParams& params, const LineBalanceSpec& spec) {
    const ChartLayout layout(params);
    const EnergyIndices& e = input.indices;
    ChartResult result;
    if (spec.hasPicture && !DrawChartPicture(canvas, layout, params, spec.picture, result))
        return result;
    // Circles appear only in monochrome print, where they set series1's markers apart from
    // series2's squares by shape.
    const bool circles = layout.paper && params.monochrome;

    // 1. Axes and the average.
    canvas.SetPen(Pen{colours::kBlack, layout.AxisWidth(), PenStyle::kSolid});
    Line(canvas, layout.L, layout.Y(0), layout.L, layout.Y(layout.H));
    // The horizontal axis lies at the average's height B, and the average's value labels it.
    Line(canvas, layout.L, layout.Y(layout.B), layout.L + layout.W, layout.Y(layout.B));
    SetChartFont(canvas, layout, colours::kRed);
    DrawLineLabel(canvas, layout, layout.B, FormatFixed(e.Average, 3, 1));
    if (spec.hasPicture) DrawDivider(canvas, layout, layout.H / 20);

    // 2. Column centre lines.
    canvas.SetPen(Pen{colours::kGrey, layout.GridWidth(), PenStyle::kDotted});
    for (int c = 1; c <= spec.columns; ++c) {
        const int x = ColumnX(layout, spec.columns, c);
        // Centre lines run from a twentieth of the height below the top to a tenth above the
        // bottom.
        Line(canvas, x, layout.Y(layout.H / 20), x, layout.Y(layout.H - layout.H / 10));
    }

    // 3. The two series.
    DrawSeries(canvas, layout, spec, spec.series1,
               Pen{colours::kBlack, layout.Len(1, 0.2), PenStyle::kDotted}, colours::kWarning,
               circles);
    // Series2 is drawn second, so its line and markers cover series1 where the two meet.
    DrawSeries(canvas, layout, spec, spec.series2,
               Pen{colours::kBlue, layout.paper ? layout.Mm(1) / 5 : 1, PenStyle::kSolid},
               colours::kNormal, false);

    // 4. Pair alerts.
    for (int c = 1; c <= spec.columns; ++c)
        DrawPairAlert(canvas, layout, AlertX(layout, spec.columns, c), spec.alertLevel[c - 1]);

    // 5. Band lines without labels.
    DrawBandLines(
        canvas, layout, BandLimitsOf(e), [&](double d) { return BalanceY(d, layout.B, layout.H); },
        layout.L, layout.L + layout.W, false, e.Average);

    // 6. Ticks every 10 µA with signed labels.
    for (int j = 1; j <= 9; ++j) {
        // Ticks sit at tenths of the height; the middle one (j 5), which would read 0, is left
        // out.
        if (j == 5) continue;
        const int y = Round(layout.H / 10.0 * j);
        canvas.SetPen(Pen{colours::kBlack, layout.paper ? layout.GridWidth() : 1, PenStyle::kSolid});
        Line(canvas, layout.L, layout.Y(y), layout.L + (layout.paper ? layout.Mm(2) : layout.W / 80),
             layout.Y(y));
        // Labels step by 10: j 1 gives "+" and 40, and j 9 gives "-" and 40.
        const std::string label =
            j < 5 ? "+" + FormatInt(50 - 10 * j, 4) : "-" + FormatInt(10 * j - 50, 4);
        SetChartFont(canvas, layout, colours::kBlack);
        if (layout.paper)
            DrawLineLabel(canvas, layout, y, label);
        else
            canvas.TextOut(5, Round(layout.H / 10.0 * j - 8), label);
    }

    // 7. Legend.
    DrawLegend(canvas, layout, spec, circles);

    // Texts under the columns and the chart's own texts.
    const int rows[3] = {layout.paper ? layout.Y(layout.H - layout.Mm(10)) : layout.H - 46,
                         layout.paper ? layout.Y(layout.H - layout.Mm(6)) : layout.H - 30,
                         layout.paper ? layout.Y(layout.H - layout.Mm(2)) : layout.H - 15};
    for (int c = 1; c <= spec.columns; ++c) {
        const ColumnTexts& t = spec.texts[c - 1];
        const int x = ColumnX(layout, spec.columns, c);
        const std::string* texts[3] = {&t.red, &t.green, &t.blue};
        const Rgb rowColours[3] = {colours::kRed, colours::kGreen, colours::kBlue};
        int row = 0;
        // row only advances past non-empty texts. With an empty red text, the green text takes the
        // first row and the blue text the second.
        for (int r = 0; r < 3; ++r) {
            if (texts[r]->empty()) continue;
            // On paper 2 mm stay free between neighbours: the element words begin and end
            // with a dash and would otherwise read as one.
            TextCentredFitted(canvas, layout, rowColours[r], x, rows[row++], *texts[r],
                              layout.W / spec.columns - layout.Len(0, 2));
        }
    }
    // Free texts are drawn last, over everything else.
    for (const FreeText& t : spec.freeTexts) {
        SetChartFont(canvas, layout, t.colour);
        TextCentred(canvas, t.centreX, t.y, t.text);
    }
    return result;
}

// The element name wrapped in dashes, as the third text row.
std::string ElementWord(int yinMeridian) { return "- " + MeridianElement(yinMeridian) + " -"; }

}  // namespace

// Six element pairs: series1 is the yin meridian's deviation and series2 the yang one's. The alert
// comes from their difference measured against the attention and warning limits.
ChartResult DrawYinYangBalanceA(ChartCanvas& canvas, const ChartInput& input,
                                const ChartParams& params) {
    const EnergyIndices& e = input.indices;
    LineBalanceSpec spec;
    spec.columns = 6;
    spec.legendWords = {"阴脏", "阳腑"};
    for (int c = 1; c <= 6; ++c) {
        const ElementPair pair = ElementPairOf(c);
        const double yin = MeridianDeviation(e, pair.yinMeridian);
        const double yang = MeridianDeviation(e, pair.yangMeridian);
        spec.series1.push_back(yin);
        spec.series2.push_back(yang);
        spec.alertLevel.push_back(PairAlertLevel(yin - yang, e.DiffAttention, e.DiffWarning));
        spec.texts.push_back({MeridianShortName(pair.yinMeridian) + "-LR",
                              MeridianShortName(pair.yangMeridian) + "-LR",
                              ElementWord(pair.yinMeridian)});
    }
    return DrawLineBalance(canvas, input, params, spec);
}

ChartResult DrawQiBloodBalanceA(ChartCanvas& canvas, const ChartInput& input,
                                const ChartParams& params) {
    const EnergyIndices& e = input.indices;
    LineBalanceSpec spec;
    spec.columns = 6;
    spec.legendWords = {"左侧", "右侧"};
    // A slot's value is the mean of the deviations of its yin and yang points.
    auto slotMean = [&](int k) {
        const PairSlot slot = PairSlotPoints(k);
        // Point numbers start at 1, hence the minus one.
        return (e.Deviation[slot.yinPoint - 1] + e.Deviation[slot.yangPoint - 1]) / 2;
    };
    for (int c = 1; c <= 6; ++c) {
        const ElementPair pair = ElementPairOf(c);
        // Slots 1 to 6 give the left series and slots 7 to 12 the right, column by column.
        const double left = slotMean(c), right = slotMean(c + 6);
        spec.series1.push_back(left);
        spec.series2.push_back(right);
        spec.alertLevel.push_back(PairAlertLevel(left - right, e.DiffAttention, e.DiffWarning));
        const std::string names =
            MeridianShortName(pair.yinMeridian) + "+" + MeridianShortName(pair.yangMeridian);
        spec.texts.push_back({names + "-L", names + "-R", ElementWord(pair.yinMeridian)});
    }
    return DrawLineBalance(canvas, input, params, spec);
}

// Twelve columns, one per pair slot, with yin and yang point deviations. Columns 7 to 12 repeat
// the element pairs of 1 to 6, and the alert is the stored pair balance state.
ChartResult DrawYinYangBalanceB(ChartCanvas& canvas, const ChartInput& input,
                                const ChartParams& params) {
    const EnergyIndices& e = input.indices;
    const ChartLayout layout(params);
    LineBalanceSpec spec;
    spec.columns = 12;
    spec.legendWords = {"阴脏", "阳腑"};
    spec.hasPicture = true;
    spec.picture = BackgroundPicture::kYinYang;
    for (int c = 1; c <= 12; ++c) {
        const PairSlot slot = PairSlotPoints(c);
        const ElementPair pair = ElementPairOf(c <= 6 ? c : c - 6);
        spec.series1.push_back(e.Deviation[slot.yinPoint - 1]);
        spec.series2.push_back(e.Deviation[slot.yangPoint - 1]);
        spec.alertLevel.push_back(e.PairBalanceState[c - 1]);
        spec.texts.push_back({MeridianShortName(pair.yinMeridian),
                              MeridianShortName(pair.yangMeridian), ElementWord(pair.yinMeridian)});
    }
    // The Left and Right headings sit a text line above the plot on paper and at y 0 on screen,
    // centred over the two halves at a quarter and three quarters of the width.
    const int y = layout.paper ? layout.T - layout.lineHeight : 0;
    spec.freeTexts.push_back({"左 Left", colours::kBlue, layout.L + Round(layout.W / 4.0), y});
    spec.freeTexts.push_back({"右 Right", colours::kBlue, layout.L + Round(layout.W * 3 / 4.0), y});
    return DrawLineBalance(canvas, input, params, spec);
}

// Left and right point deviations of each column's meridian. The red row is left empty, so the
// meridian name takes the first text row and the element word the second.
ChartResult DrawQiBloodBalanceB(ChartCanvas& canvas, const ChartInput& input,
                                const ChartParams& params) {
    const EnergyIndices& e = input.indices;
    const ChartLayout layout(params);
    LineBalanceSpec spec;
    spec.columns = 12;
    spec.legendWords = {"左侧", "右侧"};
    spec.hasPicture = true;
    spec.picture = BackgroundPicture::kQiBlood;
    for (int c = 1; c <= 12; ++c) {
        const int m = OrganColumnMeridian(c);
        spec.series1.push_back(e.Deviation[LeftPoint(m) - 1]);
        spec.series2.push_back(e.Deviation[RightPoint(m) - 1]);
        spec.alertLevel.push_back(e.SideState[m - 1]);
        const int yin = ElementPairOf(c <= 6 ? c : c - 6).yinMeridian;
        spec.texts.push_back({"", MeridianShortName(m), ElementWord(yin)});
    }
    // The Yin and Yang words share the height of the third text row, centred over each half.
    const int y = layout.paper ? layout.Y(layout.H - layout.Mm(2)) : layout.H - 15;
    spec.freeTexts.push_back({"阴脏 Yin", colours::kRed, layout.L + Round(layout.W / 4.0), y});
    spec.freeTexts.push_back({"阳腑 Yang", colours::kRed, layout.L + Round(layout.W * 3 / 4.0), y});
    return DrawLineBalance(canvas, input, params, spec);
}

}  // namespace olva

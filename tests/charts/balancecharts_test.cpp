// The eight balance charts drawn into a recording canvas.
#include <gtest/gtest.h>

#include <algorithm>

#include "charts/balancecharts.h"
#include "charts/drawchart.h"
#include "chartsamples.h"
#include "recordingcanvas.h"

namespace olva {
namespace {

using test::Call;
using test::Op;
using test::Draw;
using test::RecordingCanvas;

// Pair alert bars: no pen, 4 units high, at y 19 ... 23 on screen.
std::vector<Call> AlertBars(const RecordingCanvas& canvas) {
    std::vector<Call> out;
    for (const Call& c : canvas.Of(Op::kRectangle))
        if (c.pen.style == PenStyle::kNone && c.args[1] == 19 && c.args[3] == 23) out.push_back(c);
    return out;
}

// Series markers: 12 x 12 boxes with a black outline.
std::vector<Call> Markers(const RecordingCanvas& canvas, Rgb fill) {
    std::vector<Call> out;
    for (const Call& c : canvas.FilledRectangles(fill))
        if (c.pen.style == PenStyle::kSolid && c.args[2] - c.args[0] == 12) out.push_back(c);
    return out;
}

void SetMeridianDeviation(ChartInput& in, int m, double d) {
    in.indices.Deviation[LeftPoint(m) - 1] = d;
    in.indices.Deviation[RightPoint(m) - 1] = d;
}

TEST(LineBalance, DeviationsBeyond50AreDrawnOutsideThePanel) {
    ChartInput in = test::FlatInput();
    SetMeridianDeviation(in, 8, 60);    // LR, series 1 column 1
    SetMeridianDeviation(in, 11, -65);  // GB, series 2 column 1
    const auto yin = Markers(Draw(ChartKind::kYinYangBalanceA, in), colours::kWarning);
    const auto yang = Markers(Draw(ChartKind::kYinYangBalanceA, in), colours::kNormal);
    ASSERT_EQ(yin.size(), 6u + 1u);  // six columns and the legend square
    EXPECT_EQ(yin[0].args[1], -55 - 6);
    EXPECT_EQ(yang[0].args[1], 277 + 360 - 6);  // round(277 + 5.54 * 65)
    // Column 1 of six: L + round(W / 6) - round(W / 12).
    EXPECT_EQ(yin[0].args[0], 50 + 153 - 76 - 6);

    // The single points of the (B) charts likewise.
    ChartInput points = test::FlatInput();
    points.indices.Deviation[LeftPoint(8) - 1] = 55;
    const auto left = Markers(Draw(ChartKind::kQiBloodBalanceB, points), colours::kWarning);
    EXPECT_EQ(left[0].args[1], 277 - 305 - 6);
}

TEST(LineBalance, OnPaperTheSeriesAreCutAtTheFrame) {
    // Nothing holds a value inside the plot; on paper the frame cuts what lies beyond it so
    // that no line runs over the title or the chart above.
    ChartInput in = test::FlatInput();
    SetMeridianDeviation(in, 8, 80);    // LR, series 1 column 1: 30 µA above the frame
    SetMeridianDeviation(in, 11, -70);  // GB, series 2 column 1: 20 µA below it
    const ChartFrame frame{709, 1300, 3543, 2126};
    for (ChartKind kind : {ChartKind::kYinYangBalanceA, ChartKind::kYinYangBalanceB,
                           ChartKind::kQiBloodBalanceA, ChartKind::kQiBloodBalanceB}) {
        RecordingCanvas canvas;
        DrawChart(canvas, {kind, 1}, in, PaperChartParams(frame, 600, false, 10, 118));
        for (const Call& c : canvas.calls) {
            if (c.op != Op::kLine && c.op != Op::kRectangle && c.op != Op::kEllipse) continue;
            EXPECT_GE(std::min(c.args[1], c.args[3]), frame.top - 24) << ChartScreenTitle(kind);
            EXPECT_LE(std::max(c.args[1], c.args[3]), frame.top + frame.height + 24)
                << ChartScreenTitle(kind);
        }
        // The lines toward the points beyond the frame end on its edges.
        bool top = false, bottom = false;
        for (const Call& c : canvas.calls) {
            if (c.op != Op::kLine || c.pen.style == PenStyle::kNone) continue;
            top = top || (c.pen.style == PenStyle::kDotted && c.pen.colour == colours::kBlack &&
                          c.args[1] == frame.top);
            bottom = bottom || (c.pen.colour == colours::kBlue &&
                                c.args[1] == frame.top + frame.height);
        }
        // Qi-blood (A) compares means of a yin and a yang point: 80 and -70 give 5.
        EXPECT_EQ(top, kind != ChartKind::kQiBloodBalanceA) << ChartScreenTitle(kind);
        if (kind == ChartKind::kYinYangBalanceA) {
            EXPECT_TRUE(bottom);
            // No marker for the points outside: five columns and the legend's square.
            std::size_t squares = 0;
            for (const Call& c : canvas.FilledRectangles(colours::kWarning))
                if (c.args[2] - c.args[0] == 2 * 24) ++squares;
            EXPECT_EQ(squares, 5u + 1u);
        }
    }
}

TEST(LineBalance, PairAlertsAtExactlyTheDifferenceLimits) {
    const struct {
        double yin;
        int alerts;
        Rgb colour;
    } cases[] = {{21.9, 0, {}}, {22, 1, colours::kYellow}, {40.9, 1, colours::kYellow},
                 {41, 1, colours::kRed}, {-41, 1, colours::kRed}};
    for (const auto& c : cases) {
        ChartInput in = test::FlatInput();
        SetMeridianDeviation(in, 8, c.yin);  // LR against GB at 0
        const auto alerts = AlertBars(Draw(ChartKind::kYinYangBalanceA, in));
        ASSERT_EQ(alerts.size(), static_cast<std::size_t>(c.alerts)) << c.yin;
        if (c.alerts) {
            EXPECT_EQ(alerts[0].brush.colour, c.colour) << c.yin;
            EXPECT_EQ(alerts[0].args[0], 50 + 153 - 76 - 8);
        }
    }
    // Qi-blood (A): the left against the right mean of a pair.
    ChartInput in = test::FlatInput();
    in.indices.Deviation[14 - 1] = 22;  // LR left
    in.indices.Deviation[17 - 1] = 22;  // GB left
    const auto alerts = AlertBars(Draw(ChartKind::kQiBloodBalanceA, in));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].brush.colour, colours::kYellow);
}

TEST(LineBalance, TheBChartsAlertByTheirStates) {
    ChartInput in = test::FlatInput();
    in.indices.PairBalanceState[2] = -1;  // left minister fire
    in.indices.PairBalanceState[7] = 2;   // right sovereign fire
    in.indices.SideState[8 - 1] = 1;      // LR, qi-blood column 1
    const auto yy = AlertBars(Draw(ChartKind::kYinYangBalanceB, in));
    ASSERT_EQ(yy.size(), 2u);
    EXPECT_EQ(yy[0].brush.colour, colours::kYellow);
    EXPECT_EQ(yy[0].args[0], 50 + 76 * 3 - 38 - 8);  // round(W / 12) * 3 - round(W / 24)
    EXPECT_EQ(yy[1].brush.colour, colours::kRed);
    const auto qb = AlertBars(Draw(ChartKind::kQiBloodBalanceB, in));
    ASSERT_EQ(qb.size(), 1u);
    EXPECT_EQ(qb[0].args[0], 50 + 76 - 38 - 8);
}

TEST(LineBalance, ColumnTextsAndTicks) {
    RecordingCanvas canvas = Draw(ChartKind::kYinYangBalanceA, test::FlatInput());
    ASSERT_EQ(canvas.Texts("肝经-LR").size(), 1u);
    EXPECT_EQ(canvas.Texts("肝经-LR")[0].font.colour, colours::kRed);
    EXPECT_EQ(canvas.Texts("肝经-LR")[0].args[1], 554 - 46);
    EXPECT_EQ(canvas.Texts("胆经-LR")[0].font.colour, colours::kGreen);
    EXPECT_EQ(canvas.Texts("- 木 -")[0].args[1], 554 - 15);
    EXPECT_EQ(canvas.Texts("+  40").size(), 1u);
    EXPECT_EQ(canvas.Texts("+  40")[0].args, (std::vector<int>{5, 55 - 8}));
    EXPECT_EQ(canvas.Texts("-  40").size(), 1u);
    EXPECT_EQ(canvas.Texts("50.0").size(), 1u);  // the average, "%3.1f"

    RecordingCanvas qb = Draw(ChartKind::kQiBloodBalanceA, test::FlatInput());
    EXPECT_EQ(qb.Texts("心经+小肠-L").size(), 1u);
    EXPECT_EQ(qb.Texts("心经+小肠-R").size(), 1u);
    RecordingCanvas yyB = Draw(ChartKind::kYinYangBalanceB, test::FlatInput());
    EXPECT_EQ(yyB.Texts("肝经").size(), 2u);  // under the left and the right column
    EXPECT_EQ(yyB.Texts("左 Left")[0].args[1], 0);
}

TEST(LineBalance, MonochromePaperDrawsSeriesOneAsCircles) {
    const ChartFrame frame{709, 1300, 3543, 2126};
    for (bool monochrome : {false, true}) {
        RecordingCanvas canvas;
        DrawChart(canvas, {ChartKind::kYinYangBalanceA, 1}, test::FlatInput(),
                  PaperChartParams(frame, 600, monochrome, 10, 100));
        const auto circles = canvas.Of(Op::kEllipse);
        EXPECT_EQ(circles.size(), monochrome ? 7u : 0u);
        if (monochrome) {
            EXPECT_EQ(circles[0].args[2] - circles[0].args[0], 2 * 24);
        }
    }
}

TEST(DeficiencyExcess, YinYangAColourAtExactlyHighAttention) {
    const struct {
        double pairMean;
        Rgb colour;
    } cases[] = {{61.5, colours::kAttention}, {61.49, colours::kNormal}, {71, colours::kWarning},
                 {39.5, colours::kAttention}, {39.51, colours::kNormal}, {30, colours::kWarning}};
    for (const auto& c : cases) {
        ChartInput in = test::FlatInput();
        in.indices.PairMean[0] = c.pairMean;
        RecordingCanvas canvas = Draw(ChartKind::kYinYangDeficiencyExcessA, in);
        const auto bars = canvas.Of(Op::kRectangle);
        ASSERT_FALSE(bars.empty());
        EXPECT_EQ(bars[0].brush.colour, c.colour) << c.pairMean;
        EXPECT_EQ(bars[0].args[0], 50);
        EXPECT_EQ(bars[0].args[2], 50 + 76);  // one bar per row of W / 12
    }
}

TEST(DeficiencyExcess, FixedRowsArrowsAndBottomTexts) {
    ChartInput in = test::FlatInput();
    in.displayOrder = PartnerOrder();  // the balance charts keep their own column order
    in.indices.SideState[11 - 1] = -2;  // GB, row 7 on the qi-blood charts
    in.indices.PointState[LeftPoint(11) - 1] = 2;
    const ChartLayout layout(ScreenChartParams());
    RecordingCanvas canvas = Draw(ChartKind::kQiBloodDeficiencyExcessB, in);
    const auto arrows = canvas.Of(Op::kPolygon);
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(arrows[0].points[0].x, layout.RowCentre(7) - 13);
    EXPECT_EQ(canvas.Texts("胆经")[0].args[0], layout.RowCentre(7) - 12);
    EXPECT_EQ(canvas.Texts("Yin  阴脏")[0].font.colour, colours::kNavy);
    EXPECT_EQ(canvas.Texts("Yang  阳腑")[0].font.colour, colours::kHighlightOrange);
    EXPECT_EQ(canvas.Texts("左    右").size(), 2u);
    // Two bars per row: slot 13 is GB's left point, in the warning colour.
    std::vector<Call> bars;
    for (const Call& c : canvas.Of(Op::kRectangle))
        if (c.pen.style == PenStyle::kSolid && c.args[1] != 0) bars.push_back(c);
    ASSERT_EQ(bars.size(), 24u);
    EXPECT_EQ(bars[12].brush.colour, colours::kWarning);

    RecordingCanvas yyB = Draw(ChartKind::kYinYangDeficiencyExcessB, in);
    EXPECT_EQ(yyB.Texts("阴    阳").size(), 2u);
    EXPECT_EQ(yyB.Texts("Right 右侧").size(), 1u);
    // Yin name over the first slot of row 1: L + W / 48.
    EXPECT_EQ(yyB.Texts("肝经")[0].args[0], 50 + 19 - 12);
}

}  // namespace
}  // namespace olva

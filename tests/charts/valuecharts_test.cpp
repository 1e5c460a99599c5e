// The four point-value charts drawn into a recording canvas.
#include <gtest/gtest.h>

#include "charts/drawchart.h"
#include "charts/valuecharts.h"
#include "chartsamples.h"
#include "recordingcanvas.h"

namespace olva {
namespace {

using test::Call;
using test::Op;
using test::Draw;
using test::RecordingCanvas;

// Rectangles outlined with a black pen (bars and markers), the legend swatches (y 0 ... 20,
// 5 ... 17 or 7 ... 15) left out.
std::vector<Call> OutlinedBoxes(const RecordingCanvas& canvas) {
    std::vector<Call> out;
    for (const Call& c : canvas.Of(Op::kRectangle)) {
        const bool legend = (c.args[1] == 0 && c.args[3] == 20) ||
                            (c.args[1] == 5 && c.args[3] == 17) ||
                            (c.args[1] == 7 && c.args[3] == 15);
        if (c.pen.style == PenStyle::kSolid && !legend) out.push_back(c);
    }
    return out;
}

TEST(BarChart, BarsFollowTheDeviationScaleAndAreHeldInsideThePanel) {
    ChartInput in = test::FlatInput();
    in.indices.Deviation[0] = 60;  // beyond the average: held at y = 5
    in.indices.PointState[0] = 3;
    in.indices.Deviation[6] = -70;  // below the panel: held at H - 5
    in.indices.PointState[6] = -3;
    in.indices.Deviation[1] = 11.5;
    in.indices.PointState[1] = 1;
    const auto bars = OutlinedBoxes(Draw(ChartKind::kBar, in));
    ASSERT_EQ(bars.size(), 24u);
    // Slot 1 is LU left (point 1), slot 2 LU right (point 7), slot 3 PC left (point 2).
    EXPECT_EQ(bars[0].args, (std::vector<int>{50, 5, 50 + 38, 277}));
    EXPECT_EQ(bars[0].brush.colour, colours::kWarning);
    EXPECT_EQ(bars[1].args, (std::vector<int>{50 + 38, 277, 50 + 76, 549}));
    EXPECT_EQ(bars[2].args[1], 277 - 64);  // round(277 / 50 * 11.5) = 64
    EXPECT_EQ(bars[2].brush.colour, colours::kAttention);
    EXPECT_EQ(bars[3].brush.colour, colours::kNormal);
}

TEST(BarChart, AverageAndBandLabels) {
    RecordingCanvas canvas = Draw(ChartKind::kBar, test::FlatInput());
    ASSERT_EQ(canvas.Texts(" 50.0").size(), 1u);
    EXPECT_EQ(canvas.Texts(" 50.0")[0].args, (std::vector<int>{10, 277 - 8}));
    EXPECT_EQ(canvas.Texts(" 50.0")[0].font.colour, colours::kNavy);
    // Average + HighWarning = 71.0 in red at round(277 - 277 / 50 * 21) - 8.
    ASSERT_EQ(canvas.Texts(" 71.0").size(), 1u);
    EXPECT_EQ(canvas.Texts(" 71.0")[0].args, (std::vector<int>{10, 161 - 8}));
    EXPECT_EQ(canvas.Texts(" 71.0")[0].font.colour, colours::kRed);
    EXPECT_EQ(canvas.Texts(" 61.5")[0].font.colour, colours::kOlive);
    EXPECT_EQ(canvas.Texts(" 39.5").size(), 1u);
    EXPECT_EQ(canvas.Texts(" 30.0").size(), 1u);
}

TEST(SlopeCurve, LineColourByWhichSideIsHigher) {
    ChartInput in = test::FlatInput();
    in.indices.Deviation[1] = 5;   // PC left higher: red
    in.indices.Deviation[8] = 7;   // HT right higher: blue
    RecordingCanvas canvas = Draw(ChartKind::kSlopeCurve, in);
    std::vector<Call> slopes;
    for (const Call& c : canvas.Of(Op::kLine))
        if (c.pen.width == 2 && c.pen.style == PenStyle::kDotted) slopes.push_back(c);
    ASSERT_EQ(slopes.size(), 12u);
    EXPECT_EQ(slopes[0].pen.colour, colours::kRed);  // equal deviations
    EXPECT_EQ(slopes[1].pen.colour, colours::kRed);
    EXPECT_EQ(slopes[2].pen.colour, colours::kBlue);
    // From the left slot's centre to the right slot's centre.
    EXPECT_EQ(slopes[0].args, (std::vector<int>{50 + 19, 277, 50 + 57, 277}));
}

TEST(Ryodoraku, ValuesAbove150AreHeldAtTheTop) {
    ChartInput in = test::FlatInput();
    in.indices.Compensated[0] = 180;
    in.indices.Compensated[6] = 75;
    const auto markers = OutlinedBoxes(Draw(ChartKind::kRyodoraku, in));
    ASSERT_EQ(markers.size(), 24u);
    EXPECT_EQ(markers[0].args[1], 0);   // held at 5, box 5 +- 5
    EXPECT_EQ(markers[0].args[3], 10);
    EXPECT_EQ(markers[1].args[1], 252 - 5);  // H = 504, 75 µA at mid height
    EXPECT_EQ(markers[0].args[0], 50 + 2);
    EXPECT_EQ(markers[0].args[2], 50 + 37);  // round(915 / 24 - 1)
}

TEST(QualityChart, ColoursAtTheScoreLimits) {
    ChartInput in = test::FlatInput();
    const struct {
        int point;
        double score;
        Rgb fill;
        Rgb text;
    } cases[] = {{1, 60, colours::kAttention, colours::kOlive},
                 {7, 80, colours::kNormal, colours::kGreen},
                 {2, 59.9, colours::kWarning, colours::kRed},
                 {8, 79.9, colours::kAttention, colours::kOlive},
                 {3, 100, colours::kNormal, colours::kGreen}};
    for (const auto& c : cases) in.quality[c.point - 1] = c.score;
    RecordingCanvas canvas = Draw(ChartKind::kQuality, in);
    const auto markers = OutlinedBoxes(canvas);
    ASSERT_EQ(markers.size(), 24u);
    // Slots in table order: 1 = point 1, 2 = point 7, 3 = point 2, 4 = point 8, 5 = point 3.
    for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(markers[slot].brush.colour, cases[slot].fill);
    EXPECT_EQ(canvas.Texts(" 60.0").size(), 0u);
    ASSERT_EQ(canvas.Texts("60.0").size(), 1u);
    EXPECT_EQ(canvas.Texts("60.0")[0].font.colour, colours::kOlive);
    EXPECT_EQ(canvas.Texts("80.0")[0].font.colour, colours::kGreen);
    EXPECT_EQ(canvas.Texts("59.9")[0].font.colour, colours::kRed);
    // Score 100 reaches the top of its frame (y = 50) and is held at 5 below it.
    EXPECT_EQ(markers[4].args[1], 50 + 5 - 5);
    // Score 60: 50 + 504 - round(504 * 0.6) = 252 (box +- 5).
    EXPECT_EQ(markers[0].args[1], 50 + 504 - 302 - 5);
}

TEST(ValueScales, AScaleLabelUnderTheAveragesValueIsLeftOut) {
    // The average's value (x 8, its line - 6) and the scale labels (x 12, tick - 6) share
    // the left margin: a label that would run into the value is left out, its tick stays.
    const struct {
        ChartKind kind;
        double average;
        const char* hidden;  // nullptr: every label is written
        const char* shown;
    } cases[] = {
        {ChartKind::kRyodoraku, 50, " 50", " 40"},  // value and label on the same line
        {ChartKind::kRyodoraku, 48, " 50", " 40"},  // 7 units apart, 13 high
        {ChartKind::kRyodoraku, 45, nullptr, " 50"},
        {ChartKind::kQuality, 80, " 80", " 90"},
        {ChartKind::kQuality, 76, nullptr, " 80"},
    };
    for (const auto& c : cases) {
        ChartInput in = test::FlatInput();
        in.indices.Average = in.indices.QualityAverage = c.average;
        RecordingCanvas canvas = Draw(c.kind, in);
        if (c.hidden) {
            EXPECT_TRUE(canvas.Texts(c.hidden).empty()) << c.average;
        }
        EXPECT_EQ(canvas.Texts(c.shown).size(), 1u) << c.average;
        int ticks = 0;
        for (const Call& l : canvas.LinesIn(colours::kBlack))
            if (l.args[0] == 50 && l.args[2] == 50 + 915 / 80 && l.args[1] == l.args[3]) ++ticks;
        EXPECT_EQ(ticks, c.kind == ChartKind::kRyodoraku ? 16 : 11) << c.average;
    }

    // On paper likewise, with texts as large as the report font's.
    ChartInput in = test::FlatInput();
    RecordingCanvas paper;
    paper.sizedByFont = true;
    DrawChart(paper, {ChartKind::kRyodoraku, 1}, in,
              PaperChartParams({709, 1300, 3543, 2126}, 600, false, 10, 118));
    EXPECT_TRUE(paper.Texts(" 50").empty());
    EXPECT_EQ(paper.Texts(" 40").size(), 1u);
}

TEST(ValueScales, LabelsAtThePanelEdgesStayInside) {
    // Ryodoraku: the tick of 150 µA is the panel's top edge; quality: the tick of 0 its
    // bottom edge (554), the label 13 high.
    RecordingCanvas ryodoraku = Draw(ChartKind::kRyodoraku, test::FlatInput());
    ASSERT_EQ(ryodoraku.Texts("150").size(), 1u);
    EXPECT_EQ(ryodoraku.Texts("150")[0].args, (std::vector<int>{12, 0}));
    RecordingCanvas quality = Draw(ChartKind::kQuality, test::FlatInput());
    ASSERT_EQ(quality.Texts("  0").size(), 1u);
    EXPECT_EQ(quality.Texts("  0")[0].args, (std::vector<int>{12, 554 - 13}));
    EXPECT_EQ(quality.Texts(" 10")[0].args, (std::vector<int>{12, 504 - 6}));
}

TEST(ValueCharts, PartnerOrderMovesRowsNamesAndArrowsButNotTheDivider) {
    ChartInput in = test::FlatInput();
    in.displayOrder = PartnerOrder();  // LU LI PC TE HT SI SP ST LR GB KI BL
    in.indices.SideState[5] = 1;       // LI, now row 2
    in.indices.Deviation[5] = 30;      // LI left, now slot 3
    in.indices.PointState[5] = 2;
    const ChartLayout layout(ScreenChartParams());
    for (ChartKind kind : {ChartKind::kBar, ChartKind::kSlopeCurve}) {
        RecordingCanvas canvas = Draw(kind, in);
        const auto names = canvas.Texts("大肠");
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0].args[0], layout.RowCentre(2) - 12);
        EXPECT_EQ(canvas.Texts("Hand  手")[0].args[0], layout.RowCentre(4) - 24);
        EXPECT_EQ(canvas.Texts("Foot 足")[0].args[0], layout.RowCentre(10) - 21);
        const auto arrows = canvas.Of(Op::kPolygon);
        ASSERT_EQ(arrows.size(), 1u);
        EXPECT_EQ(arrows[0].points[0].x, layout.RowCentre(2) + 13);
        // The divider stays at half width.
        bool divider = false;
        for (const Call& c : canvas.LinesIn(colours::kBlack))
            if (c.pen.width == 2 && c.args[0] == 50 + 457 && c.args[2] == 50 + 457) divider = true;
        EXPECT_TRUE(divider);
    }
    const auto bars = OutlinedBoxes(Draw(ChartKind::kBar, in));
    EXPECT_EQ(bars[2].brush.colour, colours::kWarning);
    EXPECT_EQ(bars[2].args[1], 277 - 166);  // round(277 / 50 * 30)
}

TEST(ValueCharts, PaperBarsAreHeldAtOneMillimetreAboveTheFrameBottom) {
    ChartInput in = test::FlatInput();
    in.indices.Deviation[0] = -80;
    const ChartFrame frame{709, 1300, 3543, 2126};
    RecordingCanvas canvas;
    DrawChart(canvas, {ChartKind::kBar, 1}, in, PaperChartParams(frame, 600, false, 10, 100));
    std::vector<Call> bars;
    for (const Call& c : canvas.Of(Op::kRectangle))
        if (c.pen.style == PenStyle::kSolid && c.args[1] >= frame.top) bars.push_back(c);
    ASSERT_GE(bars.size(), 24u);
    EXPECT_EQ(bars[0].args[3], 1300 + 2126 - 24);
    EXPECT_EQ(bars[0].pen.width, 4);  // mm(1) div 5
    // The vertical axis is the frame's left edge, mm(0.3) wide.
    const auto axis = canvas.Of(Op::kLine)[0];
    EXPECT_EQ(axis.args, (std::vector<int>{709, 1300, 709, 1300 + 2126}));
    EXPECT_EQ(axis.pen.width, 7);
}

TEST(ValueCharts, TheFrameOfAChartIsLabelledByItsTitle) {
    RecordingCanvas canvas;
    DrawChartFrameOnly(canvas, {ChartKind::kFiveElement, 2}, ScreenChartParams());
    EXPECT_EQ(canvas.Texts("五行分析图 - 阴脏").size(), 1u);
    ASSERT_EQ(canvas.Of(Op::kRectangle).size(), 1u);
    EXPECT_EQ(canvas.Of(Op::kRectangle)[0].args, (std::vector<int>{50, 0, 965, 554}));
}

TEST(ValueCharts, AllChartsDrawAMeasurementWithWarnings) {
    const ChartInput in = test::InputWithWarnings();
    for (int k = 0; k <= static_cast<int>(ChartKind::kQiBloodDeficiencyExcessB); ++k) {
        const auto kind = static_cast<ChartKind>(k);
        ASSERT_NE(ChartFunctionOf(kind), nullptr);
        RecordingCanvas canvas;
        EXPECT_TRUE(DrawChart(canvas, {kind, 1}, in, ScreenChartParams()).drawn);
        EXPECT_GT(canvas.calls.size(), 50u) << ChartScreenTitle(kind);
    }
}

}  // namespace
}  // namespace olva

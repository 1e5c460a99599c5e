// The two comparison charts drawn into a recording canvas, on screen and on paper.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "charts/chartformat.h"
#include "charts/recordingcanvas.h"
#include "comparefixture.h"
#include "compare/comparetwochart.h"
#include "compare/multicomparechart.h"

namespace olva::compare {
namespace {

using test::Call;
using test::Op;
using test::RecordingCanvas;

ChartParams Paper(int top = 1000) {
    ChartFrame frame{Mm(30, 600), top, Mm(150, 600), Mm(160, 600)};
    return PaperChartParams(frame, 600, false, 10, Mm(1, 600) + 100);
}

// The slot rectangles (state-coloured, bar or square) of a panel lying between top and
// bottom, in drawing order.
std::vector<Call> SlotsIn(const RecordingCanvas& canvas, const ComparePanel& p) {
    std::vector<Call> out;
    for (const Call& c : canvas.Of(Op::kRectangle)) {
        const int y = std::min(c.args[1], c.args[3]);
        if (c.brush.style == BrushStyle::kSolid && y >= p.T - 30 && y <= p.Bt + 30) out.push_back(c);
    }
    return out;
}

RecordingCanvas DrawTwo(const CompareRecord* r1, const CompareRecord* r2, bool curve,
                        const ChartParams& params = ScreenChartParams(),
                        const DisplayOrder& order = TableOrder()) {
    RecordingCanvas canvas;
    CompareTwoChartInput in;
    in.record1 = r1;
    in.record2 = r2;
    in.curve = curve;
    in.order = order;
    DrawCompareTwoChart(canvas, in, params);
    return canvas;
}

TEST(CompareTwoChart, ScreenPanelsFollowThePanelSize) {
    const ComparePanel p1 = CompareTwoPanelOf(ScreenChartParams(), 1);
    const ComparePanel p2 = CompareTwoPanelOf(ScreenChartParams(), 2);
    EXPECT_EQ(p1.L, 30);
    EXPECT_EQ(p1.W, 935);
    EXPECT_EQ(p1.T, 5);
    EXPECT_EQ(p1.Bt, 252);
    EXPECT_EQ(p1.M, 129);  // round(5 + 247 / 2)
    EXPECT_EQ(p2.T, 287);
    EXPECT_EQ(p2.Bt, 524);
}

// A stored record equal to the current one draws the same slots in both panels: same
// colours, same columns, each bar as far from its average line in proportion to its
// panel's height.
TEST(CompareTwoChart, IdenticalRecordsDrawIdenticalPanels) {
    const CompareRecord r = test::CompareRecordOf(test::CompareSample());
    for (bool curve : {false, true}) {
        for (const ChartParams& params : {ScreenChartParams(), Paper()}) {
            const RecordingCanvas canvas = DrawTwo(&r, &r, curve, params);
            const ComparePanel p1 = CompareTwoPanelOf(params, 1);
            const ComparePanel p2 = CompareTwoPanelOf(params, 2);
            const auto a = SlotsIn(canvas, p1);
            const auto b = SlotsIn(canvas, p2);
            ASSERT_EQ(a.size(), 24u);
            ASSERT_EQ(b.size(), 24u);
            for (int i = 0; i < 24; ++i) {
                EXPECT_EQ(a[i].brush.colour, b[i].brush.colour) << i;
                EXPECT_EQ(a[i].args[0], b[i].args[0]) << i;
                EXPECT_EQ(a[i].args[2], b[i].args[2]) << i;
                const double da = (p1.M - a[i].args[3]) / p1.h;
                const double db = (p2.M - b[i].args[3]) / p2.h;
                if (!curve) EXPECT_NEAR(da, db, 0.01) << i;
            }
            // Both panels write the same average and band values.
            const EnergyIndices& e = r.indices;
            for (double value : {e.Average, e.Average + e.HighAttention, e.Average - e.LowWarning}) {
                EXPECT_EQ(canvas.Texts(FormatFixed(value, 3, 1)).size(), 2u) << value;
            }
        }
    }
}

// The large intestine's left point is far above the average: its bar ends at the panel
// top, not above it, on screen and on paper, in both modes.
TEST(CompareTwoChart, DeviationBeyondTheAverageIsHeldAtThePanelTop) {
    MeasurementRecord record = test::CompareSample();
    record.ME[5] = 400;  // LI left, slot 11 in table order
    const CompareRecord r = test::CompareRecordOf(record);
    ASSERT_GT(r.indices.Deviation[5], r.indices.Average);
    for (const ChartParams& params : {ScreenChartParams(), Paper()}) {
        const ComparePanel p = CompareTwoPanelOf(params, 1);
        EXPECT_EQ(CompareDeviationY(p, r.indices.Deviation[5], r.indices.Average), p.T);
        const RecordingCanvas bars = DrawTwo(&r, nullptr, false, params);
        const auto slots = SlotsIn(bars, p);
        ASSERT_EQ(slots.size(), 24u);
        EXPECT_EQ(slots[10].args[1], p.M);
        EXPECT_EQ(slots[10].args[3], p.T);
        for (const Call& c : bars.Of(Op::kRectangle)) EXPECT_GE(std::min(c.args[1], c.args[3]), p.T - (params.paper ? Mm(1, 600) : 4));
    }
    // Far below the average: held at the panel bottom.
    const ComparePanel p = CompareTwoPanelOf(ScreenChartParams(), 2);
    EXPECT_EQ(CompareDeviationY(p, -500, 50), p.Bt);
}

// Partner order puts LU, LI, PC, TE ... in the rows; both panels follow it, and record 2's
// average stays the plain mean of its 24 stored values.
TEST(CompareTwoChart, DisplayOrderModeOneInBothPanels) {
    MeasurementRecord stored = test::CompareSample(5);
    stored.ME[5] = 150;  // LI left: row 2 in partner order, slot 3
    const CompareRecord r1 = test::CompareRecordOf(test::CompareSample());
    const CompareRecord r2 = test::CompareRecordOf(stored);
    double sum = 0;
    for (double v : stored.ME) sum += v;
    EXPECT_DOUBLE_EQ(r2.indices.Average, sum / 24);

    const RecordingCanvas canvas = DrawTwo(&r1, &r2, false, ScreenChartParams(), PartnerOrder());
    const ComparePanel p2 = CompareTwoPanelOf(ScreenChartParams(), 2);
    const auto slots = SlotsIn(canvas, p2);
    ASSERT_EQ(slots.size(), 24u);
    EXPECT_EQ(slots[2].args[3], CompareDeviationY(p2, r2.indices.Deviation[5], r2.indices.Average));
    EXPECT_EQ(slots[2].brush.colour, colours::kWarning);
    // Row 2's label is LI in both panels.
    EXPECT_EQ(canvas.Texts("大肠").size(), 2u);
    const auto li = canvas.Texts("大肠");
    EXPECT_EQ(li[0].args[0], li[1].args[0]);
    EXPECT_EQ(canvas.Texts(FormatFixed(r2.indices.Average, 3, 1)).size(), 1u);
}

// Without record 2 the lower panel has only frame, average line, ticks, grid and labels.
TEST(CompareTwoChart, PanelTwoBeforeARecordIsChosen) {
    const CompareRecord r = test::CompareRecordOf(test::CompareSample());
    const RecordingCanvas canvas = DrawTwo(&r, nullptr, true);
    EXPECT_EQ(SlotsIn(canvas, CompareTwoPanelOf(ScreenChartParams(), 2)).size(), 0u);
    EXPECT_EQ(canvas.Texts("2.比对数据").size(), 1u);
    EXPECT_EQ(canvas.Texts(FormatFixed(r.indices.Average, 3, 1)).size(), 1u);
}

// A record whose average is 0 is scaled as if its average were 1, on paper as on screen:
// every slot stays on its average line instead of being thrown to the page top.
TEST(CompareTwoChart, AverageOfZeroCountsAsOneOnPaper) {
    MeasurementRecord zero;
    zero.MeDate = 46000;
    const CompareRecord r = test::CompareRecordOf(zero);
    for (const ChartParams& params : {ScreenChartParams(), Paper()}) {
        const RecordingCanvas canvas = DrawTwo(&r, &r, false, params);
        for (int panel : {1, 2}) {
            const ComparePanel p = CompareTwoPanelOf(params, panel);
            const auto slots = SlotsIn(canvas, p);
            ASSERT_EQ(slots.size(), 24u);
            for (const Call& c : slots) {
                EXPECT_EQ(c.args[1], p.M);
                EXPECT_EQ(c.args[3], p.M);
            }
        }
        for (const Call& c : canvas.calls) {
            for (int v : c.args) EXPECT_LT(std::abs(v), 100000);
        }
    }
}

// Curve mode: squares of 8 pixels around the slot centre, joined by dotted lines.
TEST(CompareTwoChart, CurveModeSquaresAndDottedLine) {
    const CompareRecord r = test::CompareRecordOf(test::CompareSample());
    const RecordingCanvas canvas = DrawTwo(&r, nullptr, true);
    const ComparePanel p = CompareTwoPanelOf(ScreenChartParams(), 1);
    const auto slots = SlotsIn(canvas, p);
    ASSERT_EQ(slots.size(), 24u);
    const int cx = 30 + static_cast<int>(std::lround(935 / 48.0));
    EXPECT_EQ(slots[0].args[0], cx - 4);
    EXPECT_EQ(slots[0].args[2], cx + 4);
    int dotted = 0;
    for (const Call& c : canvas.LinesIn(colours::kBlack))
        if (c.pen.style == PenStyle::kDotted) ++dotted;
    EXPECT_EQ(dotted, 23);
}

RecordingCanvas DrawMulti(const CompareSelection& s, int selected,
                          const ChartParams& params = ScreenChartParams()) {
    RecordingCanvas canvas;
    MultiCompareChartInput in;
    in.selection = &s;
    in.selected = selected;
    DrawMultiCompareChart(canvas, in, params);
    return canvas;
}

// Markers of the curve in a slot's style, in drawing order.
std::vector<Call> MarkersOf(const RecordingCanvas& canvas, int slot, bool paper = false) {
    const SlotStyle& style = SlotStyleOf(slot);
    std::vector<Call> out;
    for (const Call& c : canvas.Of(Op::kRectangle))
        if (c.pen.colour == style.line && c.brush.colour == (paper ? style.paperFill : style.screenFill))
            out.push_back(c);
    return out;
}

// Removing entry 2 of 4 moves entries 3 and 4 to slots 2 and 3: they are drawn in the
// colours and line styles of their new slots.
TEST(MultiCompareChart, RemovingEntryTwoRestylesTheLaterEntries) {
    CompareSelection s;
    for (int n = 1; n <= 4; ++n) ASSERT_EQ(s.Add(test::EntryOf("B" + std::to_string(n), 46000 + n, 20.0 * n)), AddOutcome::kAdded);
    ASSERT_TRUE(s.Remove(2));
    ASSERT_EQ(s.Count(), 3);
    EXPECT_EQ(s.At(2).number, "B3");
    EXPECT_EQ(s.At(3).number, "B4");

    const RecordingCanvas canvas = DrawMulti(s, 0);
    const MultiComparePlot plot = MultiComparePlotOf(ScreenChartParams());
    // Slot 2 (blue, dashed, yellow markers) now draws B3's values (60 µA before
    // compensation; SP has coefficient 1).
    const auto slot2 = MarkersOf(canvas, 2);
    ASSERT_EQ(slot2.size(), 24u + 1u);  // the legend's marker and 24 on the curve
    int dashedBlue = 0;
    for (const Call& c : canvas.LinesIn(colours::kBlue))
        if (c.pen.style == PenStyle::kDashed) ++dashedBlue;
    EXPECT_EQ(dashedBlue, 1 + 23);
    const auto slot3 = MarkersOf(canvas, 3);
    ASSERT_EQ(slot3.size(), 25u);
    // SP left is slot 13 (row 7) in table order: marker i = 12.
    const int y = MultiCompareY(plot, 80.0);  // B4: 80 µA
    EXPECT_EQ(slot3[1 + 12].args[1], y - 4);
    EXPECT_TRUE(MarkersOf(canvas, 4).empty());
    EXPECT_TRUE(s.At(2).average > 0);
}

// A compensated value above 180 µA stands above the plot: nothing is clamped.
TEST(MultiCompareChart, ValuesAbove180AreNotClamped) {
    CompareSelection s;
    ASSERT_EQ(s.Add(test::EntryOf("C1", 46000, 250)), AddOutcome::kAdded);
    for (const ChartParams& params : {ScreenChartParams(), Paper(2000)}) {
        const RecordingCanvas canvas = DrawMulti(s, 1, params);
        const MultiComparePlot plot = MultiComparePlotOf(params);
        const auto markers = MarkersOf(canvas, 1, params.paper);
        ASSERT_EQ(markers.size(), 25u);
        for (std::size_t i = 1; i < markers.size(); ++i) EXPECT_LT(markers[i].args[1], plot.top);
        // SP left (coefficient 1) at exactly 250 µA.
        EXPECT_EQ(MultiCompareY(plot, 250), plot.top + plot.H - static_cast<int>(std::lround(plot.H / 180.0 * 250)));
    }
}

// The bounds of the entry chosen in the list, from its average of compensated values.
TEST(MultiCompareChart, BoundsOfTheChosenEntry) {
    CompareSelection s;
    ASSERT_EQ(s.Add(test::EntryOf("D1", 46000, 50)), AddOutcome::kAdded);
    ASSERT_EQ(s.Add(test::EntryOf("D2", 46001, 30)), AddOutcome::kAdded);
    const RecordingCanvas none = DrawMulti(s, 0);
    const RecordingCanvas second = DrawMulti(s, 2);
    const MultiComparePlot plot = MultiComparePlotOf(ScreenChartParams());
    auto dotted = [](const RecordingCanvas& c, Rgb colour) {
        std::vector<int> ys;
        for (const Call& l : c.LinesIn(colour))
            if (l.pen.style == PenStyle::kDotted && l.args[1] == l.args[3]) ys.push_back(l.args[1]);
        return ys;
    };
    EXPECT_TRUE(dotted(none, colours::kRed).empty());
    const PhysiologicalBounds b = BoundsOf(s.At(2).average);
    EXPECT_EQ(dotted(second, colours::kRed),
              (std::vector<int>{MultiCompareY(plot, b.upperWarning), MultiCompareY(plot, b.lowerWarning)}));
    EXPECT_EQ(dotted(second, colours::kOlive),
              (std::vector<int>{MultiCompareY(plot, b.upperAttention), MultiCompareY(plot, b.lowerAttention)}));
    // At an average of 50, a = 1.
    const PhysiologicalBounds fifty = BoundsOf(50);
    EXPECT_DOUBLE_EQ(fifty.upperWarning, 71);
    EXPECT_DOUBLE_EQ(fifty.upperAttention, 61.5);
    EXPECT_DOUBLE_EQ(fifty.lowerAttention, 39.5);
    EXPECT_DOUBLE_EQ(fifty.lowerWarning, 30);
}

// On paper the chosen entry's legend label is "[ n]:" in red.
TEST(MultiCompareChart, PaperLegendMarksTheChosenEntry) {
    CompareSelection s;
    ASSERT_EQ(s.Add(test::EntryOf("E1", 46000, 50)), AddOutcome::kAdded);
    ASSERT_EQ(s.Add(test::EntryOf("E2", 46001, 40)), AddOutcome::kAdded);
    const RecordingCanvas canvas = DrawMulti(s, 2, Paper(3000));
    ASSERT_EQ(canvas.Texts("[ 2]:").size(), 1u);
    EXPECT_EQ(canvas.Texts("[ 2]:")[0].font.colour, colours::kRed);
    ASSERT_EQ(canvas.Texts(" 1:").size(), 1u);
    EXPECT_EQ(canvas.Texts(" 1:")[0].font.colour, colours::kBlack);
    // Slot 3's paper fill differs from its screen fill.
    EXPECT_EQ(SlotStyleOf(3).paperFill, colours::kBlue);
    EXPECT_EQ(SlotStyleOf(3).screenFill, colours::kWhite);
}

}  // namespace
}  // namespace olva::compare

// The five-element chart in its three variants and the two meridian-clock charts drawn
// into a recording canvas.
#include <gtest/gtest.h>

#include <cmath>

#include "charts/drawchart.h"
#include "charts/elementclockcharts.h"
#include "chartsamples.h"
#include "model/datetime.h"
#include "recordingcanvas.h"

namespace olva {
namespace {

using test::Call;
using test::Op;
using test::Draw;
using test::RecordingCanvas;

// Keeps only the pies drawn with a solid brush, in drawing order; pies with any other brush style
// are left out.
std::vector<Call> Sectors(const RecordingCanvas& canvas) {
    std::vector<Call> out;
    for (const Call& c : canvas.Of(Op::kPie))
        if (c.brush.style == BrushStyle::kSolid) out.push_back(c);
    return out;
}

// Takes the first four arguments as a box. The ring box below is symmetric about (483, 277), so
// they read as the left, top, right and bottom edges.
std::vector<int> Box(const Call& c) { return {c.args[0], c.args[1], c.args[2], c.args[3]}; }

TEST(FiveElement, AMeanOnTheAverageReachesExactlyTheDottedRing) {
    ChartInput in = test::FlatInput();
    // Each row holds three means, and the variants read columns 0, 1 and 2 (see the next test). So
    // variant 1 sees 50, the average; variant 2 sees 0; variant 3 sees 100.
    for (auto& row : in.indices.ElementMean) row = {50, 0, 100};
    for (int variant : {1, 2, 3}) {
        RecordingCanvas canvas = Draw({ChartKind::kFiveElement, variant}, in);
        std::vector<Call> ring, disc;
        for (const Call& c : canvas.Of(Op::kEllipse)) {
            // The dotted red ellipse is the average ring, and the solid disc-blue one is the inner
            // disc.
            if (c.pen.style == PenStyle::kDotted && c.pen.colour == colours::kRed) ring.push_back(c);
            if (c.brush.style == BrushStyle::kSolid && c.brush.colour == colours::kDiscBlue)
                disc.push_back(c);
        }
        ASSERT_EQ(ring.size(), 1u);
        ASSERT_EQ(disc.size(), 1u);
        const auto sectors = Sectors(canvas);
        ASSERT_EQ(sectors.size(), 6u);
        // Rose box 231 ... 734 x 30 ... 524 around (483, 277).
        if (variant == 1) {
            EXPECT_EQ(Box(sectors[0]), Box(ring[0]));
            // The ring's half-sizes are 168 by 165, two thirds of the rose's 251.5 by 247. With rx
            // = 252 from the arrow check, 2/3 · 252 = 168.
            EXPECT_EQ(Box(ring[0]), (std::vector<int>{315, 112, 651, 442}));
        }
        if (variant == 2) {
            EXPECT_EQ(Box(sectors[0]), Box(disc[0]));  // 0 µA: a third of the radius
        }
        if (variant == 3) {
            // A mean of 100 on an average of 50 reaches the rose's outer box.
            EXPECT_EQ(Box(sectors[0]), (std::vector<int>{232, 30, 735, 524}));
        }
    }
    // With a second argument of 0, the factor is 0.
    EXPECT_DOUBLE_EQ(ElementRadiusFactor(10, 0), 0);
}

TEST(FiveElement, AMeanOfTwiceTheAverageOrMoreFillsItsSectorToTheCircle) {
    ChartInput in = test::FlatInput();
    // Every column is at least twice the average of 50, so all three variants fill wood's sector
    // out to the outer box.
    for (auto& row : in.indices.ElementMean) row = {100, 150, 400};
    for (int variant : {1, 2, 3}) {
        RecordingCanvas canvas = Draw({ChartKind::kFiveElement, variant}, in);
        const auto sectors = Sectors(canvas);
        ASSERT_EQ(sectors.size(), 6u);
        EXPECT_EQ(Box(sectors[0]), (std::vector<int>{232, 30, 735, 524})) << variant;
        // Wood's label stays clear above its sector.
        const std::string label = variant == 1 ? "木 - 肝经/胆经" : variant == 2 ? "木 - 肝经" : "木 - 胆经";
        ASSERT_EQ(canvas.Texts(label).size(), 1u);
        // The label's y plus 13 stays at or above the sector's top edge.
        EXPECT_LE(canvas.Texts(label)[0].args[1] + 13, sectors[0].args[1]) << variant;
    }
    EXPECT_DOUBLE_EQ(ElementRadiusFactor(100, 50), 1.0);
    EXPECT_DOUBLE_EQ(ElementRadiusFactor(1000, 50), 1.0);
    // Against 50, both 100 and 1000 give 1, so the factor is held at 1; 25 gives 0.5.
    EXPECT_DOUBLE_EQ(ElementRadiusFactor(25, 50), 0.5);
}

TEST(FiveElement, EachVariantReadsItsColumnAndKeepsTheAngles) {
    ChartInput in = test::FlatInput();
    // Each column gets distinct means and its own state (2, -1 or 0). The fill colour then shows
    // which column a variant read: 2 gives warning, -1 attention and 0 normal.
    for (int r = 0; r < 7; ++r) {
        in.indices.ElementMean[r] = {40.5 + r, 51.5 + r, 60.5 + r};
        in.indices.ElementState[r] = {2, -1, 0};
    }
    const struct {
        int variant;
        const char* wood;
        const char* ministerFire;
        const char* woodValue;
        Rgb colour;
    } cases[] = {
        {1, "木 - 肝经/胆经", "相火 - 心包/三焦", "40.5", colours::kWarning},
        {2, "木 - 肝经", "相火 - 心包", "51.5", colours::kAttention},
        {3, "木 - 胆经", "相火 - 三焦", "60.5", colours::kNormal},
    };
    std::vector<std::vector<int>> firstAngles;
    for (const auto& c : cases) {
        RecordingCanvas canvas = Draw({ChartKind::kFiveElement, c.variant}, in);
        ASSERT_EQ(canvas.Texts(c.wood).size(), 1u) << c.variant;
        EXPECT_EQ(canvas.Texts(c.wood)[0].font.colour, colours::kBlue);
        EXPECT_EQ(canvas.Texts(c.ministerFire).size(), 1u) << c.variant;
        // Wood's value is printed with one decimal, so it is found as 40.5, 51.5 or 60.5.
        ASSERT_EQ(canvas.Texts(c.woodValue).size(), 1u) << c.variant;
        const auto sectors = Sectors(canvas);
        ASSERT_EQ(sectors.size(), 6u);
        for (const Call& s : sectors) EXPECT_EQ(s.brush.colour, c.colour) << c.variant;
        std::vector<int> angles;
        // The arguments from index 4 on are the sectors' angle points, and they must be the same
        // in all three variants.
        for (const Call& s : sectors) angles.insert(angles.end(), s.args.begin() + 4, s.args.end());
        firstAngles.push_back(angles);
    }
    EXPECT_EQ(firstAngles[0], firstAngles[1]);
    EXPECT_EQ(firstAngles[0], firstAngles[2]);
}

TEST(FiveElement, SectorDirectionsLabelsAndArrows) {
    ChartInput in = test::FlatInput();
    for (auto& row : in.indices.ElementMean) row = {100, 100, 100};
    RecordingCanvas canvas = Draw({ChartKind::kFiveElement, 1}, in);
    const auto sectors = Sectors(canvas);
    ASSERT_EQ(sectors.size(), 6u);
    // Wood covers 54 ... 126 degrees: from the ray at 126 (upper right) to the one at 54.
    EXPECT_EQ((std::vector<int>{sectors[0].args[4], sectors[0].args[5]}),
              (std::vector<int>{631, 77}));
    // Both ray points lie 200 above the centre, at 483 ± 148, symmetric about the vertical.
    EXPECT_EQ((std::vector<int>{sectors[0].args[6], sectors[0].args[7]}),
              (std::vector<int>{335, 77}));
    // Wood's label is centred above the circle; metal's ends left of it.
    const Call wood = canvas.Texts("木 - 肝经/胆经")[0];
    // The label is centred: the centre x minus half the text width, at y = 277 − 272 − 5 = 0.
    EXPECT_EQ(wood.args[0], 483 - test::Utf8Width("木 - 肝经/胆经") / 2);
    EXPECT_EQ(wood.args[1], 277 - 272 - 5);
    const Call metal = canvas.Texts("金 - 肺经/大肠")[0];
    EXPECT_LT(metal.args[0] + test::Utf8Width("金 - 肺经/大肠"), 483);

    const auto arrows = canvas.Of(Op::kPolygon);
    // Ten arrows of seven points each. For arrow 1, with rx = 252: 483 + 84 − 20 = 547 and 277 −
    // 25 = 252. For arrow 6, (−189, −20) is turned by 54°: −189·cos54 + 20·sin54 ≈ −95 and
    // −189·sin54 − 20·cos54 ≈ −164.7, which lands at (388, 113).
    ASSERT_EQ(arrows.size(), 10u);
    for (int n = 0; n < 10; ++n) {
        EXPECT_EQ(arrows[n].points.size(), 7u);
        EXPECT_EQ(arrows[n].brush.colour, n < 5 ? colours::kArrowPink : colours::kBlue);
        EXPECT_EQ(arrows[n].pen.colour, colours::kSilver);
    }
    // Arrow 1 is not turned: its tip at (cx + rx/3 - 20, cy - 25).
    EXPECT_EQ(arrows[0].points[0], (CanvasPoint{547, 252}));
    // Arrow 6 is turned by 54 degrees: (-3rx/4, -20) lands at the border of wood and water.
    EXPECT_EQ(arrows[5].points[0], (CanvasPoint{388, 113}));

    ASSERT_EQ(canvas.Texts("Avg").size(), 1u);
    // The average label sits 15 above the centre at y = 262; the average itself is printed with
    // one decimal, in bold red.
    EXPECT_EQ(canvas.Texts("Avg")[0].args[1], 262);
    ASSERT_EQ(canvas.Texts("50.0").size(), 1u);
    EXPECT_TRUE(canvas.Texts("50.0")[0].font.bold);
    EXPECT_EQ(canvas.Texts("50.0")[0].font.colour, colours::kRed);
}

TEST(MeridianClock, CurrentRowByTheHourOfTheMeasurement) {
    const struct {
        // Each case gives a time of day, the expected current row, that row's meridian name and
        // its bracketed time window.
        int hour, minute;
        int row;
        const char* name;
        const char* window;
    } cases[] = {
        {23, 30, 1, "胆经", "[11pm-1am]"}, {0, 59, 1, "胆经", "[11pm-1am]"},
        {1, 0, 2, "肝经", "[1am-3am]"},    {22, 59, 12, "三焦", "[9pm-11pm]"},
        {12, 0, 7, "心经", "[11am-1pm]"},  {0, 0, 1, "胆经", "[11pm-1am]"},
    };
    for (const auto& c : cases) {
        const double when = EncodeDateTime({2026, 12, 12, c.hour, c.minute, 0});
        // Two-hour rows start at 23:00. So 23:30 and 00:59 fall in row 1, 01:00 opens row 2, 22:59
        // closes row 12 and noon is row 7.
        EXPECT_EQ(ClockCurrentRow(when), c.row) << c.hour << ":" << c.minute;
        ChartInput in = test::FlatInput();
        in.MeDate = when;
        for (ChartKind kind : {ChartKind::kMeridianClockA, ChartKind::kMeridianClockB}) {
            RecordingCanvas canvas = Draw({kind, 1}, in);
            std::vector<Call> marked;
            // The current row's name must be the only text in highlight orange.
            for (const Call& t : canvas.Of(Op::kText))
                if (t.font.colour == colours::kHighlightOrange) marked.push_back(t);
            ASSERT_EQ(marked.size(), 1u);
            EXPECT_EQ(marked[0].text, c.name);
            EXPECT_TRUE(marked[0].font.bold);
            // Centred on the row: L + round(W/12 (k - 1) + W/24) with W = 915.
            const int cx = 50 + static_cast<int>(std::lround(915 / 12.0 * (c.row - 1) + 915 / 24.0));
            EXPECT_EQ(marked[0].args[0], cx - test::Utf8Width(c.name) / 2);
            // Names sit 46 above the panel's bottom edge at 554.
            EXPECT_EQ(marked[0].args[1], 554 - 46);
            ASSERT_EQ(canvas.Texts(c.window).size(), 1u);
            EXPECT_EQ(canvas.Texts(c.window)[0].font.colour, colours::kRed);
            // The other rows show the window without brackets, bold black.
            EXPECT_EQ(canvas.Texts("3am-5am").size(), c.row == 3 ? 0u : 1u);
        }
    }
    // Before 1899 the time of day is the fraction's size: -1.25 is 06:00.
    EXPECT_EQ(ClockCurrentRow(-1.25), 4);
}

TEST(MeridianClock, BarsInClockOrderWithSideArrowsAndElements) {
    ChartInput in = test::FlatInput();
    EnergyIndices& e = in.indices;
    e.Deviation[17 - 1] = 30;  // GB left
    e.Deviation[23 - 1] = 10;  // GB right
    e.PointState[17 - 1] = 2;
    // Row 1 has mean state 1, which the A chart fills in the attention colour.
    e.MeridianMeanState[11 - 1] = 1;
    e.SideState[11 - 1] = 2;   // GB left larger
    e.SideState[5 - 1] = -1;   // TE right larger
    e.Deviation[8 - 1] = -60;  // PC right, below the panel: held at H - 5

    RecordingCanvas a = Draw({ChartKind::kMeridianClockA, 1}, in);
    std::vector<Call> barsA;
    // Bars are the black, solid-pen rectangles whose top is not 0; rectangles with top 0 are left
    // out.
    for (const Call& c : a.Of(Op::kRectangle))
        if (c.pen.colour == colours::kBlack && c.pen.style == PenStyle::kSolid && c.args[1] != 0)
            barsA.push_back(c);
    // One bar per row, from the mean of its two points: 277/50 = 5.54 pixels per unit, so 20 gives
    // 277 − 110.8 = 166.2, shown as 166.
    ASSERT_EQ(barsA.size(), 12u);
    // GB's mean deviation 20 at round(277 - 277/50 * 20) = 166, the full row wide.
    EXPECT_EQ(barsA[0].args, (std::vector<int>{50, 166, 126, 277}));
    EXPECT_EQ(barsA[0].brush.colour, colours::kAttention);
    EXPECT_EQ(barsA[1].brush.colour, colours::kNormal);

    // The B chart splits each row into a left and a right half: 24 bars, with each point's left
    // side first.
    RecordingCanvas b = Draw({ChartKind::kMeridianClockB, 1}, in);
    std::vector<Call> barsB;
    for (const Call& c : b.Of(Op::kRectangle))
        if (c.pen.colour == colours::kBlack && c.pen.style == PenStyle::kSolid && c.args[1] != 0)
            barsB.push_back(c);
    ASSERT_EQ(barsB.size(), 24u);
    // 30 · 5.54 = 166.2, so the top is 277 − 166.2 = 110.8, shown as 111. Point state 2 gives the
    // warning colour.
    EXPECT_EQ(barsB[0].args, (std::vector<int>{50, 111, 88, 277}));  // GB left: 30
    EXPECT_EQ(barsB[0].brush.colour, colours::kWarning);
    // For GB right, 10 gives 277 − 55.4 = 221.6, shown as 222. PC right at −60 would reach 277 +
    // 332.4 ≈ 609, past the bottom at 554, so it is held at 549.
    EXPECT_EQ(barsB[1].args, (std::vector<int>{88, 222, 126, 277}));  // GB right: 10
    // Row 11 is PC: its right point (slot 22) is held 5 above the bottom.
    EXPECT_EQ(barsB[21].args[3], 549);

    for (const RecordingCanvas* canvas : {&a, &b}) {
        const auto arrows = canvas->Of(Op::kPolygon);
        // Only rows with a nonzero side state get an arrow: 2 points right in red, and −1 points
        // left in signal yellow.
        ASSERT_EQ(arrows.size(), 2u);
        EXPECT_EQ(arrows[0].brush.colour, colours::kRed);  // GB, row 1, pointing right
        // 88 and 927 are the centres of rows 1 and 12: 50 + lround(38.125) and 50 +
        // lround(876.875). Each arrow's tip is 13 beyond its row's centre, at y = 30.
        EXPECT_EQ(arrows[0].points[0], (CanvasPoint{88 + 13, 30}));
        EXPECT_EQ(arrows[1].brush.colour, colours::kSignalYellow);  // TE, row 12, left
        EXPECT_EQ(arrows[1].points[0], (CanvasPoint{927 - 13, 30}));
        // Elements on the borders of the pairs: x = L + round(W/12 (k - 1)), k = 2, 4 ... 12.
        const char* elements[6] = {"木", "金", "土", "君火", "水", "相火"};
        for (int i = 0; i < 6; ++i) {
            const auto t = canvas->Texts(elements[i]);
            ASSERT_EQ(t.size(), 1u) << elements[i];
            // For wood, 50 + lround(76.25) = 126, the border between rows 1 and 2.
            const int x = 50 + static_cast<int>(std::lround(915 / 12.0 * (2 * i + 1)));
            EXPECT_EQ(t[0].args[0], x - test::Utf8Width(elements[i]) / 2);
            EXPECT_EQ(t[0].args[1], 554 - 15);
            EXPECT_EQ(t[0].font.colour, colours::kBlue);
        }
    }
}

TEST(MeridianClock, PaperTextsAndNoPicture) {
    const int dpi = 600;
    // Places a chart 10 mm down, with a line height of 118 at 600 dpi. The frame it returns sets
    // the paper drawing parameters.
    const PrintChartPlacement place = PlacePrintedChart(Mm(10, dpi), 118, dpi, false);
    ChartInput in = test::InputWithWarnings();
    RecordingCanvas canvas =
        Draw({ChartKind::kMeridianClockB, 1}, in, PaperChartParams(place.frame, dpi, false, 10, 118));
    // The paper drawing includes no bitmap.
    EXPECT_TRUE(canvas.Of(Op::kBitmap).empty());
    const int top = place.frame.top, h = place.frame.height;
    ASSERT_EQ(canvas.Texts("胆经").size(), 1u);
    // Meridian names sit 7 mm above the frame's bottom, and element names 2 mm below it.
    EXPECT_EQ(canvas.Texts("胆经")[0].args[1], top + h - Mm(7, dpi));
    ASSERT_EQ(canvas.Texts("木").size(), 1u);
    EXPECT_EQ(canvas.Texts("木")[0].args[1], top + h + Mm(2, dpi));
    // The first line is the vertical axis on the frame's left edge.
    const auto lines = canvas.Of(Op::kLine);
    ASSERT_FALSE(lines.empty());
    // On paper the axis is 30 mm from the page's left edge, drawn with a 0.3 mm pen.
    EXPECT_EQ(lines[0].args[0], Mm(30, dpi));
    EXPECT_EQ(lines[0].pen.width, Mm(0.3, dpi));
}

}  // namespace
}  // namespace olva

// The energy balance, E.C.I. and autonomic balance charts drawn into a recording canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "charts/backgroundpicture.h"
#include "charts/chartformat.h"
#include "charts/drawchart.h"
#include "charts/indexcharts.h"
#include "charts/rose.h"
#include "charts/roselabels.h"
#include "chartsamples.h"
#include "recordingcanvas.h"

namespace olva {
namespace {

using test::Call;
using test::Op;
using test::Draw;
using test::RecordingCanvas;

// A measurement on the average with every ratio 1 and the balances of a sound subject.
ChartInput BalancedInput() {
    // The flat sample is adjusted so every chart draws its neutral case: each ratio 1.0, all group
    // means equal and every point balance 10.0, which the later tests alter one field at a time.
    ChartInput in = test::FlatInput();
    EnergyIndices& e = in.indices;
    e.UpperLowerRatio = e.LeftRightRatio = e.YinYangRatio = e.AutonomicRatio = 1.0;
    // With all eight groups at 50 and the minimum equal to the maximum, no group stands out as
    // highest or lowest in the autonomic chart.
    e.GroupMean.fill(50);
    e.GroupMin = e.GroupMax = 50;
    // A balance of 10 is the value the E.C.I. test below shows reaching the full circle, so every
    // sector starts at full size.
    e.PointBalance.fill(10.0);
    e.Eci = 88.3;
    return in;
}

// The main marker is the only filled circle with a black 2-pixel outline.
CanvasPoint MainMarkerCentre(const RecordingCanvas& canvas, Rgb* colour = nullptr) {
    // The search goes by pen and brush rather than by position: the first solid ellipse with a
    // black 2-wide pen is taken as the marker, and later matches are ignored.
    for (const Call& c : canvas.Of(Op::kEllipse)) {
        if (c.brush.style == BrushStyle::kSolid && c.pen.colour == colours::kBlack &&
            c.pen.width == 2) {
            // The box width is checked on every call, so a test that only wants the centre also
            // confirms the 24-unit diameter.
            EXPECT_EQ(c.args[2] - c.args[0], 24);  // radius 12
            // The colour is written only when a marker is found; on failure the caller's Rgb keeps
            // the value it had.
            if (colour) *colour = c.brush.colour;
            // The centre is the midpoint of the box with integer division, so an odd span rounds
            // down.
            return {(c.args[0] + c.args[2]) / 2, (c.args[1] + c.args[3]) / 2};
        }
    }
    // A failure is recorded without stopping the test, and a value-initialised point is returned
    // so the caller's own checks still run.
    ADD_FAILURE() << "no main marker";
    return {};
}

// Collects rectangles outlined with a dotted pen of one colour, which is how the tests pick out
// the range boxes from the other rectangles.
std::vector<Call> DottedBoxes(const RecordingCanvas& canvas, Rgb colour) {
    std::vector<Call> out;
    for (const Call& c : canvas.Of(Op::kRectangle))
        if (c.pen.style == PenStyle::kDotted && c.pen.colour == colour) out.push_back(c);
    return out;
}

TEST(EnergyBalance, MainMarkerIsHeldAtTheEdgesBeyondTheScale) {
    // Plot 772 x 484.75; the cross at (386, 242.375); a ratio of 1.70 or more on the
    // left/right scale stands at x = 5, one of 0.30 or less at PW - 5 = 767.
    const struct {
        double leftRight, upperLower;
        int x, y;
    } cases[] = {
        {1.70, 1.0, 5, 242},  {2.60, 1.0, 5, 242},     {0.30, 1.0, 767, 242},
        {0.05, 1.0, 767, 242}, {1.0, 1.70, 386, 5},    {1.0, 0.30, 386, 480},
        {1.15, 0.87, 310, 282}, {1.69, 1.0, 35, 242},
    };
    for (const auto& c : cases) {
        ChartInput in = BalancedInput();
        in.indices.LeftRightRatio = c.leftRight;
        in.indices.UpperLowerRatio = c.upperLower;
        const CanvasPoint centre = MainMarkerCentre(Draw(ChartKind::kEnergyBalance, in));
        EXPECT_EQ(centre.x, c.x) << c.leftRight;
        EXPECT_EQ(centre.y, c.y) << c.upperLower;
    }
}

// The expected colours follow the larger absolute level of the two arms: 0 gives lime, 1 or 2
// gives signal yellow and 3 gives red. A negative level counts the same as a positive one.
TEST(EnergyBalance, MarkerColoursByLevel) {
    const struct {
        int upperLower, leftRight;
        Rgb colour;
    } cases[] = {
        {0, 0, colours::kLime},          {0, 1, colours::kSignalYellow},
        {-2, 0, colours::kSignalYellow}, {2, -2, colours::kSignalYellow},
        {0, 3, colours::kRed},           {-3, 1, colours::kRed},
    };
    for (const auto& c : cases) {
        ChartInput in = BalancedInput();
        in.indices.UpperLowerLevel = c.upperLower;
        in.indices.LeftRightLevel = c.leftRight;
        Rgb colour{};
        MainMarkerCentre(Draw(ChartKind::kEnergyBalance, in), &colour);
        EXPECT_EQ(colour, c.colour) << c.upperLower << " " << c.leftRight;
    }
    // The colour helper is also checked directly with negative levels, which the drawn cases reach
    // only through the other arm.
    EXPECT_EQ(LevelMarkerColour(-1), colours::kSignalYellow);
    EXPECT_EQ(LevelMarkerColour(-3), colours::kRed);
}

// The olive box keeps its x range for both sexes, while the female box sits 30 units lower. The
// red box and the attention and normal gauge bands also shift. The warning band covers 30 to 455
// in both cases.
TEST(EnergyBalance, RangeBoxesAndBodyEnergyGaugeBySex) {
    const struct {
        bool male;
        std::vector<int> olive, red;   // x1 y1 x2 y2
        std::vector<int> attention, normal;  // y1 y2 of the gauge bands
    } cases[] = {
        {true, {310, 182, 452, 282}, {208, 121, 554, 324}, {227, 397}, {258, 364}},
        {false, {310, 212, 452, 312}, {208, 167, 554, 352}, {236, 400}, {267, 370}},
    };
    for (const auto& c : cases) {
        ChartInput in = BalancedInput();
        in.male = c.male;
        RecordingCanvas canvas = Draw(ChartKind::kEnergyBalance, in);
        ASSERT_EQ(DottedBoxes(canvas, colours::kOlive).size(), 1u);
        EXPECT_EQ(DottedBoxes(canvas, colours::kOlive)[0].args, c.olive);
        ASSERT_EQ(DottedBoxes(canvas, colours::kRed).size(), 1u);
        EXPECT_EQ(DottedBoxes(canvas, colours::kRed)[0].args, c.red);
        // The body energy gauge stands from PW + 10 = 782 to PW + 30 = 802.
        auto band = [&](Rgb colour) {
            for (const Call& r : canvas.FilledRectangles(colour))
                if (r.args[0] == 782 && r.args[2] == 802) return std::vector<int>{r.args[1], r.args[3]};
            return std::vector<int>{};
        };
        EXPECT_EQ(band(colours::kAttention), c.attention) << c.male;
        EXPECT_EQ(band(colours::kNormal), c.normal) << c.male;
        EXPECT_EQ(band(colours::kWarning), (std::vector<int>{30, 455}));
    }
}

TEST(EnergyBalance, ValuesAndWords) {
    ChartInput in = BalancedInput();
    in.indices.UpperLowerRatio = 1.234;
    in.indices.Average = 47.25;
    in.indices.AutonomicRatio = 1.5;
    RecordingCanvas canvas = Draw(ChartKind::kEnergyBalance, in);
    // 1.234 is shown with two decimals, and the text sits at (792, 500) beside the gauge column,
    // which starts at PW + 10.
    ASSERT_EQ(canvas.Texts("上/下 : 1.23").size(), 1u);
    EXPECT_EQ(canvas.Texts("上/下 : 1.23")[0].args, (std::vector<int>{792, 500}));
    EXPECT_EQ(canvas.Texts("上/下 : 1.23")[0].font.colour, colours::kNavy);
    // 47.25 lies exactly halfway at one decimal, so either rounding is accepted; the sum of the
    // two counts must be exactly one.
    EXPECT_EQ(canvas.Texts("身体能量 : 47.2").size() + canvas.Texts("身体能量 : 47.3").size(), 1u);
    EXPECT_EQ(canvas.Texts("自律神经 : 1.50").size(), 1u);
    EXPECT_EQ(canvas.Texts("-左-").size(), 1u);
    EXPECT_EQ(canvas.Texts("IV").size(), 1u);
    EXPECT_EQ(canvas.Texts("IV")[0].font.pointSize, 18);
    // Cross scale labels 0.3 ... 1.7 on both arms, 1.0 left out.
    EXPECT_EQ(canvas.Texts("0.3").size(), 2u + 1u);  // and once under the yin/yang gauge
    EXPECT_EQ(canvas.Texts("1.0").size(), 1u + 1u);  // the gauge scale and the autonomic scale
}

// The picture source always fails, so the chart must give up before making any canvas call and
// pass the source's error text through unchanged.
TEST(EnergyBalance, UnreadablePictureStopsTheChart) {
    struct Missing : PictureSource {
        const Bitmap* Picture(BackgroundPicture, std::string* error) override {
            *error = "cannot read ovbkmg.msi";
            return nullptr;
        }
    } missing;
    ChartParams params = ScreenChartParams();
    params.pictures = &missing;
    RecordingCanvas canvas;
    const ChartResult r = DrawChart(canvas, {ChartKind::kEnergyBalance, 1}, BalancedInput(), params);
    EXPECT_FALSE(r.drawn);
    EXPECT_EQ(r.pictureError, "cannot read ovbkmg.msi");
    // An empty record shows that the picture is fetched before any pen, brush or shape call is
    // made.
    EXPECT_TRUE(canvas.calls.empty());
}

// Keeps only the bounding box of a pie or ellipse and drops the pie's start and end points, so
// slices can be compared by size alone.
std::vector<int> Box(const Call& c) { return {c.args[0], c.args[1], c.args[2], c.args[3]}; }

// Pies filled with a solid brush: the sectors, in drawing order.
std::vector<Call> Sectors(const RecordingCanvas& canvas) {
    std::vector<Call> out;
    for (const Call& c : canvas.Of(Op::kPie))
        if (c.brush.style == BrushStyle::kSolid) out.push_back(c);
    return out;
}

// The sector colour goes by the mean of the two sides: 7.0 or more gives attention, 8.0 or more
// gives normal, and below 7 gives warning. For example, (6.9 + 7.0) / 2 = 6.95 falls to warning.
// The bold table value goes by the left balance alone: 6.9 gives red, 7.0 to 7.9 gives olive and
// 8.0 or more gives value green.
TEST(Eci, SectorAndTableColoursAtTheLimits) {
    const struct {
        double left, right;  // point balances of LU (points 1 and 7)
        Rgb sector, leftText;
    } cases[] = {
        {7.0, 7.0, colours::kAttention, colours::kOlive},
        {8.0, 8.0, colours::kNormal, colours::kValueGreen},
        {7.1, 6.9, colours::kAttention, colours::kOlive},  // a mean of 7.0 in floating point
        {8.1, 7.9, colours::kNormal, colours::kValueGreen},
        {6.9, 7.0, colours::kWarning, colours::kRed},
        {7.9, 8.0, colours::kAttention, colours::kOlive},
    };
    for (const auto& c : cases) {
        ChartInput in = BalancedInput();
        in.indices.PointBalance[0] = c.left;
        in.indices.PointBalance[6] = c.right;
        RecordingCanvas canvas = Draw(ChartKind::kEci, in);
        const auto sectors = Sectors(canvas);
        ASSERT_EQ(sectors.size(), 12u);
        EXPECT_EQ(sectors[0].brush.colour, c.sector) << c.left << " " << c.right;
        // The second sector keeps its balance of 10, so it must stay normal whatever the first one
        // does.
        EXPECT_EQ(sectors[1].brush.colour, colours::kNormal);
        std::vector<Call> bold;
        // The value is looked up with the same formatter the chart uses, and the first bold text
        // with that value is taken as the left table cell.
        for (const Call& t : canvas.Texts(FormatFixed(c.left, 2, 1)))
            if (t.font.bold) bold.push_back(t);
        ASSERT_FALSE(bold.empty());
        EXPECT_EQ(bold[0].font.colour, c.leftText);
    }
}

TEST(Eci, SectorRadiusLabelsCentreAndTable) {
    ChartInput in = BalancedInput();
    in.indices.PointBalance[0] = 3.0;  // LU left
    in.indices.PointBalance[6] = 4.0;  // LU right: LU's balance 3.5
    RecordingCanvas canvas = Draw(ChartKind::kEci, in);
    // Rose box 69 ... 572 x 30 ... 524: rx 251.5, ry 247, centre (321, 277).
    const auto sectors = Sectors(canvas);
    ASSERT_EQ(sectors.size(), 12u);
    // Balance 10 reaches the circle; LU's 3.5 reaches 7.5 / 14 of it.
    EXPECT_EQ(Box(sectors[1]), (std::vector<int>{70, 30, 573, 524}));
    // This is LU's box traced: 3.5 gives 7.5 / 14 ≈ 0.536, so rx becomes 134.7 and ry becomes
    // 132.3. Around (321, 277) that yields 186.3…455.7 by 144.7…409.3, which rounds to 186, 145,
    // 456, 409.
    EXPECT_EQ(Box(sectors[0]), (std::vector<int>{186, 145, 456, 409}));
    // Row 1 runs clockwise from twelve o'clock: the slice starts at 120 degrees.
    EXPECT_EQ((std::vector<int>{sectors[0].args[4], sectors[0].args[5]}),
              (std::vector<int>{447, 63}));
    EXPECT_EQ((std::vector<int>{sectors[0].args[6], sectors[0].args[7]}),
              (std::vector<int>{321, 30}));

    ASSERT_EQ(canvas.Texts("88.3").size(), 1u);
    const Call eci = canvas.Texts("88.3")[0];
    EXPECT_EQ(eci.font.name, "Times New Roman");
    EXPECT_EQ(eci.font.pointSize, 23);
    EXPECT_TRUE(eci.font.bold);
    // The value's y equals the rose centre of 277, and the caption below sits 20 units above it at
    // 257.
    EXPECT_EQ(eci.args[1], 277);
    EXPECT_EQ(canvas.Texts("整体平衡指标").size(), 1u);
    EXPECT_EQ(canvas.Texts("整体平衡指标")[0].args[1], 257);

    // The table: X0 = 593, Y0 = 369, tw = 292; LU is the first hand row in column 2.
    ASSERT_EQ(canvas.Texts("经络组成平衡指标").size(), 1u);
    EXPECT_EQ(canvas.Texts("经络组成平衡指标")[0].args[1], 329);
    const auto lu = canvas.Texts("3.0");
    ASSERT_EQ(lu.size(), 1u);
    // LU's left balance sits at column offset 83 minus 9 from X0, on the first row at 379. It is
    // red because 3.0 is below 7.
    EXPECT_EQ(lu[0].args, (std::vector<int>{593 + 83 - 9, 379}));
    EXPECT_EQ(lu[0].font.colour, colours::kRed);
    // Footer: left mean (3 + 11 * 10) / 12 = 9.4, right 9.5, together 9.5 (size 14).
    EXPECT_EQ(canvas.Texts("9.4").size(), 1u);
    // The first "9.5" is the right mean, (4 + 110) / 12. The second is the overall mean, (7 + 220)
    // / 24 ≈ 9.46, drawn larger at the footer line.
    ASSERT_EQ(canvas.Texts("9.5").size(), 2u);
    EXPECT_EQ(canvas.Texts("9.5")[1].font.pointSize, 14);
    EXPECT_EQ(canvas.Texts("9.5")[1].args[1], 529);
    EXPECT_EQ(canvas.Texts("平均").size(), 1u);
}

TEST(Eci, PaperCaptionAndFormats) {
    const int dpi = 600;
    // The printed frame is placed 10 mm down at 600 dpi for a round chart, then passed to the
    // paper parameters.
    const PrintChartPlacement place = PlacePrintedChart(Mm(10, dpi), 118, dpi, true);
    RecordingCanvas canvas =
        Draw(ChartKind::kEci, BalancedInput(), PaperChartParams(place.frame, dpi, false, 10, 118));
    // On paper the shorter caption replaces the screen one, and the value shrinks to 14 points.
    ASSERT_EQ(canvas.Texts("整体指标").size(), 1u);
    EXPECT_TRUE(canvas.Texts("整体平衡指标").empty());
    ASSERT_EQ(canvas.Texts("88.3").size(), 1u);
    EXPECT_EQ(canvas.Texts("88.3")[0].font.pointSize, 14);
    // The caption stands 5 mm above the centre, where the value's top is.
    EXPECT_EQ(canvas.Texts("整体指标")[0].args[1], canvas.Texts("88.3")[0].args[1] - Mm(5, dpi));
    // Sector values as "%2.1f": a balance of 10 reads "10.0" either way.
    EXPECT_EQ(canvas.Texts("10.0").size(), 12u + 24u + 3u);  // rose, table, footer
}

// Group means with groups 4 and 2 tied for the highest and group 5 the lowest.
ChartInput TiedGroups() {
    ChartInput in = BalancedInput();
    EnergyIndices& e = in.indices;
    e.GroupMean = {50, 80, 50, 80, 30, 50, 50, 50};
    e.GroupMax = 80;
    e.GroupMin = 30;
    e.AutonomicRatio = 80.0 / 30.0;
    e.AutonomicLevel = 3;
    return in;
}

TEST(AutonomicBalance, TiedHighestGroupsAreBothBlueAndTheLaterIsNamed) {
    RecordingCanvas canvas = Draw(ChartKind::kAutonomicBalance, TiedGroups());
    const auto sectors = Sectors(canvas);
    ASSERT_EQ(sectors.size(), 8u);
    // Sectors clockwise: groups 3 4 7 8 6 5 2 1.
    const Rgb expected[8] = {colours::kNormal,      colours::kHighestGroup, colours::kNormal,
                             colours::kNormal,      colours::kNormal,       colours::kLowestGroup,
                             colours::kHighestGroup, colours::kNormal};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(sectors[i].brush.colour, expected[i]) << i;
    EXPECT_EQ(canvas.Texts("最高: 左手三阳 80.0").size(), 1u);
    EXPECT_EQ(canvas.Texts("最低: 左脚三阴 30.0").size(), 1u);
    EXPECT_EQ(canvas.Texts("比值: 2.67  (1~1.5)").size(), 1u);
    // The highest groups reach the circle: their slice has the box of the grey outline.
    const auto pies = canvas.Of(Op::kPie);
    // The fourth pie of all kinds is the grey outline. A highest group's slice has the same box
    // and points, so it spans the full radius.
    EXPECT_EQ(sectors[1].args, pies[3].args);
    EXPECT_EQ(pies[3].pen.colour, colours::kLightGrey);
    EXPECT_EQ(Box(sectors[1]), (std::vector<int>{232, 30, 735, 524}));
    // The centre ratio in red for level 3.
    ASSERT_EQ(canvas.Texts("2.67").size(), 1u);
    EXPECT_EQ(canvas.Texts("2.67")[0].font.colour, colours::kRed);
    EXPECT_EQ(canvas.Texts("Avg: 50.0").size(), 1u);
}

TEST(AutonomicBalance, RingAtTheAverageAndRatioColours) {
    ChartInput in = TiedGroups();
    RecordingCanvas canvas = Draw(ChartKind::kAutonomicBalance, in);
    std::vector<Call> rings;
    for (const Call& c : canvas.Of(Op::kEllipse))
        if (c.pen.style == PenStyle::kDotted && c.pen.colour == colours::kRed) rings.push_back(c);
    ASSERT_EQ(rings.size(), 1u);
    // (50 + 3 * 80 / 14) / (80 + 3 * 80 / 14) of rx 251.5 around 482.5 (rounded to 483).
    const double f = (50 + 240.0 / 14) / (80 + 240.0 / 14);
    EXPECT_EQ(rings[0].args[0], static_cast<int>(std::lround(483 - f * 251.5)));

    const struct {
        int level;
        Rgb colour;
    } cases[] = {{0, colours::kGreen}, {1, colours::kAmber}, {2, colours::kAmber}, {3, colours::kRed}};
    // The same input is redrawn with each level: 0 gives green, 1 and 2 give amber, and 3 gives
    // red. The ratio text is the same for all four.
    for (const auto& c : cases) {
        in.indices.AutonomicLevel = c.level;
        EXPECT_EQ(Draw(ChartKind::kAutonomicBalance, in).Texts("2.67")[0].font.colour, c.colour);
    }
}

// Each chart is printed with the warning sample, which is assumed to exercise the most texts and
// markers, in a frame for its own shape.
TEST(IndexCharts, PaperVersionsStayOnThePage) {
    const int dpi = 600;
    const int pageWidth = Mm(210, dpi);
    for (ChartKind kind : {ChartKind::kEnergyBalance, ChartKind::kEci, ChartKind::kAutonomicBalance}) {
        const PrintChartPlacement place =
            PlacePrintedChart(Mm(10, dpi), 118, dpi, IsRoundChart(kind));
        ChartInput in = test::InputWithWarnings();
        in.male = false;
        RecordingCanvas canvas =
            Draw(kind, in, PaperChartParams(place.frame, dpi, false, 10, 118));
        EXPECT_GT(canvas.calls.size(), 40u);
        for (const Call& c : canvas.calls) {
            // Only x coordinates are checked, at even indices. For a text that is just its x,
            // polygons have no args, and pie start and end points count as x/y pairs.
            const std::size_t n = c.op == Op::kText ? 2 : c.args.size();
            for (std::size_t i = 0; i < n; i += 2) {
                EXPECT_GE(c.args[i], 0) << ChartScreenTitle(kind) << " " << c.text;
                EXPECT_LE(c.args[i], pageWidth) << ChartScreenTitle(kind) << " " << c.text;
            }
            if (c.op == Op::kText) {
                // The right end of a text is estimated at 8 units per width unit of the fixed
                // table, a margin that does not depend on the font size.
                EXPECT_LE(c.args[0] + test::Utf8Width(c.text) * 8, pageWidth) << c.text;
            }
        }
    }
}

// Circle edges are 300 and 700 across and 400 and 600 down. Each moved box ends 10 beyond an edge:
// 710 starts past 700, 190 + 100 = 290 ends before 300, and 370 + 20 = 390 ends above 400. The
// last box starts 20 past 700, so it stays put.
TEST(RoseLabels, ALabelReachingTheCircleIsMovedClearOfIt) {
    // Circle around (500, 500) with radii 200 and 100, clearance 10.
    Rose rose;
    rose.cx = rose.cy = 500;
    rose.rx = 200;
    rose.ry = 100;
    const struct {
        int x, y, w, h;
        CanvasPoint expected;
    } cases[] = {
        {650, 495, 100, 20, {710, 495}},  // beside it on the right: further right
        {250, 495, 100, 20, {190, 495}},  // on the left: further left
        {480, 400, 40, 20, {480, 370}},   // over the centre: up
        {480, 560, 40, 20, {480, 610}},   // under it: down
        {600, 420, 50, 10, {662, 420}},   // upper right: sideways to where the circle is
        {720, 495, 60, 20, {720, 495}},   // clear already
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClearOfRose(rose, c.x, c.y, c.w, c.h, 10), c.expected) << c.x << " " << c.y;
}

TEST(RoseLabels, OnPaperNoNameReachesTheCircle) {
    // With the report font at 600 dpi the names are large for the frame; each stays outside
    // the circle (the outer circle is the only grey unfilled ellipse).
    const int dpi = 600;
    const PrintChartPlacement place = PlacePrintedChart(Mm(10, dpi), 118, dpi, true);
    const ChartInput in = test::InputWithWarnings();
    const struct {
        ChartChoice choice;
        Rgb nameColour;
        int names;
    } charts[] = {{{ChartKind::kEci, 1}, colours::kBlack, 12},
                  {{ChartKind::kAutonomicBalance, 1}, colours::kNavy, 8},
                  {{ChartKind::kFiveElement, 1}, colours::kBlue, 6},
                  {{ChartKind::kFiveElement, 2}, colours::kBlue, 6},
                  {{ChartKind::kFiveElement, 3}, colours::kBlue, 6}};
    for (const auto& chart : charts) {
        RecordingCanvas canvas;
        canvas.sizedByFont = true;
        ASSERT_TRUE(DrawChart(canvas, chart.choice, in,
                              PaperChartParams(place.frame, dpi, false, 10, 118))
                        .drawn);
        // If several grey unfilled ellipses match, the last one drawn is used as the circle.
        std::vector<int> circle;
        for (const Call& c : canvas.Of(Op::kEllipse))
            if (c.pen.colour == colours::kGrey && c.brush.style == BrushStyle::kNone)
                circle = Box(c);
        ASSERT_EQ(circle.size(), 4u);
        const double cx = (circle[0] + circle[2]) / 2.0, cy = (circle[1] + circle[3]) / 2.0;
        const double rx = (circle[2] - circle[0]) / 2.0, ry = (circle[3] - circle[1]) / 2.0;
        int names = 0;
        for (const Call& t : canvas.Of(Op::kText)) {
            // Values (digits) and the centre caption share the names' colour on the E.C.I.
            if (t.font.colour != chart.nameColour || t.text == "整体指标" ||
                (t.text[0] >= '0' && t.text[0] <= '9') || t.text[0] == ' ')
                continue;
            ++names;
            const int x = t.args[0], y = t.args[1];
            // Clamping the centre into the text box gives the box point nearest the centre. In
            // units of the radii, a squared distance of 1 or more means the whole box lies on or
            // outside the ellipse.
            const double nx = std::clamp(cx, double(x), double(x + canvas.WidthOf(t)));
            const double ny = std::clamp(cy, double(y), double(y + canvas.HeightOf(t)));
            const double u = (nx - cx) / rx, v = (ny - cy) / ry;
            EXPECT_GE(u * u + v * v, 1.0) << ChartScreenTitle(chart.choice.kind) << " " << t.text;
        }
        EXPECT_EQ(names, chart.names) << ChartScreenTitle(chart.choice.kind);
    }
}

TEST(EnergyBalance, PaperDirectionWordsStayInsideTheField) {
    const int dpi = 600;
    const PrintChartPlacement place = PlacePrintedChart(Mm(10, dpi), 118, dpi, false);
    RecordingCanvas canvas;
    canvas.sizedByFont = true;
    DrawChart(canvas, {ChartKind::kEnergyBalance, 1}, BalancedInput(),
              PaperChartParams(place.frame, dpi, false, 10, 118));
    // The field is taken as seven eighths of the frame height, and the lower word must end within
    // it.
    const double PH = place.frame.height * 7.0 / 8;
    ASSERT_EQ(canvas.Texts("-下-").size(), 1u);
    const Call lower = canvas.Texts("-下-")[0];
    const Call upper = canvas.Texts("-上-")[0];
    EXPECT_LE(lower.args[1] + canvas.HeightOf(lower), place.frame.top + PH);
    EXPECT_GE(upper.args[1], place.frame.top);
    // Neither runs into the scale labels of the vertical arm beside them.
    for (const Call& word : {lower, upper}) {
        for (const char* label : {"0.3", "1.7"}) {
            for (const Call& l : canvas.Texts(label)) {
                // Two boxes are apart when one ends before the other starts on either axis, using
                // the canvas's font-scaled sizes.
                const bool apartX = l.args[0] >= word.args[0] + canvas.WidthOf(word) ||
                                    word.args[0] >= l.args[0] + canvas.WidthOf(l);
                const bool apartY = l.args[1] >= word.args[1] + canvas.HeightOf(word) ||
                                    word.args[1] >= l.args[1] + canvas.HeightOf(l);
                EXPECT_TRUE(apartX || apartY) << word.text << " " << label;
            }
        }
    }
}

TEST(IndexCharts, PaperWordsAndMarker) {
    const int dpi = 600;
    const PrintChartPlacement place = PlacePrintedChart(Mm(10, dpi), 118, dpi, false);
    const ChartParams paper = PaperChartParams(place.frame, dpi, false, 10, 118);
    RecordingCanvas balance = Draw(ChartKind::kEnergyBalance, BalancedInput(), paper);
    // On paper the left and right words are single characters without dashes, while the upper word
    // keeps its dashes.
    EXPECT_EQ(balance.Texts("左").size(), 1u);
    EXPECT_EQ(balance.Texts("右").size(), 1u);
    EXPECT_TRUE(balance.Texts("-左-").empty());
    EXPECT_EQ(balance.Texts("-上-").size(), 1u);
    EXPECT_EQ(balance.Texts("IV")[0].font.pointSize, 12);
    // The paper chart draws no background picture.
    EXPECT_TRUE(balance.Of(Op::kBitmap).empty());
    for (const Call& c : balance.Of(Op::kEllipse))
        if (c.brush.style == BrushStyle::kSolid) {
            // Every solid ellipse on paper, including the marker, is 2 mm in radius at 600 dpi.
            EXPECT_EQ(c.args[2] - c.args[0], 2 * Mm(2, dpi));
        }

    const PrintChartPlacement round = PlacePrintedChart(Mm(10, dpi), 118, dpi, true);
    RecordingCanvas autonomic = Draw(ChartKind::kAutonomicBalance, TiedGroups(),
                                     PaperChartParams(round.frame, dpi, false, 10, 118));
    // On paper the ratio line has a single space before the bracket, where the screen version has
    // two.
    EXPECT_EQ(autonomic.Texts("比值: 2.67 (1~1.5)").size(), 1u);
    EXPECT_EQ(autonomic.Texts("2.67")[0].font.pointSize, 14);
}

}  // namespace
}  // namespace olva

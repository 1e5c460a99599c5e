// The history charts through a recording canvas: dates spaced by date, standard and
// high-potential visits marked apart and never joined, the normal range, and the text that
// stands for a history too short to show.

#include "history/historychart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "charts/recordingcanvas.h"
#include "model/datetime.h"

namespace olva::history {
namespace {

using olva::test::Op;
using olva::test::RecordingCanvas;

HistoryVisit Visit(double date, bool high, double average, int level) {
    HistoryVisit v;
    v.record.MeDate = date;
    v.record.MeVota = high;
    v.indices.Average = average;
    v.indices.EnergyLevel = level;
    v.indices.UpperLowerRatio = v.indices.LeftRightRatio = v.indices.YinYangRatio = 1.0;
    v.indices.AutonomicRatio = 1.2;
    v.indices.Eci = 60;
    return v;
}

TEST(HistoryChartTest, DatesAreSpacedByDate) {
    struct Case {
        double date;
        int x;
    } cases[] = {{10, 100}, {20, 500}, {12.5, 200}, {11, 140}};
    for (const Case& c : cases) EXPECT_EQ(DateX(c.date, 10, 20, 100, 500), c.x) << c.date;
    EXPECT_EQ(DateX(7, 7, 7, 100, 500), 300) << "one day: the middle";
}

TEST(HistoryChartTest, PotentialsMarkedApartAndNeverJoined) {
    SubjectHistory h;
    h.visits = {Visit(EncodeDate(2025, 1, 1), false, 40, 0), Visit(EncodeDate(2025, 1, 2), true, 90, 3),
                Visit(EncodeDate(2025, 3, 1), false, 20, -2)};
    RecordingCanvas canvas;
    FigureChoice onlyAverage{};
    onlyAverage[static_cast<int>(HistoryFigure::kAverage)] = true;
    DrawHistoryChart(canvas, h, onlyAverage, {0, 0, 800, 400});

    // Markers: two discs (standard) and one square (high), coloured by level.
    std::vector<olva::test::Call> discs, squares;
    for (const auto& c : canvas.calls) {
        if (c.op == Op::kEllipse) discs.push_back(c);
        if (c.op == Op::kRectangle && c.brush.colour == colours::kRed) squares.push_back(c);
    }
    ASSERT_EQ(discs.size(), 3u) << "two visits and the legend";
    EXPECT_EQ(squares.size(), 1u);
    EXPECT_EQ(discs[1].brush.colour, colours::kGreen);
    EXPECT_EQ(discs[2].brush.colour, colours::kAmber);
    // The high visit's marker sits one day after the first, far from the third visit.
    const int firstX = (discs[1].args[0] + discs[1].args[2]) / 2;
    const int highX = (squares[0].args[0] + squares[0].args[2]) / 2;
    const int thirdX = (discs[2].args[0] + discs[2].args[2]) / 2;
    EXPECT_LT(highX - firstX, (thirdX - firstX) / 20);

    // One line joins the two standard visits; none reaches the high one.
    int joins = 0;
    for (const auto& c : canvas.calls) {
        if (c.op != Op::kLine) continue;
        if (c.args[0] == firstX && c.args[2] == thirdX) ++joins;
        EXPECT_FALSE(c.args[0] == highX || c.args[2] == highX) << "a line to the high visit";
    }
    EXPECT_EQ(joins, 1);
    // The range reads as the analysis window prints it.
    EXPECT_EQ(canvas.Texts("平均值  正常 (30 - 64)").size(), 1u);
}

// Under the chart the dates run from the first visit to the last, each once: a course of a
// few days has fewer dates than there is room for.
TEST(HistoryChartTest, AxisDatesRiseAndNeverRepeat) {
    struct Case {
        double firstDate;
        double lastDate;
    } cases[] = {{EncodeDateTime({2025, 12, 9, 12, 0, 0}), EncodeDateTime({2025, 12, 19, 6, 0, 0})},
                 {EncodeDate(2025, 1, 1), EncodeDate(2025, 1, 3)},
                 {EncodeDateTime({2025, 1, 1, 8, 0, 0}), EncodeDateTime({2025, 1, 1, 17, 0, 0})},
                 {EncodeDate(2020, 1, 1), EncodeDate(2025, 6, 1)}};
    for (const Case& c : cases) {
        SubjectHistory h;
        h.visits = {Visit(c.firstDate, false, 40, 0), Visit(c.lastDate, false, 45, 0)};
        RecordingCanvas canvas;
        DrawHistoryChart(canvas, h, kAllFigures, {0, 0, 1200, 400});
        std::vector<std::string> dates;
        for (const auto& call : canvas.Of(Op::kText)) {
            if (call.text.size() == 10 && call.text[4] == '-' && call.text[7] == '-')
                dates.push_back(call.text);
        }
        ASSERT_FALSE(dates.empty()) << c.firstDate;
        for (std::size_t i = 1; i < dates.size(); ++i)
            EXPECT_LT(dates[i - 1], dates[i]) << c.firstDate << " " << dates[i];
    }
}

TEST(HistoryChartTest, TextInsteadOfAChartBelowTwoVisits) {
    for (std::size_t n : {0u, 1u}) {
        SubjectHistory h;
        for (std::size_t i = 0; i < n; ++i) h.visits.push_back(Visit(45000, false, 40, 0));
        RecordingCanvas a, b;
        DrawHistoryChart(a, h, kAllFigures, {0, 0, 800, 400});
        DrawMeridianHistoryChart(b, h, TableOrder(), {0, 0, 800, 400});
        EXPECT_FALSE(HistoryEmptyText(n).empty());
        EXPECT_EQ(a.Texts(HistoryEmptyText(n)).size(), 1u) << n;
        EXPECT_EQ(b.Texts(HistoryEmptyText(n)).size(), 1u) << n;
        EXPECT_TRUE(a.Of(Op::kLine).empty());
    }
    EXPECT_TRUE(HistoryEmptyText(2).empty());
}

TEST(HistoryChartTest, MeridianTableHasACellPerMeridianAndVisit) {
    SubjectHistory h;
    for (int i = 0; i < 3; ++i) h.visits.push_back(Visit(45000 + i * 7, i == 1, 40, 0));
    h.visits[2].indices.MeridianMeanState[4] = -3;
    RecordingCanvas canvas;
    DrawMeridianHistoryChart(canvas, h, TableOrder(), {0, 0, 900, 500});
    // 36 cells plus the green legend box; one red cell.
    EXPECT_EQ(canvas.FilledRectangles(colours::kNormal).size(), 35u + 1u);
    EXPECT_EQ(canvas.FilledRectangles(colours::kWarning).size(), 1u + 1u);
    EXPECT_EQ(canvas.Texts("高").size(), 1u);
}

// Columns too narrow for a date each still mark every high-potential visit, with the
// word where it fits and a bar where it does not.
TEST(HistoryChartTest, EveryHighVisitIsMarkedHoweverNarrowItsColumn) {
    constexpr Rgb kHighMark{128, 0, 128};
    struct Case {
        int visits;
        int width;
        std::size_t words;
        std::size_t bars;
    } cases[] = {{8, 900, 2, 0}, {200, 900, 0, 50}, {200, 4000, 50, 0}};
    for (const Case& c : cases) {
        SubjectHistory h;
        for (int i = 0; i < c.visits; ++i) h.visits.push_back(Visit(45000 + i * 7, i % 4 == 3, 40, 0));
        RecordingCanvas canvas;
        DrawMeridianHistoryChart(canvas, h, TableOrder(), {0, 0, c.width, 500});
        EXPECT_EQ(canvas.Texts("高").size(), c.words) << c.visits << " " << c.width;
        EXPECT_EQ(canvas.FilledRectangles(kHighMark).size(), c.bars) << c.visits << " " << c.width;
    }
}

TEST(HistoryChartTest, NormalRangesAreThoseOfTheGrades) {
    for (bool male : {true, false}) {
        const auto r = FigureNormalRange(HistoryFigure::kAverage, male);
        ASSERT_TRUE(r);
        EXPECT_EQ(EnergyLevelOf(r->low, male), 0);
        EXPECT_EQ(EnergyLevelOf(r->high, male), 1);
        EXPECT_EQ(EnergyLevelOf(r->low - 0.01, male), -1);
        const auto ul = FigureNormalRange(HistoryFigure::kUpperLower, male);
        EXPECT_EQ(UpperLowerLevelOf(ul->low, male), 0);
        EXPECT_EQ(UpperLowerLevelOf(ul->high, male), 1);
    }
    EXPECT_EQ(AutonomicLevelOf(FigureNormalRange(HistoryFigure::kAutonomic, true)->high), 0);
    EXPECT_FALSE(FigureNormalRange(HistoryFigure::kEci, true));
}

// Each strip's axis spans at least the figure's normal range (E.C.I. its own minimum), so
// that a change of a point or two does not look like a climb; its ends are whole steps.
TEST(HistoryChartTest, AxisSpansAtLeastTheNormalRange) {
    struct Case {
        std::vector<double> values;
        std::optional<NormalRange> normal;
        double minimumSpan;
        double wantLow;   // the axis reaches at least down to this
        double wantHigh;  // and up to this
    } cases[] = {
        {{84.9, 85.9}, std::nullopt, kEciMinimumSpan, 80.4, 90.4},
        {{42, 43}, NormalRange{30, 65}, 0, 30, 65},
        {{12, 95}, NormalRange{30, 65}, 0, 12, 95},
        {{1.0, 1.01}, NormalRange{0.88, 1.20}, 0, 0.88, 1.20},
        {{50, 50}, std::nullopt, 0, 50, 50},
    };
    for (const Case& c : cases) {
        for (int labels : {3, 6, 12}) {
            const FigureAxis axis = MakeFigureAxis(c.values, c.normal, c.minimumSpan, labels);
            EXPECT_LE(axis.low, c.wantLow) << c.values[0] << " " << labels;
            EXPECT_GE(axis.high, c.wantHigh) << c.values[0] << " " << labels;
            EXPECT_GE(axis.high - axis.low, c.minimumSpan);
            EXPECT_GT(axis.step, 0);
            const double steps = (axis.high - axis.low) / axis.step;
            EXPECT_NEAR(steps, std::round(steps), 1e-6);
            EXPECT_LE(std::lround(steps) + 1, std::max(labels, 2) + 2) << c.values[0] << " " << labels;
        }
    }
}

// Visits of one day stand apart, in their order, never beyond the chart's edges.
TEST(HistoryChartTest, VisitsOfOneDayStandApart) {
    struct Case {
        std::vector<double> dates;
        int gap;
    } cases[] = {
        {{45000.30, 45000.40, 45000.45, 45030.5}, 10},
        {{45000.1, 45000.2, 45000.3}, 10},
        {{45000, 45000, 45001, 45001, 45001, 45400}, 12},
        {std::vector<double>(300, 45000), 10},
    };
    for (const Case& c : cases) {
        const std::vector<int> xs = VisitPositions(c.dates, 100, 900, c.gap);
        ASSERT_EQ(xs.size(), c.dates.size());
        const int gap = std::min<int>(c.gap, 800 / static_cast<int>(c.dates.size() - 1));
        for (std::size_t i = 0; i < xs.size(); ++i) {
            EXPECT_GE(xs[i], 100);
            EXPECT_LE(xs[i], 900);
            if (i > 0) EXPECT_GE(xs[i] - xs[i - 1], gap) << c.dates.size() << " at " << i;
        }
    }
    // Visits far apart keep their place by date.
    const std::vector<int> far = VisitPositions({45000, 45100, 45200}, 100, 900, 10);
    EXPECT_EQ(far, (std::vector<int>{100, 500, 900}));
}

// Every strip labels its axis values, not only the edges of the normal range.
TEST(HistoryChartTest, StripsLabelTheirAxisValues) {
    SubjectHistory h;
    h.visits = {Visit(EncodeDate(2025, 1, 1), false, 40, 0), Visit(EncodeDate(2025, 1, 8), false, 44, 0)};
    h.visits[0].indices.Eci = 84.9;
    h.visits[1].indices.Eci = 85.9;
    FigureChoice onlyEci{};
    onlyEci[static_cast<int>(HistoryFigure::kEci)] = true;
    RecordingCanvas canvas;
    DrawHistoryChart(canvas, h, onlyEci, {0, 0, 800, HistoryChartMinimumPixels(1) + 60});
    int labels = 0;
    for (const auto& call : canvas.Of(Op::kText)) {
        if (!call.text.empty() && call.text.find_first_not_of("0123456789.") == std::string::npos) ++labels;
    }
    EXPECT_GE(labels, 3);
}

}  // namespace
}  // namespace olva::history

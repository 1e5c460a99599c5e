// Measuring the doubtful points again: which points are doubtful, which reading a point
// measured again keeps, what the status line says, and "重测" against the simulated
// instrument whose operator wavers at chosen points.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "sessionfixture.h"

namespace olva::measuring {
namespace {

using test::kNow;
using test::SessionRig;

TEST(DoubtfulPoints, MeasuredHereBelowSixtyInDisplayOrder) {
    // Partner order: display positions and points differ, so a mix-up of the two shows.
    MeridianConfig config;
    config.orderMode = kOrderPartner;
    const MeridianModel meridians(config);
    struct Case {
        const char* name;
        std::map<int, double> scores;  // position -> score; the others measured at 90
        std::vector<int> typedIn;      // positions whose value was not measured here
        std::vector<int> editedSince;  // positions measured here, their value changed since
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"none below 60", {{1, 60.0}, {9, 75.0}, {24, 99.9}}, {}, {}, {}},
        {"several, in display order", {{20, 12.0}, {2, 59.9}, {13, 0.0}}, {}, {}, {2, 13, 20}},
        {"a score below 0 (spread above 100)", {{7, -20.0}}, {}, {}, {7}},
        {"typed in or loaded values are not this window's readings",
         {{4, 0.0}, {5, 30.0}, {6, 30.0}},
         {4, 5},
         {},
         {6}},
        {"a value changed by hand since it was measured", {{8, 10.0}, {9, 10.0}}, {}, {8}, {9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeasurementRecord record;
        MeasuredHere here{};
        for (int k = 1; k <= kPointCount; ++k) {
            const auto i = static_cast<std::size_t>(meridians.Position(k).point - 1);
            record.ME[i] = 30.0 + k;
            record.Quality[i] = c.scores.count(k) ? c.scores.at(k) : 90.0;
            if (std::count(c.typedIn.begin(), c.typedIn.end(), k) == 0) here[i] = record.ME[i];
            if (std::count(c.editedSince.begin(), c.editedSince.end(), k) > 0) record.ME[i] += 1;
        }
        EXPECT_EQ(DoubtfulPositions(meridians, record, here), c.expected);
    }
}

TEST(DoubtfulPoints, NewReadingReplacesOnlyWithAHigherScore) {
    struct Case {
        double earlier, again;
        bool replaces;
    };
    const Case cases[] = {
        {40.0, 75.0, true},   // steady the second time
        {40.0, 30.0, false},  // a re-reading of lower quality is kept out
        {40.0, 40.0, false},  // no better: the earlier reading stands
        {-20.0, 10.0, true},  // scores below 0 compare as they are
        {55.0, 59.0, true},   // better though still doubtful
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NewReadingReplaces(c.earlier, c.again), c.replaces)
            << c.earlier << " then " << c.again;
    }
}

TEST(DoubtfulPoints, StatusTexts) {
    EXPECT_EQ(DoubtfulStatus(3), "3 个测定点品质偏低，可按 [重测] 重新测量");
    struct Case {
        int replaced, kept, still;
        std::string text;
    };
    const Case cases[] = {
        {3, 0, 0, "重测完毕：3 个测定点改用品质较高的新读值；所有已测点品质均达 60 以上"},
        {0, 1, 1,
         "重测完毕：1 个测定点新读值品质未更高，保留原读值；仍有 1 个测定点品质偏低，可按 "
         "[重测] 重新测量"},
        {2, 1, 2,
         "重测完毕：2 个测定点改用品质较高的新读值，1 个测定点新读值品质未更高，保留原读值；"
         "仍有 2 个测定点品质偏低，可按 [重测] 重新测量"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RemeasuredStatus(c.replaced, c.kept, c.still), c.text);
    }
}

// Three points waver the first time: the run marks them, "重测" measures exactly those in
// display order and every point ends at 60 or above; the other points keep their values.
TEST(Remeasure, ThreeUnsteadyPointsEndAllAboveSixty) {
    SessionRig rig;
    rig.UseSubject(40.0);
    rig.UseWatchingOperator({20, 3, 11});
    rig.Session().StartRun();
    const std::vector<int> unsteady{3, 11, 20};
    EXPECT_EQ(rig.Session().Doubtful(), unsteady);
    EXPECT_EQ(rig.view.doubtful, unsteady);
    EXPECT_EQ(rig.view.statusLines.back(), DoubtfulStatus(3));
    EXPECT_TRUE(rig.view.controls.remeasure);
    for (int k : unsteady) EXPECT_LT(rig.record.Quality[k - 1], 60.0) << k;

    const MeasurementRecord before = rig.record;
    rig.view.shownPoints.clear();
    rig.Session().Remeasure();
    EXPECT_EQ(rig.view.shownPoints, unsteady);
    EXPECT_EQ(rig.Session().Remeasured(), unsteady);
    for (int p = 1; p <= kPointCount; ++p) {
        EXPECT_GE(rig.record.Quality[p - 1], 60.0) << p;
        EXPECT_NEAR(rig.record.ME[p - 1], 40.0, 0.05) << p;
        if (std::count(unsteady.begin(), unsteady.end(), p) == 0) {
            EXPECT_EQ(rig.record.ME[p - 1], before.ME[p - 1]) << p;
        }
    }
    EXPECT_TRUE(rig.view.doubtful.empty());
    EXPECT_EQ(rig.view.statusLines.back(), RemeasuredStatus(3, 0, 0));
    EXPECT_FALSE(rig.view.controls.remeasure);
    EXPECT_TRUE(rig.view.controls.measure);
    EXPECT_TRUE(rig.view.controls.analysis);
    EXPECT_TRUE(rig.view.controls.save);
    EXPECT_EQ(rig.view.average, "40.0");
    // No question interrupted either pass; both ended with the instrument idle.
    EXPECT_TRUE(rig.messages.shown.empty());
    EXPECT_EQ(rig.Log().back(), "X0000");
    EXPECT_EQ(rig.pointsSinceCounter, 27);
}

TEST(Remeasure, ALowerReReadingIsKeptOut) {
    SessionRig rig;
    rig.UseSubject(40.0);
    rig.UseWatchingOperator({5});
    rig.Session().StartRun();
    ASSERT_EQ(rig.Session().Doubtful(), (std::vector<int>{5}));
    // The operator wavers again at the point; the earlier reading stands, scored high
    // enough that the new one is worse.
    rig.record.Quality[4] = 59.0;
    const MeasurementRecord before = rig.record;
    rig.UseWatchingOperator({5});
    rig.view.measuredAt = -1;
    rig.Session().Remeasure();
    EXPECT_EQ(rig.Session().Remeasured(), (std::vector<int>{5}));
    EXPECT_EQ(rig.record.ME[4], before.ME[4]);
    EXPECT_EQ(rig.record.Quality[4], 59.0);
    EXPECT_EQ(rig.record.MeDate, before.MeDate);
    EXPECT_EQ(rig.view.measuredAt, -1);  // the measuring date is not touched
    EXPECT_EQ(rig.view.statusLines.back(), RemeasuredStatus(0, 1, 1));
    EXPECT_EQ(rig.view.doubtful, (std::vector<int>{5}));
    EXPECT_TRUE(rig.view.controls.remeasure);
}

TEST(Remeasure, StopDuringRemeasureKeepsWhatWasMeasured) {
    SessionRig rig;
    rig.UseSubject(40.0);
    rig.UseWatchingOperator({2, 4, 6});
    rig.Session().StartRun();
    ASSERT_EQ(rig.Session().Doubtful(), (std::vector<int>{2, 4, 6}));
    rig.view.shownPoints.clear();
    bool stopped = false;
    rig.view.onShowPoint = [&rig, &stopped, previous = rig.view.onShowPoint](int shown) {
        previous(shown);
        if (shown == 4 && !stopped) {
            stopped = true;
            rig.pump.Post([&rig] { rig.Session().RequestStop(); });
        }
    };
    rig.Session().Remeasure();
    EXPECT_EQ(rig.Session().Remeasured(), (std::vector<int>{2}));
    EXPECT_EQ(rig.view.doubtful, (std::vector<int>{4, 6}));
    EXPECT_EQ(rig.view.statusLines.back(), RemeasuredStatus(1, 0, 2));
    EXPECT_TRUE(rig.view.controls.remeasure);
    EXPECT_EQ(rig.Log().back(), "X0000");
}

// A run without unsteady points leaves nothing to measure again: the status line ends
// empty, "重测" stays disabled and does nothing.
TEST(Remeasure, NothingDoubtfulNothingToDo) {
    SessionRig rig;
    rig.UseSubject(40.0);
    rig.UseWatchingOperator();
    rig.Session().StartRun();
    EXPECT_TRUE(rig.Session().Doubtful().empty());
    EXPECT_EQ(rig.view.statusLines.back(), "");
    EXPECT_FALSE(rig.view.controls.remeasure);
    const std::size_t commands = rig.Log().size();
    rig.Session().Remeasure();
    EXPECT_EQ(rig.Log().size(), commands);
    EXPECT_TRUE(rig.Session().Remeasured().empty());
}

// Scores of values typed in or loaded are not this window's readings; a loaded record ends
// the marks of the run before it.
TEST(Remeasure, OnlyPointsMeasuredInThisWindowAreDoubtful) {
    SessionRig rig;
    rig.record.ME.fill(40.0);  // typed in: every score 0
    rig.Session().Show();
    EXPECT_TRUE(rig.view.doubtful.empty());
    EXPECT_FALSE(rig.view.controls.remeasure);

    rig.UseSubject(40.0);
    rig.UseWatchingOperator({1});
    rig.Session().StartRun();
    EXPECT_EQ(rig.Session().Doubtful(), (std::vector<int>{1}));
    rig.record.MKEY = 12;  // a stored measurement loaded
    rig.Session().RecordsClosed(true);
    EXPECT_TRUE(rig.view.doubtful.empty());
    EXPECT_FALSE(rig.view.controls.remeasure);
}

// "重测" measures at the potential of the measurement, not at one chosen since.
TEST(Remeasure, MeasuresAtThePotentialOfTheMeasurement) {
    SessionRig rig;
    rig.UseSubject(40.0);
    rig.UseWatchingOperator({9});
    rig.Session().StartRun();
    ASSERT_FALSE(rig.record.MeVota);
    rig.Session().SetPotential(true);
    rig.instrument->ClearLog();
    rig.Session().Remeasure();
    EXPECT_EQ(rig.CountCommand("H0000"), 0);
    EXPECT_EQ(rig.CountCommand("L0000"), 1);
    EXPECT_FALSE(rig.Session().Parameters().highPotential);
    EXPECT_FALSE(rig.view.potentialHigh);
    EXPECT_TRUE(rig.messages.shown.empty());
}

}  // namespace
}  // namespace olva::measuring

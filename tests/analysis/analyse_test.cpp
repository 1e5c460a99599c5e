#include "analysis/analyse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "analysis/assessmenttexts.h"
#include "analysis/grades.h"
#include "model/datetime.h"

namespace olva {
namespace {

const CoefficientTable& NoCompensation() {
    static const CoefficientTable table = MakeCoefficientTable(kCoefficientNone, {});
    return table;
}

MeasurementRecord Uniform(double value) {
    MeasurementRecord record;
    record.MeDate = EncodeDateTime({2026, 6, 1, 10, 30, 0});
    record.ME.fill(value);
    record.Quality.fill(80);
    return record;
}

// All 24 values equal `rest` except the given points.
MeasurementRecord WithPoints(double rest, std::initializer_list<std::pair<int, double>> points) {
    MeasurementRecord record = Uniform(rest);
    for (auto [p, v] : points) record.ME[static_cast<std::size_t>(p - 1)] = v;
    return record;
}

SubjectData Male(double dBirth = 0) { return {"", "", true, dBirth, ""}; }
SubjectData Female(double dBirth = 0) { return {"", "", false, dBirth, ""}; }

double Pb(const EnergyIndices& e, int p) { return e.PointBalance[static_cast<std::size_t>(p - 1)]; }

TEST(Analyse, WorkedExampleOfTwentyFourEqualValues) {
    const MeasurementRecord record = Uniform(50.0);
    const SubjectData subject = Male(record.MeDate - 42.5 * 365);
    const EnergyIndices e = Analyse(record, subject, NoCompensation());

    EXPECT_DOUBLE_EQ(e.Average, 50);
    EXPECT_DOUBLE_EQ(e.QualityAverage, 80);
    EXPECT_FALSE(e.LowEnergy);
    EXPECT_DOUBLE_EQ(e.BandScale, 1);
    EXPECT_DOUBLE_EQ(e.HighWarning, 21);
    EXPECT_DOUBLE_EQ(e.HighAttention, 11.5);
    EXPECT_DOUBLE_EQ(e.LowAttention, 10.5);
    EXPECT_DOUBLE_EQ(e.LowWarning, 20);
    EXPECT_DOUBLE_EQ(e.DiffAttention, 22);
    EXPECT_DOUBLE_EQ(e.DiffWarning, 41);
    for (int i = 0; i < kPointCount; ++i) {
        EXPECT_DOUBLE_EQ(e.Deviation[i], 0);
        EXPECT_EQ(e.PointState[i], 0);
        EXPECT_DOUBLE_EQ(e.PointBalance[i], 10.0);
    }
    for (int m = 0; m < kMeridianCount; ++m) {
        EXPECT_EQ(e.MeridianMeanState[m], 0);
        EXPECT_EQ(e.SideState[m], 0);
        EXPECT_EQ(e.PairState[m], 0);
        EXPECT_EQ(e.PairBalanceState[m], 0);
        EXPECT_DOUBLE_EQ(e.PairMean[m], 50);
    }
    for (const auto& row : e.ElementMean) {
        for (double v : row) EXPECT_DOUBLE_EQ(v, 50);
    }
    EXPECT_DOUBLE_EQ(e.GroupMin, 50);
    EXPECT_DOUBLE_EQ(e.GroupMax, 50);
    for (double r : {e.UpperLowerRatio, e.LeftRightRatio, e.YinYangRatio, e.AutonomicRatio}) {
        EXPECT_DOUBLE_EQ(r, 1.0);
    }
    for (int level :
         {e.EnergyLevel, e.UpperLowerLevel, e.LeftRightLevel, e.YinYangLevel, e.AutonomicLevel}) {
        EXPECT_EQ(level, 0);
    }
    EXPECT_DOUBLE_EQ(e.AgeReference, 53);
    // P = -5.66, B = -1.70
    EXPECT_NEAR(e.Eci, 90 + 0.3 * (-3.0 / 53 * 100), 1e-9);
    EXPECT_NEAR(e.Eci, 88.3, 0.01);
    EXPECT_DOUBLE_EQ(e.MeridianBalance, 10.0);
    EXPECT_EQ(e.EnergyText, "体能及元气状态正常");
    EXPECT_EQ(e.AutonomicText, "全身自律神经系统功能正常");
}

TEST(Analyse, LowEnergyAndEnergyLevelAtTheirLimits) {
    struct Case {
        double value;
        bool male;
        bool low;
        int level;
    };
    const Case cases[] = {{12.0, true, true, -3},  {12.01, true, false, -3},
                          {30.0, true, false, 0},  {29.99, true, false, -1},
                          {28.0, false, false, 0}, {65.0, true, false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const EnergyIndices e =
            Analyse(Uniform(c.value), c.male ? Male() : Female(), NoCompensation());
        EXPECT_EQ(e.LowEnergy, c.low);
        EXPECT_EQ(e.EnergyLevel, c.level);
    }
}

TEST(Analyse, AgeReferenceWithoutBirthDate) {
    EXPECT_DOUBLE_EQ(Analyse(Uniform(50), Male(), NoCompensation()).AgeReference, 58);
    EXPECT_NEAR(Analyse(Uniform(50), Female(), NoCompensation()).AgeReference, 54.52, 1e-12);
    EXPECT_NEAR(Analyse(Uniform(50), Female(-10), NoCompensation()).AgeReference, 54.52, 1e-12);
}

// Low averages raise the E.C.I. penalty: B grows by g = 0.5 at an average of 10 or less.
TEST(Analyse, LowAverageWeighsTheAgeDeviation) {
    struct Case {
        double average, g;
    };
    const Case cases[] = {{10, 0.5}, {15, 0.4}, {20, 0.3}, {25, 0.2}, {25.5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.average);
        const EnergyIndices e = Analyse(Uniform(c.average), Male(), NoCompensation());
        const double b = 0.3 * (c.average - 58) / 58 * 100;
        // Equal values leave every state 0; only the energy level differs (not subtracted).
        EXPECT_NEAR(e.Eci, std::max(5.0, 90 + b + b * c.g), 1e-9);
    }
}

// One point 12 µA above an average of 50 (state 1); worked by hand: E.C.I. = 90 - 4.138
// - 0.6; the high point keeps 100 - 9.6 - 1.5; its other side loses 0.6, its partner's
// same-side point 0.3.
TEST(Analyse, OneHighPointByHand) {
    const double rest = 1138.0 / 23.0;
    const EnergyIndices e = Analyse(WithPoints(rest, {{1, 62}}), Male(), NoCompensation());
    EXPECT_NEAR(e.Average, 50, 1e-12);
    EXPECT_EQ(e.PointState[0], 1);
    for (int i = 1; i < kPointCount; ++i) EXPECT_EQ(e.PointState[i], 0);
    EXPECT_EQ(e.MeridianMeanState[0], 0);
    EXPECT_EQ(e.SideState[0], 0);
    EXPECT_NEAR(e.GroupMean[0], (62 + 2 * rest) / 3, 1e-12);
    EXPECT_DOUBLE_EQ(e.GroupMax, e.GroupMean[0]);
    EXPECT_DOUBLE_EQ(e.GroupMin, rest);
    EXPECT_NEAR(e.UpperLowerRatio, ((62 + 2 * rest) / 3 + 3 * rest) / 4 / rest, 1e-12);
    EXPECT_NEAR(e.Eci, 90 + 0.3 * (-8.0 / 58 * 100) - 0.6, 1e-9);
    EXPECT_DOUBLE_EQ(Pb(e, 1), 8.9);   // 88.9
    EXPECT_DOUBLE_EQ(Pb(e, 7), 9.9);   // 99.58 - 0.6
    EXPECT_DOUBLE_EQ(Pb(e, 6), 10.0);  // 99.58 - 0.3
    EXPECT_DOUBLE_EQ(Pb(e, 2), 10.0);
    EXPECT_NEAR(e.MeridianBalance, (8.9 + 9.9 + 22 * 10) / 24, 1e-12);
}

// Both LU points 25 µA below an average of 50: states -2, meridian mean -2, the metal
// slots 5 and 11 attention in mean and balance. Worked by hand.
TEST(Analyse, LowMeridianByHand) {
    const double rest = 1150.0 / 22.0;
    const EnergyIndices e = Analyse(WithPoints(rest, {{1, 25}, {7, 25}}), Male(), NoCompensation());
    EXPECT_EQ(e.PointState[0], -2);
    EXPECT_EQ(e.PointState[6], -2);
    EXPECT_EQ(e.MeridianMeanState[0], -2);
    EXPECT_EQ(e.SideState[0], 0);
    EXPECT_EQ(e.PairState[4], -1);
    EXPECT_EQ(e.PairBalanceState[4], -1);
    EXPECT_EQ(e.PairState[10], -1);
    EXPECT_EQ(e.PairBalanceState[10], -1);
    EXPECT_EQ(e.ElementState[4][1], -2);  // LU mean 25
    EXPECT_EQ(e.ElementState[4][0], -1);  // metal row 38.6
    EXPECT_EQ(e.UpperLowerLevel, 0);
    // 90 - 4.138 - 2 x 1.2 (points) - 1.2 (LU mean) - 1 (slot 5) - 1 (slot 11)
    EXPECT_NEAR(e.Eci, 90 + 0.3 * (-8.0 / 58 * 100) - 2.4 - 1.2 - 1 - 1, 1e-9);
    // 100 - 20 - 4 - (2 + 1) - (1.2 + 1 + 1) = 69.8
    EXPECT_DOUBLE_EQ(Pb(e, 1), 7.0);
    EXPECT_DOUBLE_EQ(Pb(e, 7), 7.0);
    // 98.18 - (1 + 1) - 0.6 - 0.6 = 94.98
    EXPECT_DOUBLE_EQ(Pb(e, 6), 9.5);
    EXPECT_DOUBLE_EQ(Pb(e, 12), 9.5);
    EXPECT_DOUBLE_EQ(Pb(e, 2), 9.9);
    EXPECT_NEAR(e.MeridianBalance, 231.0 / 24, 1e-12);
}

// The left ST point counts its own state in the cross terms where every other point
// counts the state of its other side: a high ST-L loses 0.6 more than a high LU-L.
TEST(Analyse, StomachPointsCountTheirOwnState) {
    const double rest = 1135.0 / 23.0;
    const EnergyIndices lu = Analyse(WithPoints(rest, {{1, 65}}), Male(), NoCompensation());
    const EnergyIndices st = Analyse(WithPoints(rest, {{18, 65}}), Male(), NoCompensation());
    ASSERT_EQ(lu.PointState[0], 1);
    ASSERT_EQ(st.PointState[17], 1);
    EXPECT_DOUBLE_EQ(Pb(lu, 1), 8.7);   // 86.5
    EXPECT_DOUBLE_EQ(Pb(st, 18), 8.6);  // 86.5 - 0.6
    EXPECT_DOUBLE_EQ(Pb(st, 24), 10.0);
}

// Compensated group means all above 200 µA: the lowest group mean is still found.
TEST(Analyse, GroupMinAboveTwoHundred) {
    const EnergyIndices e = Analyse(Uniform(200), Male(), BuiltInCoefficients());
    double lowest = e.GroupMean[0];
    for (double g : e.GroupMean) lowest = std::min(lowest, g);
    EXPECT_GT(lowest, 160);
    EXPECT_DOUBLE_EQ(e.GroupMin, lowest);
    EXPECT_LT(e.AutonomicRatio, 1.5);
}

TEST(Analyse, CompensationUsesTheTableInForce) {
    const EnergyIndices e = Analyse(WithPoints(40, {{14, 50}}), Male(), BuiltInCoefficients());
    EXPECT_NEAR(e.Compensated[13], 62.12, 1e-9);
    EXPECT_NEAR(e.Compensated[0], 40 * 0.8541, 1e-9);
    EXPECT_NEAR(e.Average, (23 * 40 + 50) / 24.0, 1e-12);  // raw, not compensated
}

bool AllFinite(const EnergyIndices& e) {
    auto ok = [](double v) { return std::isfinite(v); };
    bool finite = ok(e.Average) && ok(e.QualityAverage) && ok(e.BandScale) && ok(e.YinMean) &&
                  ok(e.YangMean) && ok(e.UpperMean) && ok(e.LowerMean) && ok(e.LeftMean) &&
                  ok(e.RightMean) && ok(e.GroupMin) && ok(e.GroupMax) && ok(e.UpperLowerRatio) &&
                  ok(e.LeftRightRatio) && ok(e.YinYangRatio) && ok(e.AutonomicRatio) &&
                  ok(e.AgeReference) && ok(e.Eci) && ok(e.MeridianBalance);
    for (int i = 0; i < kPointCount; ++i) {
        finite = finite && ok(e.Compensated[i]) && ok(e.Deviation[i]) && ok(e.PointBalance[i]);
    }
    for (double v : e.GroupMean) finite = finite && ok(v);
    for (double v : e.PairMean) finite = finite && ok(v);
    for (const auto& row : e.ElementMean) {
        for (double v : row) finite = finite && ok(v);
    }
    return finite;
}

// User coefficients of 0 empty whole groups; ratios over an empty divisor take the safe
// values instead of inf or NaN.
TEST(Analyse, ZeroCoefficientsGiveSafeResults) {
    struct Case {
        const char* name;
        CoefficientTable coefficients;
        double upperLower, autonomic;
        int autonomicLevel;
    };
    const CoefficientTable zeros{};
    CoefficientTable footZero{1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0};
    CoefficientTable handZero{0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1};
    const Case cases[] = {
        {"all zero", zeros, 1.0, 1.0, 0},
        {"feet zero", footZero, kRatioDivisorZero, kRatioDivisorZero, 3},
        {"hands zero", handZero, 0.0, kRatioDivisorZero, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EnergyIndices e =
            Analyse(Uniform(50), Male(), MakeCoefficientTable(2, c.coefficients));
        EXPECT_TRUE(AllFinite(e));
        EXPECT_DOUBLE_EQ(e.UpperLowerRatio, c.upperLower);
        EXPECT_DOUBLE_EQ(e.AutonomicRatio, c.autonomic);
        EXPECT_EQ(e.AutonomicLevel, c.autonomicLevel);
        EXPECT_GE(e.Eci, 5);
        EXPECT_LE(e.Eci, 100);
    }
}

// An incomplete record is refused before the analysis; should one slip through, the
// result is still finite.
TEST(Analyse, AllZeroValuesStayFinite) {
    const EnergyIndices e = Analyse(Uniform(0), Female(), NoCompensation());
    EXPECT_TRUE(AllFinite(e));
    EXPECT_TRUE(e.LowEnergy);
    EXPECT_DOUBLE_EQ(e.Eci, 45);  // 90 + 1.5 x 0.3 x (-100)
}

// Random measurements under random user coefficients (some 0, some negative): every
// member stays finite and every state, level and index within its documented range.
TEST(Analyse, RandomInputsStayWithinTheirRanges) {
    std::mt19937 rng(20261212);
    std::uniform_real_distribution<double> value(0.1, 250.0);
    std::uniform_int_distribution<int> coefficientKind(0, 5);
    auto inRange = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    for (int run = 0; run < 2000; ++run) {
        MeasurementRecord record;
        record.MeDate = EncodeDate(2026, 1, 1);
        for (auto& v : record.ME) v = value(rng);
        CoefficientTable coefficients{};
        for (auto& c : coefficients) {
            const int kind = coefficientKind(rng);
            c = kind == 0 ? 0.0 : kind == 1 ? -0.5 : value(rng) / 100.0;
        }
        const SubjectData subject{"", "", run % 2 == 0, run % 3 == 0 ? 0.0 : 20000.0 + run, ""};
        const EnergyIndices e = Analyse(record, subject, coefficients);
        SCOPED_TRACE(run);
        ASSERT_TRUE(AllFinite(e));
        ASSERT_GE(e.Eci, 5);
        ASSERT_LE(e.Eci, 100);
        for (int i = 0; i < kPointCount; ++i) {
            ASSERT_TRUE(inRange(e.PointState[i], -3, 3));
            ASSERT_GE(e.PointBalance[i], 1.0);
            ASSERT_LE(e.PointBalance[i], 10.0);
        }
        for (int m = 0; m < kMeridianCount; ++m) {
            ASSERT_TRUE(inRange(e.MeridianMeanState[m], -3, 3));
            ASSERT_TRUE(inRange(e.SideState[m], -2, 2));
            ASSERT_TRUE(inRange(e.PairState[m], -2, 2));
            ASSERT_TRUE(inRange(e.PairBalanceState[m], -2, 2));
        }
        for (const auto& row : e.ElementState) {
            for (int v : row) ASSERT_TRUE(inRange(v, -2, 2));
        }
        ASSERT_TRUE(inRange(e.AutonomicLevel, 0, 3));
        ASSERT_FALSE(e.EnergyText.empty());
        ASSERT_FALSE(e.AutonomicText.empty());
    }
}

}  // namespace
}  // namespace olva

#include "analysis/grades.h"

#include <gtest/gtest.h>

#include <cmath>

namespace olva {
namespace {

// Band limits at an average of 50 (scale 1).
EnergyIndices UnitBands() {
    EnergyIndices b;
    b.BandScale = 1;
    b.HighWarning = 21;
    b.HighAttention = 11.5;
    b.LowAttention = 10.5;
    b.LowWarning = 20;
    b.DiffAttention = 22;
    b.DiffWarning = 41;
    return b;
}

TEST(Grades, BandsPutLimitsIntoTheFartherBand) {
    const EnergyIndices b = UnitBands();
    struct Case {
        double d;
        int four, three, diff;
    };
    const Case cases[] = {
        {0, 0, 0, 0},      {11.49, 0, 0, 0},   {11.5, 1, 1, 0},      {20.99, 1, 1, 0},
        {21, 2, 2, 0},     {22, 2, 2, 1},      {32.49, 2, 2, 1},     {32.5, 3, 2, 1},
        {41, 3, 2, 2},     {-10.49, 0, 0, 0},  {-10.5, -1, -1, 0},   {-19.99, -1, -1, 0},
        {-20, -2, -2, 0},  {-22, -2, -2, -1},  {-30.49, -2, -2, -1}, {-30.5, -3, -2, -1},
        {-41, -3, -2, -2}, {-500, -3, -2, -2}, {500, 3, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        EXPECT_EQ(FourBandGrade(c.d, b), c.four);
        EXPECT_EQ(ThreeBandGrade(c.d, b), c.three);
        EXPECT_EQ(DifferenceGrade(c.d, b), c.diff);
    }
}

TEST(Grades, EnergyAndUpperLowerLevelsBySex) {
    struct Case {
        double value;
        bool male;
        int energy, upperLower;
    };
    const Case cases[] = {
        {0.72, true, -3, -3}, {0.73, true, -3, -2}, {0.77, true, -3, -2}, {0.77, false, -3, -1},
        {0.88, true, -3, 0},  {1.2, true, -3, 1},   {1.4, true, -3, 3},   {1.1, false, -3, 1},
        {1.25, false, -3, 3}, {18.99, true, -3, 3}, {19, true, -2, 3},    {18, false, -2, 3},
        {28, true, -1, 3},    {29.99, true, -1, 3}, {30, true, 0, 3},     {28, false, 0, 3},
        {64.9, true, 0, 3},   {65, true, 1, 3},     {70, true, 2, 3},     {75, true, 3, 3},
        {62, false, 1, 3},    {67, false, 2, 3},    {72, false, 3, 3},    {24, false, -1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << (c.male ? " male" : " female"));
        EXPECT_EQ(EnergyLevelOf(c.value, c.male), c.energy);
        EXPECT_EQ(UpperLowerLevelOf(c.value, c.male), c.upperLower);
    }
}

TEST(Grades, RatioLevelsForBothSexes) {
    struct Case {
        double ratio;
        int leftRight, yinYang, autonomic;
    };
    const Case cases[] = {
        {0.61, -3, -3, 0}, {0.62, -3, -2, 0}, {0.68, -2, -2, 0}, {0.72, -2, -1, 0},
        {0.78, -1, -1, 0}, {0.82, -1, 0, 0},  {0.88, 0, 0, 0},   {1.0, 0, 0, 0},
        {1.15, 1, 0, 0},   {1.25, 2, 1, 0},   {1.35, 3, 2, 0},   {1.45, 3, 3, 0},
        {1.5, 3, 3, 0},    {1.51, 3, 3, 1},   {1.8, 3, 3, 1},    {1.81, 3, 3, 2},
        {2.0, 3, 3, 2},    {2.01, 3, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        EXPECT_EQ(LeftRightLevelOf(c.ratio), c.leftRight);
        EXPECT_EQ(YinYangLevelOf(c.ratio), c.yinYang);
        EXPECT_EQ(AutonomicLevelOf(c.ratio), c.autonomic);
    }
}

TEST(Grades, AgeReference) {
    struct Case {
        double age;
        double male;
    };
    const Case cases[] = {{5, 75},  {20, 75},   {20.01, 68}, {30, 68}, {35, 63},
                          {40, 58}, {42.5, 53}, {45, 53},    {50, 48}, {55, 43},
                          {60, 40}, {65, 36},   {65.01, 32}, {90, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        EXPECT_DOUBLE_EQ(AgeReferenceOf(c.age, true), c.male);
        EXPECT_DOUBLE_EQ(AgeReferenceOf(c.age, false), c.male * 0.94);
    }
    EXPECT_NEAR(AgeReferenceOf(40, false), 54.52, 1e-12);
}

TEST(Grades, PointBalanceRoundsHalfToEvenAndStaysAtLeastOne) {
    struct Case {
        double raw, rounded;
    };
    const Case cases[] = {{97.5, 9.8}, {96.0, 9.6}, {100, 10.0}, {9.0, 1.0},
                          {5.0, 1.0},  {-40, 1.0},  {88.9, 8.9}, {95.4, 9.6}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(RoundPointBalance(c.raw), c.rounded) << c.raw;
}

TEST(Grades, EciClamp) {
    struct Case {
        double in, out;
    };
    const Case cases[] = {{100.4, 99}, {100, 100}, {99.9, 99.9}, {4.2, 5}, {5, 5}, {-30, 5}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(ClampEci(c.in), c.out) << c.in;
}

TEST(Grades, SafeRatioNeverInfiniteOrNaN) {
    EXPECT_DOUBLE_EQ(SafeRatio(3, 2), 1.5);
    EXPECT_DOUBLE_EQ(SafeRatio(0, 0), 1.0);
    EXPECT_DOUBLE_EQ(SafeRatio(5, 0), kRatioDivisorZero);
    EXPECT_DOUBLE_EQ(SafeRatio(-5, 0), 0.0);
    EXPECT_EQ(AutonomicLevelOf(kRatioDivisorZero), 3);
    EXPECT_EQ(YinYangLevelOf(kRatioDivisorZero), 3);
}

}  // namespace
}  // namespace olva

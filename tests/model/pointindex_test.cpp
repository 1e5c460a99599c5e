#include "model/pointindex.h"

#include <gtest/gtest.h>

#include "model/meridiantable.h"

namespace olva {
namespace {

TEST(PointIndex, PointsMapToMeridianSideAndGroup) {
    struct Case {
        int p;
        std::string_view code;
        Side side;
        int group;
    };
    const Case cases[] = {
        {1, "LU", Side::kLeft, 1},   {3, "HT", Side::kLeft, 1},   {4, "SI", Side::kLeft, 2},
        {6, "LI", Side::kLeft, 2},   {7, "LU", Side::kRight, 3},  {9, "HT", Side::kRight, 3},
        {10, "SI", Side::kRight, 4}, {12, "LI", Side::kRight, 4}, {13, "SP", Side::kLeft, 5},
        {14, "LR", Side::kLeft, 5},  {16, "BL", Side::kLeft, 6},  {18, "ST", Side::kLeft, 6},
        {19, "SP", Side::kRight, 7}, {21, "KI", Side::kRight, 7}, {22, "BL", Side::kRight, 8},
        {24, "ST", Side::kRight, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p);
        EXPECT_EQ(Meridian(PointMeridian(c.p)).code, c.code);
        EXPECT_EQ(PointSide(c.p), c.side);
        EXPECT_EQ(PointGroup(c.p), c.group);
        EXPECT_EQ(IsHandPoint(c.p), c.p <= 12);
        EXPECT_EQ(IsYinPoint(c.p), c.group % 2 == 1);
    }
    EXPECT_EQ(GroupName(1), "左手三阴");
    EXPECT_EQ(GroupName(8), "右脚三阳");
}

TEST(PointIndex, MeridianSidePointsRoundTrip) {
    EXPECT_EQ(LeftPoint(7), 13);
    EXPECT_EQ(RightPoint(7), 19);
    EXPECT_EQ(LeftPoint(6), 6);
    EXPECT_EQ(RightPoint(6), 12);
    for (int m = 1; m <= kMeridianCount; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(PointMeridian(LeftPoint(m)), m);
        EXPECT_EQ(PointMeridian(RightPoint(m)), m);
        EXPECT_EQ(PointSide(LeftPoint(m)), Side::kLeft);
        EXPECT_EQ(PointSide(RightPoint(m)), Side::kRight);
    }
}

TEST(PointIndex, ElementPairSlots) {
    struct Case {
        int k, yin, yang;
    };
    const Case cases[] = {{1, 14, 17}, {2, 3, 4},    {3, 2, 5},   {4, 13, 18},
                          {5, 1, 6},   {6, 15, 16},  {7, 20, 23}, {8, 9, 10},
                          {9, 8, 11},  {10, 19, 24}, {11, 7, 12}, {12, 21, 22}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.k);
        EXPECT_EQ(PairSlotPoints(c.k).yinPoint, c.yin);
        EXPECT_EQ(PairSlotPoints(c.k).yangPoint, c.yang);
    }
    EXPECT_EQ(Meridian(ElementPairOf(1).yinMeridian).code, "LR");
    EXPECT_EQ(Meridian(ElementPairOf(1).yangMeridian).code, "GB");
    EXPECT_EQ(Meridian(ElementPairOf(6).yinMeridian).code, "KI");
    EXPECT_EQ(ElementPairName(2), "君火");
}

}  // namespace
}  // namespace olva

#include "model/meridianmodel.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace olva {
namespace {

std::vector<int> PositionPoints(const MeridianModel& model) {
    std::vector<int> points;
    for (const auto& pos : model.Positions()) points.push_back(pos.point);
    return points;
}

TEST(MeridianModel, TableOrderPutsPointKAtPositionK) {
    const MeridianModel model;
    for (int k = 1; k <= kPointCount; ++k) {
        EXPECT_EQ(model.Position(k).point, k);
        EXPECT_EQ(model.Position(k).meridian, PointMeridian(k));
    }
}

TEST(MeridianModel, PartnerOrderPositions) {
    MeridianConfig config;
    config.orderMode = kOrderPartner;
    const MeridianModel model(config);
    const std::vector<int> expected{1,  6,  2,  5,  3,  4,  7,  12, 8,  11, 9,  10,
                                    13, 18, 14, 17, 15, 16, 19, 24, 20, 23, 21, 22};
    EXPECT_EQ(PositionPoints(model), expected);
    EXPECT_EQ(model.RowMeridian(2), 6);
    EXPECT_EQ(DisplayRowLabel(6), "手部");
    EXPECT_EQ(DisplayRowLabel(7), "足部");
}

// A user order can put a foot meridian into the hand rows; positions still follow rows.
TEST(MeridianModel, UserOrderPositionsFollowRows) {
    MeridianConfig config;
    config.orderMode = 2;
    config.userOrder = {12, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1};
    const MeridianModel model(config);
    EXPECT_FALSE(model.UserOrderRejected());
    EXPECT_EQ(model.Position(1).point, 18);  // ST left
    EXPECT_EQ(model.Position(1).meridian, 12);
    EXPECT_EQ(model.Position(7).point, 24);  // ST right
    EXPECT_EQ(model.Position(18).point, 1);  // LU left
    EXPECT_EQ(model.Position(24).point, 7);  // LU right
}

TEST(MeridianModel, UserOrderThatIsNoPermutationFallsBackToTableOrder) {
    const DisplayOrder bad[] = {
        {1, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},   // duplicate
        {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},   // zero
        {13, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},  // out of range
        {-1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
    };
    for (const auto& order : bad) {
        MeridianConfig config;
        config.orderMode = 7;
        config.userOrder = order;
        const MeridianModel model(config);
        EXPECT_TRUE(model.UserOrderRejected());
        EXPECT_EQ(model.Order(), TableOrder());
    }
    // Modes 0 and 1 ignore the user order entirely.
    MeridianConfig config;
    config.userOrder = bad[0];
    EXPECT_FALSE(MeridianModel(config).UserOrderRejected());
}

TEST(MeridianModel, CoefficientModes) {
    MeridianConfig config;
    config.userCoefficients = {0.5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2.5};
    struct Case {
        int mode;
        double lu, lr, st;
    };
    const Case cases[] = {
        {0, 0.8541, 1.2424, 1.1388}, {1, 1.0, 1.0, 1.0}, {2, 0.5, 1.0, 2.5}, {-1, 0.5, 1.0, 2.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        config.coefficientMode = c.mode;
        const MeridianModel model(config);
        EXPECT_DOUBLE_EQ(model.Coefficient(1), c.lu);
        EXPECT_DOUBLE_EQ(model.Coefficient(8), c.lr);
        EXPECT_DOUBLE_EQ(model.Coefficient(12), c.st);
    }
}

// A user coefficient that is not finite or not in 0 ... 10 reads as 1.0, so no compensated
// value is ever infinite or not a number.
TEST(MeridianModel, UserCoefficientOutsideZeroToTenReadsAsOne) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    MeridianConfig config;
    config.coefficientMode = 2;
    config.userCoefficients = {inf, -inf, nan, -0.01, 10.01, 1e308, 0.0, 10.0, 2.5, 1, 1, 1};
    const MeridianModel model(config);
    const double expected[] = {1, 1, 1, 1, 1, 1, 0.0, 10.0, 2.5, 1, 1, 1};
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(model.Coefficient(m), expected[m - 1]) << m;
    EXPECT_EQ(UserCoefficient(nan), 1.0);
    EXPECT_EQ(UserCoefficient(3.25), 3.25);
}

TEST(MeridianModel, Compensation) {
    PointValues values{};
    for (int p = 1; p <= kPointCount; ++p) values[static_cast<std::size_t>(p - 1)] = 10.0 + p;

    MeridianConfig none;
    none.coefficientMode = kCoefficientNone;
    EXPECT_EQ(MeridianModel(none).Compensate(values), values);

    values[13] = 50.0;  // point 14, LR
    EXPECT_NEAR(MeridianModel().Compensate(values)[13], 62.12, 1e-9);
    EXPECT_NEAR(CompensatedValue(50.0, 14, BuiltInCoefficients()), 62.12, 1e-9);
}

}  // namespace
}  // namespace olva

#include "model/meridianmodel.h"

#include <cassert>
#include <cmath>

namespace olva {

namespace {

constexpr CoefficientTable kBuiltIn{0.8541, 0.9318, 1.1081, 0.9318, 0.8039, 0.8039,
                                    1.0,    1.2424, 1.0,    1.0789, 1.2424, 1.1388};
constexpr CoefficientTable kOnes{1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
constexpr DisplayOrder kTableOrder{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
constexpr DisplayOrder kPartnerOrder{1, 6, 2, 5, 3, 4, 7, 12, 8, 11, 9, 10};

}  // namespace

const CoefficientTable& BuiltInCoefficients() { return kBuiltIn; }

CoefficientTable MakeCoefficientTable(int coefficientMode,
                                      const CoefficientTable& userCoefficients) {
    if (coefficientMode == kCoefficientBuiltIn) return kBuiltIn;
    if (coefficientMode == kCoefficientNone) return kOnes;
    CoefficientTable table = userCoefficients;
    for (double& c : table) c = UserCoefficient(c);
    return table;
}

double UserCoefficient(double stored) {
    return std::isfinite(stored) && stored >= 0.0 && stored <= 10.0 ? stored : 1.0;
}

const DisplayOrder& TableOrder() { return kTableOrder; }
const DisplayOrder& PartnerOrder() { return kPartnerOrder; }

bool IsMeridianPermutation(const DisplayOrder& order) {
    std::array<bool, kMeridianCount> seen{};
    for (int m : order) {
        if (m < 1 || m > kMeridianCount) return false;
        auto& s = seen[static_cast<std::size_t>(m - 1)];
        if (s) return false;
        s = true;
    }
    return true;
}

DisplayOrder MakeDisplayOrder(int orderMode, const DisplayOrder& userOrder) {
    if (orderMode == kOrderTable) return kTableOrder;
    if (orderMode == kOrderPartner) return kPartnerOrder;
    return IsMeridianPermutation(userOrder) ? userOrder : kTableOrder;
}

DisplayPositions MakeDisplayPositions(const DisplayOrder& order) {
    assert(IsMeridianPermutation(order));
    DisplayPositions positions{};
    for (int half = 0; half < 2; ++half) {      // rows 1-6, then rows 7-12
        for (int side = 0; side < 2; ++side) {  // left points, then right points
            for (int i = 0; i < 6; ++i) {
                const int m = order[static_cast<std::size_t>(half * 6 + i)];
                const int point = side == 0 ? LeftPoint(m) : RightPoint(m);
                positions[static_cast<std::size_t>(half * 12 + side * 6 + i)] = {point, m};
            }
        }
    }
    return positions;
}

std::string_view DisplayRowLabel(int r) {
    assert(r >= 1 && r <= kMeridianCount);
    return r <= 6 ? "手部" : "足部";
}

double CompensatedValue(double value, int point, const CoefficientTable& coefficients) {
    return value * coefficients[static_cast<std::size_t>(PointMeridian(point) - 1)];
}

PointValues Compensate(const PointValues& values, const CoefficientTable& coefficients) {
    PointValues out{};
    for (int p = 1; p <= kPointCount; ++p) {
        const auto i = static_cast<std::size_t>(p - 1);
        out[i] = CompensatedValue(values[i], p, coefficients);
    }
    return out;
}

MeridianModel::MeridianModel() : MeridianModel(MeridianConfig{}) {}

MeridianModel::MeridianModel(const MeridianConfig& config)
    : coefficients_(MakeCoefficientTable(config.coefficientMode, config.userCoefficients)),
      order_(MakeDisplayOrder(config.orderMode, config.userOrder)),
      positions_(MakeDisplayPositions(order_)),
      userOrderRejected_(config.orderMode != kOrderTable && config.orderMode != kOrderPartner &&
                         !IsMeridianPermutation(config.userOrder)) {}

double MeridianModel::Coefficient(int m) const {
    assert(m >= 1 && m <= kMeridianCount);
    return coefficients_[static_cast<std::size_t>(m - 1)];
}

int MeridianModel::RowMeridian(int r) const {
    assert(r >= 1 && r <= kMeridianCount);
    return order_[static_cast<std::size_t>(r - 1)];
}

DisplayPosition MeridianModel::Position(int k) const {
    assert(k >= 1 && k <= kPointCount);
    return positions_[static_cast<std::size_t>(k - 1)];
}

PointValues MeridianModel::Compensate(const PointValues& values) const {
    return olva::Compensate(values, coefficients_);
}

}  // namespace olva

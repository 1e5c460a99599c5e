#pragma once
// Compensation coefficients and display order of the meridians, both chosen by settings.
//
// The settings hold a coefficient mode with twelve user coefficients and an order mode
// with a user order. Right after the settings are loaded (and whenever they are loaded
// again) the owner builds a MeridianModel from them; the analysis, measuring and
// comparisons then use that value unchanged. There is no global state: pass the model
// (or its coefficient table) to whoever needs it.

#include <array>
#include <string_view>

#include "model/meridiantable.h"
#include "model/pointindex.h"

namespace olva {

// Coefficient of meridian m at index m - 1.
using CoefficientTable = std::array<double, kMeridianCount>;
// Meridian number shown in display row r (1 ... 12) at index r - 1.
using DisplayOrder = std::array<int, kMeridianCount>;
// Twenty-four point values in point order, index p - 1.
using PointValues = std::array<double, kPointCount>;

struct DisplayPosition {
    int point;     // 1 ... 24
    int meridian;  // 1 ... 12
};
// Display positions k = 1 ... 24 at index k - 1.
using DisplayPositions = std::array<DisplayPosition, kPointCount>;

// Coefficient modes: 0 built-in table, 1 no compensation, any other value user table.
inline constexpr int kCoefficientBuiltIn = 0;
inline constexpr int kCoefficientNone = 1;
// Order modes: 0 table order, 1 partner order, any other value user order.
inline constexpr int kOrderTable = 0;
inline constexpr int kOrderPartner = 1;

// LU 0.8541, PC 0.9318, HT 1.1081, SI 0.9318, TE 0.8039, LI 0.8039, SP 1.0, LR 1.2424,
// KI 1.0, BL 1.0789, GB 1.2424, ST 1.1388.
const CoefficientTable& BuiltInCoefficients();
// User coefficients pass through UserCoefficient.
CoefficientTable MakeCoefficientTable(int coefficientMode,
                                      const CoefficientTable& userCoefficients);
// A user coefficient as it is used: one that is not a finite number from 0 to 10 reads as
// 1.0, so no compensated value (and no figure on screen) is ever infinite or not a number.
double UserCoefficient(double stored);

const DisplayOrder& TableOrder();    // 1 ... 12
const DisplayOrder& PartnerOrder();  // 1, 6, 2, 5, 3, 4, 7, 12, 8, 11, 9, 10
// True when the order holds each meridian 1 ... 12 exactly once.
bool IsMeridianPermutation(const DisplayOrder& order);
// A user order that is not a permutation of 1 ... 12 falls back to table order.
DisplayOrder MakeDisplayOrder(int orderMode, const DisplayOrder& userOrder);

// Positions 1-6: left points of rows 1-6; 7-12: right points of rows 1-6; 13-18: left
// points of rows 7-12; 19-24: right points of rows 7-12.
DisplayPositions MakeDisplayPositions(const DisplayOrder& order);

// Label of display row r (1 ... 12): "手部" for rows 1-6, "足部" for rows 7-12, whatever
// meridian the order puts there.
std::string_view DisplayRowLabel(int r);

// Measured value times the coefficient of the point's meridian (补偿後数据值).
double CompensatedValue(double value, int point, const CoefficientTable& coefficients);
PointValues Compensate(const PointValues& values, const CoefficientTable& coefficients);

// The four values the settings file keeps for the meridian model.
struct MeridianConfig {
    int coefficientMode = kCoefficientBuiltIn;
    CoefficientTable userCoefficients{1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    int orderMode = kOrderTable;
    DisplayOrder userOrder{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

    bool operator==(const MeridianConfig&) const = default;
};

// Coefficient table and display order in force, computed once from a MeridianConfig.
class MeridianModel {
public:
    MeridianModel();  // defaults: built-in coefficients, table order
    explicit MeridianModel(const MeridianConfig& config);

    const CoefficientTable& Coefficients() const { return coefficients_; }
    double Coefficient(int m) const;
    const DisplayOrder& Order() const { return order_; }
    // Meridian of display row r (1 ... 12).
    int RowMeridian(int r) const;
    const DisplayPositions& Positions() const { return positions_; }
    // Display position k (1 ... 24).
    DisplayPosition Position(int k) const;
    // True when the order mode asked for a user order that was not a permutation and
    // table order was used instead.
    bool UserOrderRejected() const { return userOrderRejected_; }

    PointValues Compensate(const PointValues& values) const;

private:
    CoefficientTable coefficients_;
    DisplayOrder order_;
    DisplayPositions positions_;
    bool userOrderRejected_ = false;
};

}  // namespace olva

#include "analysis/analyse.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "analysis/assessmenttexts.h"
#include "analysis/grades.h"

namespace olva {

namespace {

constexpr std::size_t Ix(int oneBased) { return static_cast<std::size_t>(oneBased - 1); }

// Cross terms of the point balances, per point p (index p - 1): A the point whose state
// counts (the same meridian's other side; the two ST points use their own), S the pair
// slot (left slot for yin meridians, right slot for yang ones, whatever the side), the
// partner meridian and B the partner's point on the same side.
struct CrossTerm {
    int a, s, partner, b;
};
constexpr std::array<CrossTerm, kPointCount> kCross{{
    {7, 5, 6, 6},    {8, 3, 5, 5},    {9, 2, 4, 4},    {10, 8, 3, 3},    // 1-4
    {11, 9, 2, 2},   {12, 11, 1, 1},  {1, 5, 6, 12},   {2, 3, 5, 11},    // 5-8
    {3, 2, 4, 10},   {4, 8, 3, 9},    {5, 9, 2, 8},    {6, 11, 1, 7},    // 9-12
    {19, 4, 12, 18}, {20, 1, 11, 17}, {21, 6, 10, 16}, {22, 12, 9, 15},  // 13-16
    {23, 7, 8, 14},  {18, 10, 7, 13}, {13, 4, 12, 24}, {14, 1, 11, 23},  // 17-20
    {15, 6, 10, 22}, {16, 12, 9, 21}, {17, 7, 8, 20},  {24, 10, 7, 19},  // 21-24
}};

double Mean4(const std::array<double, kGroupCount>& g, int a, int b, int c, int d) {
    return (g[Ix(a)] + g[Ix(b)] + g[Ix(c)] + g[Ix(d)]) / 4.0;
}

void ComputeBands(EnergyIndices& e) {
    const double a = (e.Average - 10) * 0.0084375 + 0.6625;
    e.BandScale = a;
    e.HighWarning = 21 * a;
    e.HighAttention = 11.5 * a;
    e.LowAttention = 10.5 * a;
    e.LowWarning = 20 * a;
    e.DiffAttention = e.HighAttention + e.LowAttention;
    e.DiffWarning = e.HighWarning + e.LowWarning;
}

void ComputeElementTable(EnergyIndices& e) {
    auto meridianMean = [&e](int m) {
        return (e.Compensated[Ix(LeftPoint(m))] + e.Compensated[Ix(RightPoint(m))]) / 2.0;
    };
    for (int r = 0; r < kElementPairCount; ++r) {
        const ElementPair pair = ElementPairOf(r + 1);
        auto& row = e.ElementMean[static_cast<std::size_t>(r)];
        row[1] = meridianMean(pair.yinMeridian);
        row[2] = meridianMean(pair.yangMeridian);
        row[0] = (row[1] + row[2]) / 2.0;
    }
    // Row 6 joins the sovereign (row 1) and minister (row 2) fires.
    auto& fire = e.ElementMean[6];
    for (std::size_t c = 0; c < kElementColumns; ++c) {
        fire[c] = (e.ElementMean[1][c] + e.ElementMean[2][c]) / 2.0;
    }
    for (std::size_t r = 0; r < kElementRows; ++r) {
        for (std::size_t c = 0; c < kElementColumns; ++c) {
            e.ElementState[r][c] = ThreeBandGrade(e.ElementMean[r][c] - e.Average, e);
        }
    }
}

void ComputeGroupMeans(EnergyIndices& e) {
    for (int g = 1; g <= kGroupCount; ++g) {
        e.GroupMean[Ix(g)] = (e.Compensated[Ix(3 * g - 2)] + e.Compensated[Ix(3 * g - 1)] +
                              e.Compensated[Ix(3 * g)]) /
                             3.0;
    }
    e.YinMean = Mean4(e.GroupMean, 1, 3, 5, 7);
    e.YangMean = Mean4(e.GroupMean, 2, 4, 6, 8);
    e.UpperMean = Mean4(e.GroupMean, 1, 2, 3, 4);
    e.LowerMean = Mean4(e.GroupMean, 5, 6, 7, 8);
    e.LeftMean = Mean4(e.GroupMean, 1, 2, 5, 6);
    e.RightMean = Mean4(e.GroupMean, 3, 4, 7, 8);
    // The true lowest and highest group mean. Starting from fixed 200 and 0 would report
    // 200 as the lowest mean when every group lies above 200 µA (possible with
    // compensation), and 0 as the highest when all lie below 0.
    e.GroupMin = e.GroupMean[0];
    e.GroupMax = e.GroupMean[0];
    for (double mean : e.GroupMean) {
        if (mean < e.GroupMin) e.GroupMin = mean;
        if (mean > e.GroupMax) e.GroupMax = mean;
    }
}

void ComputeStates(EnergyIndices& e) {
    for (std::size_t i = 0; i < kPointCount; ++i) {
        e.Deviation[i] = e.Compensated[i] - e.Average;
        e.PointState[i] = FourBandGrade(e.Deviation[i], e);
    }
    for (int m = 1; m <= kMeridianCount; ++m) {
        const double left = e.Compensated[Ix(LeftPoint(m))];
        const double right = e.Compensated[Ix(RightPoint(m))];
        e.MeridianMeanState[Ix(m)] = FourBandGrade((left + right) / 2.0 - e.Average, e);
        e.SideState[Ix(m)] = DifferenceGrade(left - right, e);
    }
    for (int k = 1; k <= kPairSlotCount; ++k) {
        const PairSlot slot = PairSlotPoints(k);
        e.PairState[Ix(k)] = ThreeBandGrade(e.PairMean[Ix(k)] - e.Average, e);
        e.PairBalanceState[Ix(k)] = DifferenceGrade(
            e.Compensated[Ix(slot.yinPoint)] - e.Compensated[Ix(slot.yangPoint)], e);
    }
}

void ComputeLevels(EnergyIndices& e, bool male) {
    e.UpperLowerRatio = SafeRatio(e.UpperMean, e.LowerMean);
    e.LeftRightRatio = SafeRatio(e.LeftMean, e.RightMean);
    e.YinYangRatio = SafeRatio(e.YinMean, e.YangMean);
    e.AutonomicRatio = SafeRatio(e.GroupMax, e.GroupMin);
    e.EnergyLevel = EnergyLevelOf(e.Average, male);
    e.UpperLowerLevel = UpperLowerLevelOf(e.UpperLowerRatio, male);
    e.LeftRightLevel = LeftRightLevelOf(e.LeftRightRatio);
    e.YinYangLevel = YinYangLevelOf(e.YinYangRatio);
    e.AutonomicLevel = AutonomicLevelOf(e.AutonomicRatio);
    ChooseLevelTexts(e);
}

void ComputeBalances(EnergyIndices& e, const MeasurementRecord& record,
                     const SubjectData& subject) {
    const double age = subject.DBirth > 0 ? (record.MeDate - subject.DBirth) / 365.0 : 40.0;
    e.AgeReference = AgeReferenceOf(age, subject.Sex);

    const double p = (e.Average - e.AgeReference) / e.AgeReference * 100.0;
    double b = p >= 0 ? 0.1 * p : 0.3 * p;
    double g = 0;
    if (e.Average <= 10) {
        g = 0.5;
    } else if (e.Average <= 15) {
        g = 0.4;
    } else if (e.Average <= 20) {
        g = 0.3;
    } else if (e.Average <= 25) {
        g = 0.2;
    }
    b += b * g;
    double eci = 90 + b;

    for (std::size_t i = 0; i < kPointCount; ++i) {
        const int state = e.PointState[i];
        eci -= 0.6 * std::abs(state);
        // An average of 0 (no energy at all, never a complete record) gives no
        // deviation share rather than a division by zero.
        const double share = e.Average != 0 ? std::fabs(e.Deviation[i] / e.Average) : 0.0;
        double balance = 100 - 40 * share;
        balance -= state >= 0 ? 1.5 * state : 2.0 * std::abs(state);
        e.PointBalance[i] = balance;
    }

    for (int m = 1; m <= kMeridianCount; ++m) {
        const int mean = e.MeridianMeanState[Ix(m)];
        const int side = e.SideState[Ix(m)];
        eci -= 0.6 * std::abs(mean) + 0.6 * std::abs(side) + 0.5 * std::abs(e.PairState[Ix(m)]) +
               0.5 * std::abs(e.PairBalanceState[Ix(m)]);
        const double loss = std::abs(mean) + std::abs(side) + (mean < 0 ? 1 : 0);
        e.PointBalance[Ix(LeftPoint(m))] -= loss;
        e.PointBalance[Ix(RightPoint(m))] -= loss;
    }

    eci -= std::abs(e.UpperLowerLevel) + std::abs(e.LeftRightLevel) + std::abs(e.YinYangLevel) +
           e.AutonomicLevel;

    for (std::size_t i = 0; i < kPointCount; ++i) {
        const CrossTerm& c = kCross[i];
        e.PointBalance[i] -= 0.6 * std::abs(e.PointState[Ix(c.a)]) +
                             std::abs(e.PairState[Ix(c.s)]) +
                             std::abs(e.PairBalanceState[Ix(c.s)]) +
                             0.3 * std::abs(e.MeridianMeanState[Ix(c.partner)]) +
                             0.3 * std::abs(e.PointState[Ix(c.b)]);
    }

    e.Eci = ClampEci(eci);
    double sum = 0;
    for (double& balance : e.PointBalance) {
        balance = RoundPointBalance(balance);
        sum += balance;
    }
    e.MeridianBalance = sum / kPointCount;
}

}  // namespace

EnergyIndices Analyse(const MeasurementRecord& record, const SubjectData& subject,
                      const CoefficientTable& coefficients) {
    EnergyIndices e;
    double sum = 0;
    double qualitySum = 0;
    for (std::size_t i = 0; i < kPointCount; ++i) {
        sum += record.ME[i];
        qualitySum += record.Quality[i];
    }
    e.Average = sum / kPointCount;
    e.QualityAverage = qualitySum / kPointCount;
    if (!std::isfinite(e.QualityAverage)) {
        // Scores near the largest number overflow the sum; their mean does not.
        e.QualityAverage = 0;
        for (double q : record.Quality) e.QualityAverage += q / kPointCount;
    }
    e.LowEnergy = !(e.Average > 12);

    e.Compensated = Compensate(record.ME, coefficients);
    ComputeGroupMeans(e);
    ComputeBands(e);
    for (int k = 1; k <= kPairSlotCount; ++k) {
        const PairSlot slot = PairSlotPoints(k);
        e.PairMean[Ix(k)] =
            (e.Compensated[Ix(slot.yinPoint)] + e.Compensated[Ix(slot.yangPoint)]) / 2.0;
    }
    ComputeElementTable(e);
    ComputeStates(e);
    ComputeLevels(e, subject.Sex);
    ComputeBalances(e, record, subject);
    return e;
}

}  // namespace olva

#include "analysis/grades.h"

#include <array>
#include <cmath>

namespace olva {

namespace {

// Level -3 ... 3 for ascending cut points, each the lower limit of the next level.
int SevenLevels(double value, const std::array<double, 6>& cuts) {
    int level = -3;
    for (double cut : cuts) {
        if (value >= cut) ++level;
    }
    return level;
}

int Grade(double d, double highFirst, double highSecond, double lowFirst, double lowSecond) {
    if (d >= 0) {
        if (d < highFirst) return 0;
        return d < highSecond ? 1 : 2;
    }
    const double m = -d;
    if (m < lowFirst) return 0;
    return m < lowSecond ? -1 : -2;
}

}  // namespace

int FourBandGrade(double d, const EnergyIndices& b) {
    if (d >= 0) {
        if (d < b.HighAttention) return 0;
        if (d < b.HighWarning) return 1;
        return d < b.HighWarning + b.HighAttention ? 2 : 3;
    }
    const double m = -d;
    if (m < b.LowAttention) return 0;
    if (m < b.LowWarning) return -1;
    return m < b.LowWarning + b.LowAttention ? -2 : -3;
}

int ThreeBandGrade(double d, const EnergyIndices& b) {
    return Grade(d, b.HighAttention, b.HighWarning, b.LowAttention, b.LowWarning);
}

int DifferenceGrade(double d, const EnergyIndices& b) {
    return Grade(d, b.DiffAttention, b.DiffWarning, b.DiffAttention, b.DiffWarning);
}

namespace {

using Cuts = std::array<double, 6>;
constexpr Cuts kEnergyMale{19, 28, 30, 65, 70, 75};
constexpr Cuts kEnergyFemale{18, 24, 28, 62, 67, 72};
constexpr Cuts kUpperLowerMale{0.73, 0.83, 0.88, 1.2, 1.3, 1.4};
constexpr Cuts kUpperLowerFemale{0.65, 0.75, 0.78, 1.1, 1.15, 1.25};
constexpr Cuts kLeftRight{0.68, 0.78, 0.88, 1.15, 1.25, 1.35};
constexpr Cuts kYinYang{0.62, 0.72, 0.82, 1.25, 1.35, 1.45};
constexpr double kAutonomicNormalMax = 1.5;

// Level 0 lies from the third cut point up to the fourth.
NormalRange NormalOf(const Cuts& cuts) { return {cuts[2], cuts[3]}; }

}  // namespace

int EnergyLevelOf(double average, bool male) {
    return SevenLevels(average, male ? kEnergyMale : kEnergyFemale);
}

int UpperLowerLevelOf(double ratio, bool male) {
    return SevenLevels(ratio, male ? kUpperLowerMale : kUpperLowerFemale);
}

int LeftRightLevelOf(double ratio) { return SevenLevels(ratio, kLeftRight); }

int YinYangLevelOf(double ratio) { return SevenLevels(ratio, kYinYang); }

int AutonomicLevelOf(double ratio) {
    if (ratio <= kAutonomicNormalMax) return 0;
    if (ratio <= 1.8) return 1;
    return ratio <= 2.0 ? 2 : 3;
}

NormalRange EnergyNormalRange(bool male) { return NormalOf(male ? kEnergyMale : kEnergyFemale); }

NormalRange UpperLowerNormalRange(bool male) {
    return NormalOf(male ? kUpperLowerMale : kUpperLowerFemale);
}

NormalRange LeftRightNormalRange() { return NormalOf(kLeftRight); }

NormalRange YinYangNormalRange() { return NormalOf(kYinYang); }

NormalRange AutonomicNormalRange() { return {1.0, kAutonomicNormalMax}; }

double AgeReferenceOf(double age, bool male) {
    struct Step {
        double upTo;
        double reference;
    };
    static constexpr Step kSteps[] = {{20, 75}, {30, 68}, {35, 63}, {40, 58}, {45, 53},
                                      {50, 48}, {55, 43}, {60, 40}, {65, 36}};
    double reference = 32;  // above 65
    for (const Step& s : kSteps) {
        if (age <= s.upTo) {
            reference = s.reference;
            break;
        }
    }
    return male ? reference : reference * 0.94;
}

double SafeRatio(double numerator, double divisor) {
    if (divisor != 0) return numerator / divisor;
    if (numerator == 0) return 1.0;
    return numerator > 0 ? kRatioDivisorZero : 0.0;
}

double ClampEci(double eci) {
    if (eci > 100) return 99;
    if (eci < 5) return 5;
    return eci;
}

double RoundPointBalance(double raw) {
    // nearbyint follows the default rounding mode: nearest, halves to even.
    const double r = std::nearbyint(raw + 0.5) / 10.0;
    return r < 1.0 ? 1.0 : r;
}

}  // namespace olva

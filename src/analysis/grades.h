#pragma once
// Grading rules of the analysis: band grades of deviations, the graded levels of the
// five assessments, the age reference, and the rounding of E.C.I. and point balances.

#include "analysis/energyindices.h"

namespace olva {

// Band grades of a value d against the band limits of `bands` (a value exactly on a
// limit falls into the farther band).
int FourBandGrade(double d, const EnergyIndices& bands);    // -3 ... 3
int ThreeBandGrade(double d, const EnergyIndices& bands);   // -2 ... 2
int DifferenceGrade(double d, const EnergyIndices& bands);  // -2 ... 2

// Levels of the five assessments; the lower limit of each band belongs to it.
int EnergyLevelOf(double average, bool male);
int UpperLowerLevelOf(double ratio, bool male);
int LeftRightLevelOf(double ratio);
int YinYangLevelOf(double ratio);
int AutonomicLevelOf(double ratio);  // 0 ... 3, upper limits included

// The values graded level 0, from the same cut points: low included, high excluded (the
// autonomic ratio's high included; its low is the balanced 1.0).
struct NormalRange {
    double low = 0;
    double high = 0;
};
NormalRange EnergyNormalRange(bool male);
NormalRange UpperLowerNormalRange(bool male);
NormalRange LeftRightNormalRange();
NormalRange YinYangNormalRange();
NormalRange AutonomicNormalRange();

// Expected average for an age in years; reduced by 6 % for a female subject.
double AgeReferenceOf(double ageYears, bool male);

// A ratio whose divisor is 0 (possible only with a user coefficient of 0): 0 / 0 is
// balanced (1.0); x / 0 is kRatioDivisorZero in the numerator's direction, beyond every
// cut point, so the level shows the strongest imbalance instead of inf or NaN.
inline constexpr double kRatioDivisorZero = 99.0;
double SafeRatio(double numerator, double divisor);

// E.C.I. above 100 becomes 99 (exactly 100 stays); below 5 becomes 5.
double ClampEci(double eci);
// Raw balance -> (raw + 0.5 rounded half to even) / 10, at least 1.0.
double RoundPointBalance(double raw);

}  // namespace olva

#pragma once
// One record of the two-record comparison: whose it is, when and how it was measured, and
// its own indices (average of the 24 stored values, compensated values, deviations, band
// limits and point states), computed for that record alone.

#include <string>

#include "analysis/energyindices.h"
#include "model/measurementrecord.h"
#include "model/meridianmodel.h"

namespace olva::compare {

struct CompareRecord {
    std::string number;  // CustNo
    std::string name;
    double MeDate = 0;
    PotentialMode potential = PotentialMode::kStandard;
    EnergyIndices indices;
};

CompareRecord MakeCompareRecord(const std::string& number, const std::string& name,
                                const MeasurementRecord& record,
                                const CoefficientTable& coefficients);

// The average a deviation scale divides by: an average of 0 (or less) counts as 1.
double ScaleAverage(double average);

}  // namespace olva::compare

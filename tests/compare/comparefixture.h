#pragma once
// Records the comparison tests draw.

#include "compare/comparerecord.h"
#include "compare/compareselection.h"
#include "model/measurementrecord.h"

namespace olva::test {

// Average 50 and a few points far from it.
inline MeasurementRecord CompareSample(double shift = 0) {
    MeasurementRecord r;
    r.ME = {48, 95, 40, 52, 45, 20, 47, 60, 42, 50, 12, 44,
            55, 100, 38, 43, 30, 49, 53, 70, 41, 46, 28, 70};
    for (double& v : r.ME) v += shift;
    r.MeDate = 46000.5;
    return r;
}

inline compare::CompareRecord CompareRecordOf(const MeasurementRecord& r,
                                              const CoefficientTable& c = BuiltInCoefficients()) {
    return compare::MakeCompareRecord("A001", "张三", r, c);
}

inline compare::CompareEntry EntryOf(const std::string& number, double MeDate, double value) {
    MeasurementRecord r;
    r.ME.fill(value);
    r.MeDate = MeDate;
    return compare::MakeCompareEntry(number, "受测者" + number, r, BuiltInCoefficients());
}

}  // namespace olva::test

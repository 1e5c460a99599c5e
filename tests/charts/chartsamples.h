#pragma once
// Measurements the chart tests draw.

#include "analysis/analyse.h"
#include "charts/chartinput.h"

namespace olva::test {

// Average 50, band scale 1 (HighWarning 21, HighAttention 11.5, LowAttention 10.5,
// LowWarning 20, DiffAttention 22, DiffWarning 41), every value on the average.
inline ChartInput FlatInput() {
    ChartInput in;
    EnergyIndices& e = in.indices;
    e.Average = 50;
    e.QualityAverage = 90;
    e.BandScale = 1;
    e.HighWarning = 21;
    e.HighAttention = 11.5;
    e.LowAttention = 10.5;
    e.LowWarning = 20;
    e.DiffAttention = 22;
    e.DiffWarning = 41;
    e.Compensated.fill(50);
    e.PairMean.fill(50);
    in.quality.fill(90);
    return in;
}

// A measurement with warnings high and low, and imbalances left/right and yin/yang.
inline MeasurementRecord RecordWithWarnings() {
    MeasurementRecord r;
    r.ME = {48, 95, 40, 52, 45, 20,  //
            47, 60, 42, 50, 12, 44,  //
            55, 100, 38, 43, 30, 49,  //
            53, 70, 41, 46, 28, 70};
    for (int p = 0; p < 24; ++p) r.Quality[p] = 50 + (p * 7) % 51;
    r.MeDate = 46000.4;
    return r;
}

inline ChartInput InputWithWarnings(const DisplayOrder& order = TableOrder()) {
    SubjectData subject;
    subject.Sex = true;
    subject.DBirth = 46000 - 45 * 365;
    const MeasurementRecord record = RecordWithWarnings();
    return MakeChartInput(Analyse(record, subject, BuiltInCoefficients()), record, subject, order);
}

}  // namespace olva::test

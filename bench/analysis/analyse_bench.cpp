// Time of one energy analysis, the work done each time the analysis window shows a
// measurement; the target is at most 2 µs per measurement.

#include <benchmark/benchmark.h>

#include "analysis/analyse.h"
#include "analysis/assessmenttexts.h"
#include "model/datetime.h"

namespace {

olva::MeasurementRecord SampleRecord() {
    // A plausible, uneven measurement so every grade path is exercised.
    static constexpr double kValues[olva::kPointCount] = {42, 55, 61, 38, 47, 50, 44, 58,
                                                          66, 35, 49, 52, 71, 30, 45, 63,
                                                          28, 57, 69, 33, 41, 60, 26, 54};
    olva::MeasurementRecord record;
    record.MeDate = olva::EncodeDateTime({2026, 6, 1, 10, 30, 0});
    for (std::size_t i = 0; i < olva::kPointCount; ++i) {
        record.ME[i] = kValues[i];
        record.Quality[i] = 70 + static_cast<double>(i);
    }
    return record;
}

void BM_Analyse(benchmark::State& state) {
    const olva::MeasurementRecord record = SampleRecord();
    const olva::SubjectData subject{"", "", false, olva::EncodeDate(1970, 3, 15), ""};
    const olva::CoefficientTable& coefficients = olva::BuiltInCoefficients();
    for (auto _ : state) {
        olva::EnergyIndices indices = olva::Analyse(record, subject, coefficients);
        benchmark::DoNotOptimize(indices);
    }
}
BENCHMARK(BM_Analyse);

// The analysis together with the three lists the analysis window shows.
void BM_AnalyseWithLists(benchmark::State& state) {
    const olva::MeasurementRecord record = SampleRecord();
    const olva::SubjectData subject{"", "", true, 0, ""};
    const olva::CoefficientTable& coefficients = olva::BuiltInCoefficients();
    for (auto _ : state) {
        olva::EnergyIndices indices = olva::Analyse(record, subject, coefficients);
        auto analysis = olva::AnalysisList(indices);
        auto food = olva::FoodList(indices);
        auto prescription = olva::PrescriptionList(indices);
        benchmark::DoNotOptimize(analysis);
        benchmark::DoNotOptimize(food);
        benchmark::DoNotOptimize(prescription);
    }
}
BENCHMARK(BM_AnalyseWithLists);

}  // namespace

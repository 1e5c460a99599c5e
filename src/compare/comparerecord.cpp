#include "compare/comparerecord.h"

#include "analysis/analyse.h"

namespace olva::compare {

CompareRecord MakeCompareRecord(const std::string& number, const std::string& name,
                                const MeasurementRecord& record,
                                const CoefficientTable& coefficients) {
    CompareRecord r;
    r.number = number;
    r.name = name;
    r.MeDate = record.MeDate;
    r.potential = PotentialModeOf(record.MeVota);
    // Sex and birth date enter only the levels and the E.C.I., which the comparison does
    // not show; the average, deviations, bands and point states depend on the values alone.
    r.indices = Analyse(record, SubjectData{}, coefficients);
    return r;
}

double ScaleAverage(double average) { return average > 0 ? average : 1.0; }

}  // namespace olva::compare

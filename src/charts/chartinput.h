#pragma once
// What a chart reads about the measurement on display: its indices, its quality scores,
// the subject's sex, the measuring time and the display order of the meridians.

#include <array>

#include "analysis/energyindices.h"
#include "model/measurementrecord.h"
#include "model/meridianmodel.h"

namespace olva {

struct ChartInput {
    EnergyIndices indices;
    std::array<double, kPointCount> quality{};  // record's quality scores, point order
    double MeDate = 0;
    bool male = true;
    DisplayOrder displayOrder = TableOrder();
};

inline ChartInput MakeChartInput(const EnergyIndices& indices, const MeasurementRecord& record,
                                 const SubjectData& subject, const DisplayOrder& order) {
    ChartInput input;
    input.indices = indices;
    input.quality = record.Quality;
    input.MeDate = record.MeDate;
    input.male = subject.Sex;
    input.displayOrder = order;
    return input;
}

}  // namespace olva

#pragma once
// The energy analysis of one measurement: a pure function of the record's values,
// quality scores and date, the subject's sex and birth date, and the coefficient table
// in force. The record's potential mode does not enter it.

#include "analysis/energyindices.h"
#include "model/measurementrecord.h"
#include "model/meridianmodel.h"

namespace olva {

// Replaces every member, including the five level texts. Meant for complete records
// (all 24 values above 0); any finite input, even zero values or coefficients of 0,
// gives finite numbers, never inf or NaN.
EnergyIndices Analyse(const MeasurementRecord& record, const SubjectData& subject,
                      const CoefficientTable& coefficients);

}  // namespace olva

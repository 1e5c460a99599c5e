#pragma once
// The CSV export of stored measurements: one row per measurement with the subject's number,
// name, sex and birth date, the measuring date and time, the potential, whether the values
// were measured or typed in by hand, the 24 values and quality scores, and, for a complete
// measurement, the figures of its analysis and the five levels; the notes (MEMO1) last.
// Columns are named in Chinese as the program names them, numbers written as it shows them
// (µA and E.C.I. with one decimal, ratios with two). Figures of an incomplete measurement,
// and quality scores that were not measured with the values, stay empty.

#include <ostream>
#include <string>
#include <vector>

#include "model/meridianmodel.h"
#include "store/database.h"
#include "records/subjectrecord.h"

namespace olva::history {

// The header row's field names, in column order.
std::vector<std::string> MeasurementCsvColumns();

// Writes the measurements of one subject (oldest first), or of every subject (by number,
// then oldest first) when `subject` is null. Returns the number of measurement rows.
int WriteMeasurementsCsv(std::ostream& out, store::Database& db,
                         const CoefficientTable& coefficients,
                         const records::SubjectRecord* subject);

}  // namespace olva::history

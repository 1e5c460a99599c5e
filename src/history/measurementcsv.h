#pragma once
// The CSV export of stored measurements: one row per measurement with the subject's number,
// name, sex and birth date, the measuring date and time, the potential, the 24 values and
// quality scores, and, for a complete measurement, the figures of its analysis and the
// five levels; MEMO1 last. Figures of an incomplete measurement stay empty.

#include <ostream>
#include <string>
#include <vector>

#include "model/meridianmodel.h"
#include "records/database.h"
#include "records/subjectrecord.h"

namespace olva::history {

// The header row's field names, in column order.
std::vector<std::string> MeasurementCsvColumns();

// Writes the measurements of one subject (oldest first), or of every subject (by number,
// then oldest first) when `subject` is null. Returns the number of measurement rows.
int WriteMeasurementsCsv(std::ostream& out, records::Database& db,
                         const CoefficientTable& coefficients,
                         const records::SubjectRecord* subject);

}  // namespace olva::history

#pragma once
// Gathering what a report prints: the lists of an analysis, the organisation's lines of
// the settings, and a stored measurement with its subject (olva-cli).

#include <cstdint>
#include <optional>

#include "settings/settings.h"
#include "model/meridianmodel.h"
#include "store/database.h"
#include "report/patientsummary.h"
#include "report/reportcontent.h"

namespace olva {

// The analysis, food and prescription lists of content.indices.
void FillReportLists(ReportContent& content);

// Report title and the two organisation lines.
void SetOrganisation(ReportContent& content, const ReportHeader& header);

// The report of the stored measurement with that MKEY: the row, its subject by CustNo
// (blanks trimmed, letters in either case), the analysis with the model's coefficients,
// the lists and the treatment record MEMO1. None when there is no such row. A subject
// number without a subject row prints the number alone. Database errors are thrown.
std::optional<ReportContent> StoredMeasurementReport(store::Database& db, std::int64_t mkey,
                                                     const MeridianModel& meridians, double now);

// The user's programmes of the main database whose conditions hold for the content's
// analysis and subject (at most 1001, in the order of their index), as the programme page
// lists them. Database errors are thrown.
std::vector<ReportProgramme> MatchingProgrammes(store::Database& db,
                                                const ReportContent& content);

// The latest complete measurement (all 24 values above 0) of the record's subject with the
// record's potential that was taken before it (at the same date-time: stored before it),
// never the record itself; none when there is none. Database errors are thrown.
std::optional<SummaryPrevious> PreviousMeasurement(store::Database& db,
                                                   const MeasurementRecord& record,
                                                   const SubjectData& subject,
                                                   const CoefficientTable& coefficients);

// The patient summary of a report's content: its out-of-range meridians with the first
// sentence of their knowledge texts, the maker's matching programme names and the
// previous measurement.
PatientSummary MakePatientSummary(const ReportContent& content,
                                  std::vector<std::string> makerProgrammes,
                                  std::optional<SummaryPrevious> previous);

}  // namespace olva

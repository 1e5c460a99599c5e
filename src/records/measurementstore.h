#pragma once
// Stored measurements: a subject's measurement list (latest first), storing the current
// measurement under a subject, loading a stored one back, deleting one, and keeping the
// subject's latest-measurement date PREMEA.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/measurementrecord.h"
#include "store/database.h"
#include "store/schema.h"
#include "records/subjectrecord.h"

namespace olva::records {

// One OvData row as the measurement list shows and loads it.
struct MeasurementRow {
    std::int64_t MKEY = 0;
    std::string CustNo;
    double MeDate = 0;
    bool MeVota = false;
    std::array<double, kPointCount> ME{};
    std::string STD;
    std::string MEMO1;
    std::string MEMO2;
};

// The one rule that ties measurements to their subject, for storing, listing, counting,
// the latest-measurement date, renumbering and deleting: an OvData row belongs to the
// subject when its CustNo and the subject's number are equal once blanks (spaces, tabs)
// are trimmed at both ends. New rows are stored under the trimmed number. The condition
// reads the trimmed number from statement parameter `param`.
std::string OfSubjectCondition(int param, std::string_view column = "CustNo");

// ", ME1, ME2, ... ME24": the value fields in point order, for statements over OvData.
std::string MeasurementValueColumns();

// The fields of a MeasurementRow, in the order MeasurementRowAt reads them from column 0.
std::string MeasurementRowColumns();
MeasurementRow MeasurementRowAt(const store::Statement& s);

// The measurement a stored row holds (24 zero quality scores when STD is empty).
MeasurementRecord RecordOfRow(const MeasurementRow& row);

// The stored row with that key; none when there is no such row.
std::optional<MeasurementRow> ReadMeasurementRow(store::Database& db, std::int64_t mkey);

// The subject's measurements (by the rule above), latest first.
std::vector<MeasurementRow> ListMeasurements(store::Database& db, std::string_view custNo);
int CountMeasurements(store::Database& db, std::string_view custNo);

// Stores the current measurement under the subject in one transaction: appends the OvData
// row, moves the subject's PREMEA forward when the measurement is newer. The record takes
// the new MKEY and the subject's number; the current subject takes the subject's fields.
// Returns the new MKEY.
std::int64_t StoreMeasurement(store::Database& db, const SubjectRecord& subject, MeasurementRecord& record,
                              CurrentSubject& current);

// Replaces the current measurement and subject by a stored row (24 zero quality scores
// when STD is empty).
void LoadMeasurement(const SubjectRecord& subject, const MeasurementRow& row,
                     MeasurementRecord& record, CurrentSubject& current);

// Sets PREMEA of the subject row to the MeDate of the first row of its measurement list,
// or 0 when it has none; returns the value written.
double UpdateLatestDate(store::Database& db, std::int64_t subjectRowKey);

// Deletes one measurement and sets the subject's PREMEA anew, in one transaction.
void DeleteMeasurement(store::Database& db, std::int64_t mkey, std::int64_t subjectRowKey);

// Writes the text into MEMO1 of the stored measurement with that key (the treatment
// record the analysis keeps).
void WriteMeasurementNotes(store::Database& db, std::int64_t mkey, std::string_view text);

// Mean of the 24 values, zeros included.
double MeasurementAverage(const std::array<double, kPointCount>& values);

}  // namespace olva::records

#pragma once
// Sample measurements for the analysis window's tests: a fresh in-memory main database
// with one subject and stored measurements, and values with known states.

#include <memory>
#include <string>

#include "model/datetime.h"
#include "model/measurementrecord.h"
#include "store/database.h"
#include "records/measurementstore.h"
#include "store/schema.h"
#include "records/subjectedit.h"
#include "records/subjectrecord.h"

namespace olva::test {

// Average 50 with coefficient mode 1 (a = 1): LU both sides +30 (state 2), HT left +30 and
// right -30 (states 2 and -2), KI both sides -30 (state -2), every other point 50.
// Lists: analysis = five assessments + LU, HT, KI; food = LU, HT, KI; prescription = LU, KI.
inline MeasurementRecord MixedStatesRecord(double date) {
    MeasurementRecord r;
    r.MeDate = date;
    r.ME.fill(50.0);
    r.ME[1 - 1] = r.ME[7 - 1] = 80.0;    // LU
    r.ME[3 - 1] = 80.0;                  // HT left
    r.ME[9 - 1] = 20.0;                  // HT right
    r.ME[15 - 1] = r.ME[21 - 1] = 20.0;  // KI
    r.Quality.fill(90.0);
    return r;
}

// Every point at the value: every state 0.
inline MeasurementRecord EvenRecord(double date, double value) {
    MeasurementRecord r;
    r.MeDate = date;
    r.ME.fill(value);
    r.Quality.fill(85.0);
    return r;
}

struct SampleDatabase {
    SampleDatabase() : db(store::Database::InMemory()) {
        store::CreateSchema(*db, store::FileLayout::kMain);
    }

    std::int64_t AddSubject(const std::string& number, const std::string& name, bool male = true,
                            double birth = 0) {
        records::SubjectFields f;
        f.CustNo = number;
        f.Name = name;
        f.Sex = male;
        f.DBirth = birth;
        f.Tel = "021-5555 0101";
        return records::AddSubject(*db, f).rowKey;
    }

    // Stores a copy of the record under the subject; returns its MKEY.
    std::int64_t Store(std::int64_t subjectKey, MeasurementRecord record) {
        CurrentSubject ignored;
        return records::StoreMeasurement(*db, records::ReadSubject(*db, subjectKey), record,
                                         ignored);
    }

    std::string StoredNotes(std::int64_t mkey) {
        store::Statement s(*db, "SELECT MEMO1 FROM OvData WHERE MKEY = ?1");
        s.Bind(1, mkey);
        return s.Step() ? s.ColumnText(0) : "<no row>";
    }

    std::unique_ptr<store::Database> db;
};

}  // namespace olva::test

#include "records/measurementstore.h"

#include "records/ovdatawriter.h"

namespace olva::records {
std::string MeasurementRowColumns() {
    return "MKEY, CustNo, MeDate, MeVota, STD, MEMO1, MEMO2" + MeasurementValueColumns();
}

MeasurementRow MeasurementRowAt(const store::Statement& s) {
    MeasurementRow r;
    r.MKEY = s.ColumnInteger(0);
    r.CustNo = s.ColumnText(1);
    r.MeDate = s.ColumnDouble(2);
    r.MeVota = s.ColumnDouble(3) != 0;
    r.STD = s.ColumnText(4);
    r.MEMO1 = s.ColumnText(5);
    r.MEMO2 = s.ColumnText(6);
    for (int p = 0; p < kPointCount; ++p) r.ME[static_cast<std::size_t>(p)] = s.ColumnDouble(7 + p);
    return r;
}

std::string OfSubjectCondition(int param, std::string_view column) {
    return store::TrimmedNumberExpression(column) + " = ?" + std::to_string(param);
}

std::string MeasurementValueColumns() {
    std::string s;
    for (int p = 1; p <= kPointCount; ++p) s += ", ME" + std::to_string(p);
    return s;
}

MeasurementRecord RecordOfRow(const MeasurementRow& row) {
    MeasurementRecord r;
    r.CustNo = row.CustNo;
    r.MeDate = row.MeDate;
    r.MeVota = row.MeVota;
    r.MEMO1 = row.MEMO1;
    r.MEMO2 = row.MEMO2;
    r.ME = row.ME;
    r.Quality = DecodeQuality(row.STD);
    r.MKEY = row.MKEY;
    return r;
}

std::vector<MeasurementRow> ListMeasurements(store::Database& db, std::string_view custNo) {
    store::Statement s(
        db, "SELECT " + MeasurementRowColumns() + " FROM OvData WHERE " + OfSubjectCondition(1) +
                " ORDER BY MeDate DESC, MKEY");
    s.Bind(1, TrimBlanks(custNo));
    std::vector<MeasurementRow> rows;
    while (s.Step()) rows.push_back(MeasurementRowAt(s));
    return rows;
}

std::optional<MeasurementRow> ReadMeasurementRow(store::Database& db, std::int64_t mkey) {
    store::Statement s(db, "SELECT " + MeasurementRowColumns() + " FROM OvData WHERE MKEY = ?1");
    s.Bind(1, mkey);
    if (!s.Step()) return std::nullopt;
    return MeasurementRowAt(s);
}

int CountMeasurements(store::Database& db, std::string_view custNo) {
    store::Statement s(db, "SELECT count(*) FROM OvData WHERE " + OfSubjectCondition(1));
    s.Bind(1, TrimBlanks(custNo));
    return s.Step() ? static_cast<int>(s.ColumnInteger(0)) : 0;
}

std::int64_t StoreMeasurement(store::Database& db, const SubjectRecord& subject, MeasurementRecord& record,
                              CurrentSubject& current) {
    store::Transaction tx(db);
    const std::string number = TrimBlanks(subject.CustNo);
    const std::int64_t mkey = OvDataWriter()
                                  .Text("CustNo", number)
                                  .Number("MeDate", record.MeDate)
                                  .Flag("MeVota", record.MeVota)
                                  .Text("MEMO1", record.MEMO1)
                                  .Text("STD", EncodeQuality(record.Quality))
                                  .Integer("PrtFG", 0)
                                  .PointValues(record.ME)
                                  .Insert(db);
    // Compared with the stored value, not the list's copy, so two quick stores agree.
    store::Statement premea(db,
                     "UPDATE OvCust SET PREMEA = ?1 WHERE rowid = ?2 AND "
                     "(PREMEA IS NULL OR PREMEA < ?1)");
    premea.Bind(1, record.MeDate).Bind(2, subject.rowKey);
    premea.Step();
    tx.Commit();
    current = CurrentSubjectOf(subject);
    record.CustNo = number;
    record.MKEY = mkey;
    return mkey;
}

void LoadMeasurement(const SubjectRecord& subject, const MeasurementRow& row,
                     MeasurementRecord& record, CurrentSubject& current) {
    current = CurrentSubjectOf(subject);
    record = RecordOfRow(row);
    record.CustNo = subject.CustNo;
}

double UpdateLatestDate(store::Database& db, std::int64_t subjectRowKey) {
    SubjectRecord subject = ReadSubject(db, subjectRowKey);
    if (subject.rowKey == 0) return 0;
    std::vector<MeasurementRow> rows = ListMeasurements(db, subject.CustNo);
    double latest = rows.empty() ? 0.0 : rows.front().MeDate;
    store::Statement s(db, "UPDATE OvCust SET PREMEA = ?1 WHERE rowid = ?2");
    s.Bind(1, latest).Bind(2, subjectRowKey);
    s.Step();
    return latest;
}

void DeleteMeasurement(store::Database& db, std::int64_t mkey, std::int64_t subjectRowKey) {
    store::Transaction tx(db);
    store::Statement s(db, "DELETE FROM OvData WHERE MKEY = ?1");
    s.Bind(1, mkey);
    s.Step();
    UpdateLatestDate(db, subjectRowKey);
    tx.Commit();
}

void WriteMeasurementNotes(store::Database& db, std::int64_t mkey, std::string_view text) {
    OvDataWriter().Text("MEMO1", text).Update(db, mkey);
}

double MeasurementAverage(const std::array<double, kPointCount>& values) {
    double sum = 0;
    for (double v : values) sum += v;
    return sum / kPointCount;
}

}  // namespace olva::records

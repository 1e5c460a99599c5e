#include "history/measurementcsv.h"

#include "analysis/analyse.h"
#include "history/csvwriter.h"
#include "model/datetime.h"
#include "records/measurementstore.h"

namespace olva::history {

using records::Statement;

std::vector<std::string> MeasurementCsvColumns() {
    std::vector<std::string> c = {"CustNo", "Name", "Sex", "DBirth", "MeDate", "PotentialMode"};
    for (int p = 1; p <= kPointCount; ++p) c.push_back("ME" + std::to_string(p));
    for (int p = 1; p <= kPointCount; ++p) c.push_back("Q" + std::to_string(p));
    for (const char* name : {"Average", "Eci", "UpperLowerRatio", "LeftRightRatio", "YinYangRatio",
                             "AutonomicRatio", "EnergyLevel", "UpperLowerLevel", "LeftRightLevel",
                             "YinYangLevel", "AutonomicLevel", "MEMO1"}) {
        c.emplace_back(name);
    }
    return c;
}

namespace {

constexpr int kAnalysisColumns = 11;

std::string IsoDate(double value) { return value > 0 ? FormatIsoDate(DecodeDateTime(value)) : ""; }

}  // namespace

int WriteMeasurementsCsv(std::ostream& out, records::Database& db,
                         const CoefficientTable& coefficients,
                         const records::SubjectRecord* subject) {
    // Measurements belong to a subject by its number with blanks trimmed, as in the
    // measurement list. The subjects are gathered first with their trimmed numbers, so that
    // the engine joins the measurements to them through an index rather than row by row.
    std::string sql =
        "WITH c AS MATERIALIZED (SELECT rowid AS RowKey, CustNo, Name, Sex, DBirth, " +
        records::TrimmedNumberExpression("CustNo") + " AS Number FROM OvCust";
    if (subject) sql += " WHERE rowid = ?1";
    sql +=
        ") SELECT c.CustNo, c.Name, c.Sex, c.DBirth, d.MeDate, d.MeVota, d.STD, d.MEMO1, d.MKEY" +
        records::MeasurementValueColumns() +
        " FROM OvData d JOIN c ON c.Number = " + records::TrimmedNumberExpression("d.CustNo") +
        " ORDER BY c.CustNo, c.RowKey, d.MeDate, d.MKEY";
    Statement s(db, sql);
    if (subject) s.Bind(1, subject->rowKey);

    CsvWriter csv(out);
    for (const std::string& name : MeasurementCsvColumns()) csv.Field(name);
    csv.EndRow();
    int rows = 0;
    while (s.Step()) {
        SubjectData data;
        data.CustNo = s.ColumnText(0);
        data.Name = s.ColumnText(1);
        data.Sex = s.ColumnDouble(2) != 0;
        data.DBirth = s.ColumnDouble(3);
        MeasurementRecord record;
        record.CustNo = data.CustNo;
        record.MeDate = s.ColumnDouble(4);
        record.MeVota = s.ColumnDouble(5) != 0;
        record.Quality = DecodeQuality(s.ColumnText(6));
        record.MEMO1 = s.ColumnText(7);
        record.MKEY = s.ColumnInteger(8);
        for (int p = 0; p < kPointCount; ++p)
            record.ME[static_cast<std::size_t>(p)] = s.ColumnDouble(9 + p);

        csv.Field(data.CustNo).Field(data.Name).Field(data.Sex ? "男" : "女");
        csv.Field(data.DBirth > 4000 ? IsoDate(data.DBirth) : "");
        csv.Field(record.MeDate != 0 ? FormatIsoDateTime(DecodeDateTime(record.MeDate)) : "");
        csv.Field(record.MeVota ? "high" : "standard");
        for (double v : record.ME) csv.Number(v);
        for (double q : record.Quality) csv.Number(q);
        if (IsComplete(record)) {
            const EnergyIndices e = Analyse(record, data, coefficients);
            csv.Number(e.Average).Number(e.Eci);
            csv.Number(e.UpperLowerRatio).Number(e.LeftRightRatio);
            csv.Number(e.YinYangRatio).Number(e.AutonomicRatio);
            csv.Integer(e.EnergyLevel).Integer(e.UpperLowerLevel).Integer(e.LeftRightLevel);
            csv.Integer(e.YinYangLevel).Integer(e.AutonomicLevel);
        } else {
            for (int i = 0; i < kAnalysisColumns; ++i) csv.Empty();
        }
        csv.Field(record.MEMO1);
        csv.EndRow();
        ++rows;
    }
    return rows;
}

}  // namespace olva::history

#include "history/measurementcsv.h"

#include <cmath>

#include "analysis/analyse.h"
#include "charts/chartformat.h"
#include "history/subjecthistory.h"
#include "model/meridiantable.h"
#include "model/pointindex.h"
#include "history/csvwriter.h"
#include "model/datetime.h"
#include "records/measurementstore.h"

namespace olva::history {

using store::Statement;

std::vector<std::string> MeasurementCsvColumns() {
    std::vector<std::string> c = {"编号", "姓名", "性别", "生日", "测量日期", "测量电位", "数据来源"};
    auto pointName = [](int p) {
        return std::string(Meridian(PointMeridian(p)).shortName) +
               (PointSide(p) == Side::kLeft ? "左" : "右");
    };
    for (int p = 1; p <= kPointCount; ++p) c.push_back(pointName(p));
    for (int p = 1; p <= kPointCount; ++p) c.push_back(pointName(p) + "检定值");
    for (const char* name : {"体能", "E.C.I.", "上下比", "左右比", "阴阳比", "自律神经比",
                             "体能等级", "上下比等级", "左右比等级", "阴阳比等级", "自律神经比等级",
                             "处置记录"}) {
        c.emplace_back(name);
    }
    return c;
}

namespace {

constexpr int kAnalysisColumns = 11;

std::string IsoDate(double value) { return value > 0 ? FormatIsoDate(DecodeDateTime(value)) : ""; }

// A number as the program shows it: µA and E.C.I. with one decimal, ratios with two.
std::string Shown(double value, int decimals) {
    return records::TrimBlanks(FormatFixed(std::isfinite(value) ? value : 0.0, 1, decimals));
}

struct CsvRow {
    SubjectData subject;
    records::MeasurementRow row;
};

void WriteRow(CsvWriter& csv, const CsvRow& r, bool handEntered,
              const CoefficientTable& coefficients) {
    const SubjectData& data = r.subject;
    const MeasurementRecord record = records::RecordOfRow(r.row);
    csv.Field(data.CustNo).Field(data.Name).Field(data.Sex ? "男" : "女");
    csv.Field(data.DBirth > 4000 ? IsoDate(data.DBirth) : "");
    csv.Field(record.MeDate != 0 ? FormatIsoDateTime(DecodeDateTime(record.MeDate)) : "");
    csv.Field(record.MeVota ? "高电位" : "标准电位");
    csv.Field(handEntered ? "手动输入" : "仪器测量");
    for (double v : record.ME) csv.ShownNumber(Shown(v, 1));
    // Scores that were not measured with these values are left out, not shown as measured.
    for (double q : record.Quality) {
        if (handEntered) {
            csv.Empty();
        } else {
            csv.ShownNumber(Shown(q, 1));
        }
    }
    if (IsComplete(record)) {
        const EnergyIndices e = Analyse(record, data, coefficients);
        csv.ShownNumber(Shown(e.Average, 1)).ShownNumber(Shown(e.Eci, 1));
        csv.ShownNumber(Shown(e.UpperLowerRatio, 2)).ShownNumber(Shown(e.LeftRightRatio, 2));
        csv.ShownNumber(Shown(e.YinYangRatio, 2)).ShownNumber(Shown(e.AutonomicRatio, 2));
        csv.Integer(e.EnergyLevel).Integer(e.UpperLowerLevel).Integer(e.LeftRightLevel);
        csv.Integer(e.YinYangLevel).Integer(e.AutonomicLevel);
    } else {
        for (int i = 0; i < kAnalysisColumns; ++i) csv.Empty();
    }
    csv.Field(record.MEMO1);
    csv.EndRow();
}

// The rows of one subject, each told whether its values were typed in by hand.
void WriteSubjectRows(CsvWriter& csv, const std::vector<CsvRow>& rows,
                      const CoefficientTable& coefficients) {
    std::vector<const records::MeasurementRow*> all;
    for (const CsvRow& r : rows) all.push_back(&r.row);
    for (const CsvRow& r : rows) WriteRow(csv, r, QualityNotMeasured(r.row, all), coefficients);
}

}  // namespace

int WriteMeasurementsCsv(std::ostream& out, store::Database& db,
                         const CoefficientTable& coefficients,
                         const records::SubjectRecord* subject) {
    // Measurements belong to a subject by its number with blanks trimmed, as in the
    // measurement list. The subjects are gathered first with their trimmed numbers, so that
    // the engine joins the measurements to them through an index rather than row by row.
    std::string sql =
        "WITH c AS MATERIALIZED (SELECT rowid AS RowKey, CustNo, Name, Sex, DBirth, " +
        store::TrimmedNumberExpression("CustNo") + " AS Number FROM OvCust";
    if (subject) sql += " WHERE rowid = ?1";
    sql +=
        ") SELECT c.CustNo, c.Name, c.Sex, c.DBirth, d.MeDate, d.MeVota, d.STD, d.MEMO1, d.MKEY" +
        records::MeasurementValueColumns() +
        ", c.RowKey FROM OvData d JOIN c ON c.Number = " +
        store::TrimmedNumberExpression("d.CustNo") +
        " ORDER BY c.CustNo, c.RowKey, d.MeDate, d.MKEY";
    Statement s(db, sql);
    if (subject) s.Bind(1, subject->rowKey);

    CsvWriter csv(out);
    for (const std::string& name : MeasurementCsvColumns()) csv.Field(name);
    csv.EndRow();
    int rows = 0;
    // One subject's rows are held until its last, to tell which were typed in by hand.
    std::vector<CsvRow> subjectRows;
    std::int64_t subjectKey = 0;
    while (s.Step()) {
        const std::int64_t key = s.ColumnInteger(9 + kPointCount);
        if (key != subjectKey && !subjectRows.empty()) {
            WriteSubjectRows(csv, subjectRows, coefficients);
            subjectRows.clear();
        }
        subjectKey = key;
        CsvRow r;
        r.subject.CustNo = s.ColumnText(0);
        r.subject.Name = s.ColumnText(1);
        r.subject.Sex = s.ColumnDouble(2) != 0;
        r.subject.DBirth = s.ColumnDouble(3);
        r.row.CustNo = r.subject.CustNo;
        r.row.MeDate = s.ColumnDouble(4);
        r.row.MeVota = s.ColumnDouble(5) != 0;
        r.row.STD = s.ColumnText(6);
        r.row.MEMO1 = s.ColumnText(7);
        r.row.MKEY = s.ColumnInteger(8);
        for (int p = 0; p < kPointCount; ++p)
            r.row.ME[static_cast<std::size_t>(p)] = s.ColumnDouble(9 + p);
        subjectRows.push_back(std::move(r));
        ++rows;
    }
    WriteSubjectRows(csv, subjectRows, coefficients);
    return rows;
}

}  // namespace olva::history

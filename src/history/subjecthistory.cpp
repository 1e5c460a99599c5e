/*
 * Finds a subject by its trimmed number, reads that subject's complete measurements in one ordered
 * query, and turns each into a visit with its analysis and a flag for values typed in by hand.
 * ReadSubjectHistory ties these steps together. It lists the rows and collects pointers to all of
 * them so QualityNotMeasured can compare each row's scores with the others. It analyses every
 * record with the data records::CurrentSubjectOf gives for the subject. The figure helpers map a
 * HistoryFigure to its label, decimals, value and level, indexing a table laid out in the enum's
 * order.
 */
#include "history/subjecthistory.h"

#include <algorithm>

#include "analysis/analyse.h"
#include "records/subjectedit.h"

namespace olva::history {

using store::Database;
using records::MeasurementRow;
using store::Statement;

std::optional<records::SubjectRecord> FindSubjectByNumber(Database& db, std::string_view custNo) {
    const std::string number = records::TrimBlanks(custNo);
    // An all-blank number finds nothing, without a query being run for an empty text.
    if (number.empty()) return std::nullopt;
    const auto holder = records::FindSubjectNumber(db, number);
    if (!holder) return std::nullopt;
    records::SubjectRecord subject = records::ReadSubject(db, holder->rowKey);
    // A rowKey of 0 from ReadSubject counts as not found, so the caller gets none rather than an
    // empty record.
    if (subject.rowKey == 0) return std::nullopt;
    return subject;
}

std::vector<MeasurementRow> ListCompleteMeasurements(Database& db, std::string_view custNo) {
    std::string complete;
    // Builds " AND ME1 > 0 AND ME2 > 0 ..." up to kPointCount, so the engine already drops rows
    // with a zero or negative value; the IsComplete check below catches what this filter lets
    // through.
    for (int p = 1; p <= kPointCount; ++p) complete += " AND ME" + std::to_string(p) + " > 0";
    Statement s(db, "SELECT " + records::MeasurementRowColumns() + " FROM OvData WHERE " +
                        records::OfSubjectCondition(1) + complete + " ORDER BY MeDate, MKEY");
    // The trimmed number fills placeholder 1, the one OfSubjectCondition(1) refers to.
    s.Bind(1, records::TrimBlanks(custNo));
    std::vector<MeasurementRow> rows;
    while (s.Step()) {
        // The engine counts a text as above 0; read by the program's rule it is no value,
        // so such a measurement is incomplete here as everywhere else.
        MeasurementRow row = records::MeasurementRowAt(s);
        if (IsComplete(records::RecordOfRow(row))) rows.push_back(std::move(row));
    }
    return rows;
}

bool QualityNotMeasured(const MeasurementRow& row,
                        const std::vector<const MeasurementRow*>& others) {
    const std::string scores = records::TrimBlanks(row.STD);
    const auto measured = DecodeQuality(row.STD);
    // With no score above 0, as for an all-zero score text, the values count as typed in, whatever
    // the other rows hold.
    if (std::all_of(measured.begin(), measured.end(), [](double q) { return q <= 0; })) return true;
    // Otherwise the row counts as typed in when any row with a lower MKEY has the same trimmed STD
    // text. For example, MKEY 12 carrying the scores of MKEY 7 is flagged, while MKEY 7 itself is
    // not, since no row compares lower than itself.
    return std::any_of(others.begin(), others.end(), [&](const MeasurementRow* other) {
        return other->MKEY < row.MKEY && records::TrimBlanks(other->STD) == scores;
    });
}

SubjectHistory ReadSubjectHistory(Database& db, const records::SubjectRecord& subject,
                                  const CoefficientTable& coefficients) {
    SubjectHistory history;
    history.subject = subject;
    const SubjectData data = records::CurrentSubjectOf(subject).Data();
    const std::vector<MeasurementRow> rows = ListCompleteMeasurements(db, subject.CustNo);
    // Pointers into `rows`, which is not changed afterwards, so they stay valid; every row is
    // passed all of them and QualityNotMeasured keeps only those with a lower MKEY.
    std::vector<const MeasurementRow*> all;
    for (const MeasurementRow& row : rows) all.push_back(&row);
    for (const MeasurementRow& row : rows) {
        HistoryVisit visit;
        visit.record = records::RecordOfRow(row);
        visit.indices = Analyse(visit.record, data, coefficients);
        visit.handEntered = QualityNotMeasured(row, all);
        history.visits.push_back(std::move(visit));
    }
    return history;
}

const FigureInfo& InfoOf(HistoryFigure figure) {
    static const FigureInfo kInfo[kHistoryFigureCount] = {
        {HistoryFigure::kAverage, "平均值", 1},      {HistoryFigure::kEci, "E.C.I.", 1},
        {HistoryFigure::kUpperLower, "上下比", 2},   {HistoryFigure::kLeftRight, "左右比", 2},
        {HistoryFigure::kYinYang, "阴阳比", 2},      {HistoryFigure::kAutonomic, "自律神经比", 2},
    };
    // Indexed by the enum's value, so the table's entries must stay in the enum's order; e.g.
    // kLeftRight (3) gives "左右比" with 2 decimals.
    return kInfo[static_cast<int>(figure)];
}

double FigureValue(const EnergyIndices& e, HistoryFigure figure) {
    switch (figure) {
        case HistoryFigure::kAverage: return e.Average;
        case HistoryFigure::kEci: return e.Eci;
        case HistoryFigure::kUpperLower: return e.UpperLowerRatio;
        case HistoryFigure::kLeftRight: return e.LeftRightRatio;
        case HistoryFigure::kYinYang: return e.YinYangRatio;
        case HistoryFigure::kAutonomic: return e.AutonomicRatio;
    }
    // Reached only for a value outside the enum, such as one cast from an out-of-range int.
    return 0;
}

bool FigureHasLevel(HistoryFigure figure) { return figure != HistoryFigure::kEci; }

int FigureLevel(const EnergyIndices& e, HistoryFigure figure) {
    switch (figure) {
        case HistoryFigure::kAverage: return e.EnergyLevel;
        // FigureHasLevel reports false for E.C.I., so callers can tell this 0 from a real level 0.
        case HistoryFigure::kEci: return 0;
        case HistoryFigure::kUpperLower: return e.UpperLowerLevel;
        case HistoryFigure::kLeftRight: return e.LeftRightLevel;
        case HistoryFigure::kYinYang: return e.YinYangLevel;
        case HistoryFigure::kAutonomic: return e.AutonomicLevel;
    }
    return 0;
}

}  // namespace olva::history

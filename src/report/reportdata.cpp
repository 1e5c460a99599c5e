#include "report/reportdata.h"

#include "analysis/analyse.h"
#include "model/pointindex.h"
#include "analysis/assessmenttexts.h"
#include "analysis/programmematching.h"
#include "programmes/programmestore.h"
#include "records/measurementstore.h"
#include "records/subjectedit.h"
#include "records/subjectrecord.h"

namespace olva {

void FillReportLists(ReportContent& content) {
    content.analysisList = AnalysisList(content.indices);
    content.foodList = FoodList(content.indices);
    content.prescriptionList = PrescriptionList(content.indices);
}

void SetOrganisation(ReportContent& content, const ReportHeader& header) {
    content.reportTitle = header.reportTitle;
    content.organisationLine1 = header.userLine1;
    content.organisationLine2 = header.userLine2;
}

std::optional<ReportContent> StoredMeasurementReport(store::Database& db, std::int64_t mkey,
                                                     const MeridianModel& meridians, double now) {
    const std::optional<records::MeasurementRow> row = records::ReadMeasurementRow(db, mkey);
    if (!row) return std::nullopt;

    ReportContent content;
    content.record = records::RecordOfRow(*row);
    content.subject.number = records::TrimBlanks(row->CustNo);
    const auto holder = content.subject.number.empty()
                            ? std::nullopt
                            : records::FindSubjectNumber(db, content.subject.number);
    if (holder) {
        const records::SubjectRecord stored = records::ReadSubject(db, holder->rowKey);
        content.subject.number = stored.CustNo;
        content.subject.name = stored.Name;
        content.subject.male = stored.Sex;
        content.subject.birth = stored.DBirth;
        content.subject.address = stored.Addr;
        content.subject.telephone = stored.Tel;
    }
    const SubjectData subject{content.subject.number, content.subject.name, content.subject.male,
                              content.subject.birth, content.subject.telephone};
    content.indices = Analyse(content.record, subject, meridians.Coefficients());
    content.order = meridians.Order();
    content.treatmentRecord = row->MEMO1;
    content.today = now;
    FillReportLists(content);
    return content;
}

std::vector<ReportProgramme> MatchingProgrammes(store::Database& db,
                                                const ReportContent& content) {
    const SubjectData subject{content.subject.number, content.subject.name, content.subject.male,
                              content.subject.birth, content.subject.telephone};
    std::vector<ReportProgramme> programmes;
    for (const TherapyProgramme& p :
         MatchProgrammes(programmes::LoadProgrammes(db), content.indices, subject, content.today,
                         kUserProgrammeLimit)) {
        programmes.push_back({p.ProName, p.ProData});
    }
    return programmes;
}

std::optional<SummaryPrevious> PreviousMeasurement(store::Database& db,
                                                   const MeasurementRecord& record,
                                                   const SubjectData& subject,
                                                   const CoefficientTable& coefficients) {
    const std::string number = records::TrimBlanks(record.CustNo);
    if (number.empty()) return std::nullopt;
    std::string complete;
    for (int p = 1; p <= kPointCount; ++p) complete += " AND ME" + std::to_string(p) + " > 0";
    store::Statement s(db, "SELECT " + records::MeasurementRowColumns() + " FROM OvData WHERE " +
                                 records::OfSubjectCondition(1) + complete +
                                 " AND MeDate <= ?2 ORDER BY MeDate DESC, MKEY DESC");
    s.Bind(1, std::string_view(number));
    s.Bind(2, record.MeDate);
    while (s.Step()) {
        const records::MeasurementRow row = records::MeasurementRowAt(s);
        if (row.MKEY == record.MKEY || row.MeVota != record.MeVota) continue;
        // At the same date-time only a row stored before this one counts as earlier.
        if (row.MeDate == record.MeDate && (record.MKEY == 0 || row.MKEY > record.MKEY)) continue;
        const EnergyIndices e = Analyse(records::RecordOfRow(row), subject, coefficients);
        return SummaryPrevious{row.MeDate, e.Average, e.Eci};
    }
    return std::nullopt;
}

PatientSummary MakePatientSummary(const ReportContent& content,
                                  std::vector<std::string> makerProgrammes,
                                  std::optional<SummaryPrevious> previous) {
    PatientSummary summary;
    summary.report = content;
    summary.meridians = OutOfRangeMeridians(content.indices, content.order, content.knowledge);
    summary.makerProgrammes = std::move(makerProgrammes);
    summary.previous = previous;
    return summary;
}

}  // namespace olva

#pragma once
// What the analysis report prints: the measurement with its analysis and lists, the
// subject, the treatment record, the matching programmes, the organisation's lines and
// the knowledge texts, gathered by the analysis window or olva-cli before the job starts.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/assessmenttexts.h"
#include "analysis/energyindices.h"
#include "model/measurementrecord.h"
#include "model/meridianmodel.h"

namespace olva {

// The knowledge base as the text pages read it: the decoded text of a field (DtMA1 ...
// DtML5) of the row with a key; empty when the field is empty.
class KnowledgeTexts {
public:
    virtual ~KnowledgeTexts() = default;
    virtual std::string Text(int key, std::string_view field) = 0;
};

struct ReportSubject {
    std::string number;  // CustNo
    std::string name;
    bool male = true;
    double birth = 0;  // date-time; 4000 days or less counts as none
    std::string address;
    std::string telephone;
};

// One matching programme of the programme page: its list text and its description.
struct ReportProgramme {
    std::string name;
    std::string description;
};

struct ReportContent {
    MeasurementRecord record;
    ReportSubject subject;
    EnergyIndices indices;
    DisplayOrder order = TableOrder();
    std::vector<ListEntry> analysisList;
    std::vector<ListEntry> foodList;
    std::vector<ListEntry> prescriptionList;
    std::vector<ReportProgramme> programmes;
    std::string treatmentRecord;

    std::string reportTitle;  // the organisation's title; empty or blanks use the fallback
    std::string organisationLine1;
    std::string organisationLine2;

    double today = 0;  // the present date-time, for the printed date and the age
    // Dates and times as the windows show them (the system's short date, long time).
    std::function<std::string(double)> shortDate;
    std::function<std::string(double)> longTime;

    // The knowledge base; none prints empty texts.
    KnowledgeTexts* knowledge = nullptr;
};

// Fallback title of the report when the organisation's title is empty or only blanks.
inline constexpr std::string_view kFallbackReportTitle = "O.L.V.A.经络能量分析系统报表";
// The product line of the header, before " Version: 6".
inline constexpr std::string_view kReportProductLine = "O.L.V.A. Professional 经络能量分析系统";
// The print job's title: this followed by the subject number with blanks trimmed.
inline constexpr std::string_view kReportJobTitlePrefix = "Olva Analysis Report_";

}  // namespace olva

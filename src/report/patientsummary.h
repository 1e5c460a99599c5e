#pragma once
// What the one-page patient summary prints: the report's content (header lines, subject,
// measurement and analysis), the meridians outside the normal range with a one-line
// explanation each, the names of the matching programmes and the change since the
// previous complete measurement of the same potential.

#include <optional>
#include <string>
#include <vector>

#include "analysis/energyindices.h"
#include "model/meridianmodel.h"
#include "report/reportcontent.h"

namespace olva {

// A meridian whose left and right points are both high or both low.
struct SummaryMeridian {
    int meridian = 0;  // 1 ... 12
    bool high = false;
    std::string explanation;  // one line of the knowledge base; may be empty
};

// The previous complete measurement of the same subject and potential.
struct SummaryPrevious {
    double date = 0;  // date-time
    double average = 0;
    double eci = 0;
};

struct PatientSummary {
    // Header lines, subject, record, indices, dates and the user's matching programmes.
    ReportContent report;
    std::vector<SummaryMeridian> meridians;
    std::vector<std::string> makerProgrammes;  // names, in list order
    std::optional<SummaryPrevious> previous;
};

// The meridians both high or both low, in display order; the explanation of each is the
// first sentence of its high-reading (DtMH1) or low-reading (DtML1) text.
std::vector<SummaryMeridian> OutOfRangeMeridians(const EnergyIndices& indices,
                                                 const DisplayOrder& order,
                                                 KnowledgeTexts* knowledge);

// The first line of a text, and of that its first sentence (up to and with the first
// "。", "！" or "？"); blanks around it trimmed.
std::string FirstSentence(const std::string& text);

// The summary's own heading under the clinic header.
inline constexpr std::string_view kSummaryHeading = "经络能量检测摘要";
// The print job's title: this followed by the subject number with blanks trimmed.
inline constexpr std::string_view kSummaryJobTitlePrefix = "Olva Patient Summary_";

}  // namespace olva

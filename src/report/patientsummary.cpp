#include "report/patientsummary.h"

#include "model/pointindex.h"
#include "records/subjectrecord.h"

namespace olva {

std::string FirstSentence(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    static const char* const kEnds[] = {"。", "！", "？"};
    std::size_t end = std::string::npos;
    for (const char* mark : kEnds) {
        const std::size_t at = line.find(mark);
        if (at != std::string::npos && (end == std::string::npos || at < end)) {
            end = at + std::string_view(mark).size();
        }
    }
    if (end != std::string::npos) line.resize(end);
    return records::TrimBlanks(line);
}

std::vector<SummaryMeridian> OutOfRangeMeridians(const EnergyIndices& indices,
                                                 const DisplayOrder& order,
                                                 KnowledgeTexts* knowledge) {
    std::vector<SummaryMeridian> list;
    for (int m : order) {
        const int left = indices.PointState[LeftPoint(m) - 1];
        const int right = indices.PointState[RightPoint(m) - 1];
        const bool high = left > 0 && right > 0;
        const bool low = left < 0 && right < 0;
        if (!high && !low) continue;
        SummaryMeridian entry;
        entry.meridian = m;
        entry.high = high;
        if (knowledge) entry.explanation = FirstSentence(knowledge->Text(m, high ? "DtMH1" : "DtML1"));
        list.push_back(std::move(entry));
    }
    return list;
}

}  // namespace olva

#pragma once
// The printed comparisons: a header with the records' data above the chart, laid out onto
// recorded pages so that nothing reaches a printer before the job has run to its end (an
// aborted job sends nothing).

#include <functional>
#include <string>

#include "compare/comparetwochart.h"
#include "compare/multicomparechart.h"
#include "records/displayfields.h"
#include "report/recordedpages.h"
#include "report/reportjob.h"

namespace olva::compare {

inline constexpr char kCompareTwoJobTitle[] = "O.L.V.A. 能量比对数据.";
inline constexpr char kMultiCompareJobTitle[] = "O.L.V.A. 多重能量比对数据.";
inline constexpr char kCompareTwoReportTitle[] = "O.L.V.A. 能量比对分析报表";
inline constexpr char kMultiCompareReportTitle[] = "O.L.V.A. 多重能量比对分析报表";

struct ComparePrintHeader {
    std::string organisationLine1;
    std::string organisationLine2;
    double printedAt = 0;  // date-time of the print
    records::DateTimeFormat format = records::DateTimeFormat::Iso();
    std::string fontName = "Tahoma";
};

// A comparison laid out on recorded pages; false when aborted.
using CompareLayOut =
    std::function<bool(RecordedPages& pages, const ReportPage& page, PrintJobView& view)>;

// Both return false when the job was aborted: the pages are then not to be printed.
bool LayOutCompareTwo(RecordedPages& pages, const ReportPage& page,
                      const CompareTwoChartInput& input, const ComparePrintHeader& header,
                      PrintJobView& view);
bool LayOutMultiCompare(RecordedPages& pages, const ReportPage& page,
                        const MultiCompareChartInput& input, const ComparePrintHeader& header,
                        PrintJobView& view);

// "高电位" or "标准电位" with its colour (red, green).
const char* PotentialWord(PotentialMode mode);
Rgb PotentialColour(PotentialMode mode);

}  // namespace olva::compare

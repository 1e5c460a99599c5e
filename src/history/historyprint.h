#pragma once
// The history on paper: one page for the figures over time, one for the twelve meridians
// and the table of every visit, each under the report header of the settings and the subject block, laid
// out onto recorded pages so that nothing reaches a printer before the job has run to its
// end (an aborted job sends nothing).

#include <string>

#include "history/historychart.h"
#include "records/displayfields.h"
#include "report/recordedpages.h"
#include "report/reportjob.h"

namespace olva::history {

inline constexpr char kHistoryJobTitle[] = "O.L.V.A. 历次趋势分析";
inline constexpr char kHistoryPageTitle[] = "历次趋势分析";

struct HistoryPrintHeader {
    std::string reportTitle;  // the organisation's title; empty or blanks use the fallback
    std::string organisationLine1;
    std::string organisationLine2;
    double printedAt = 0;  // date-time of the print
    records::DateTimeFormat format = records::DateTimeFormat::Iso();
    std::string fontName = "Tahoma";
};

struct HistoryPrintInput {
    const SubjectHistory* history = nullptr;
    FigureChoice figures = kAllFigures;
    DisplayOrder order = TableOrder();
    // The figure whose changes the table's last two columns print.
    HistoryFigure changeFigure = HistoryFigure::kAverage;
};

// Lays out the chart pages and after them the table of every visit with its figures and
// both changes; false when the job was aborted (its pages are then not to be
// printed).
bool LayOutHistory(RecordedPages& pages, const ReportPage& page, const HistoryPrintInput& input,
                   const HistoryPrintHeader& header, PrintJobView& view);

// "Olva 历次趋势_" + the subject number with blanks trimmed + ".pdf".
std::string DefaultHistoryPdfName(const std::string& subjectNumber);

}  // namespace olva::history

#pragma once
// The page state and the small drawing helpers of a short print job laid out line by line
// onto recorded pages (the history and comparison printouts): the page width and line
// height, fonts of the job's font name, texts on the current line, dates in the job's
// format and the abort check.

#include <string>

#include "charts/chartframe.h"
#include "charts/colour.h"
#include "records/displayfields.h"
#include "report/recordedpages.h"
#include "report/reportjob.h"

namespace olva {

class PageJob {
public:
    // The width is the page's, at most 8 inches; the line height is 1 mm over the height of
    // "X" in the 10-point black font, which stays the current font.
    PageJob(RecordedPages& pages, const ReportPage& page, std::string fontName,
            records::DateTimeFormat format, PrintJobView& view);

    int Mm(double millimetres) const { return olva::Mm(millimetres, page_.dpi); }
    void UseFont(double size, Rgb colour, bool bold = false);
    // A text at `x` on the current line.
    void Text(int x, const std::string& text) { pages_.TextOut(x, y, text); }
    std::string ShortDate(double value) const;
    std::string LongTime(double value) const;
    // Lets the window's events run; true when the user aborted the job.
    bool Aborted();

    RecordedPages& pages_;
    ReportPage page_;
    PrintJobView& view_;
    int w = 0;   // device units: the smaller of the page width and 8 inches
    int lh = 0;  // device units: the line height
    int y = 0;   // device units: top of the current line

private:
    std::string fontName_;
    records::DateTimeFormat format_;
};

}  // namespace olva

#include "report/pagejob.h"

#include <algorithm>
#include <utility>

namespace olva {

PageJob::PageJob(RecordedPages& pages, const ReportPage& page, std::string fontName,
                 records::DateTimeFormat format, PrintJobView& view)
    : pages_(pages), page_(page), view_(view), fontName_(std::move(fontName)),
      format_(std::move(format)) {
    w = std::min(page.width, 8 * page.dpi);
    UseFont(10, colours::kBlack);
    lh = Mm(1) + pages_.TextHeight("X");
}

void PageJob::UseFont(double size, Rgb colour, bool bold) {
    Font font;
    font.name = fontName_;
    font.pointSize = size;
    font.colour = colour;
    font.bold = bold;
    pages_.SetFont(font);
}

std::string PageJob::ShortDate(double value) const {
    return format_.shortDate ? format_.shortDate(value) : std::string();
}

std::string PageJob::LongTime(double value) const {
    return format_.longTime ? format_.longTime(value) : std::string();
}

bool PageJob::Aborted() {
    view_.ProcessEvents();
    return view_.AbortRequested();
}

}  // namespace olva

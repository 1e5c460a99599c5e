#include "report/ui/reportprinting.h"

#include <QPainter>
#include <QPrinter>
#include <system_error>
#include <unistd.h>

#include "charts/ui/qpaintercanvas.h"
#include "records/subjectrecord.h"
#include "report/summaryjob.h"
#include "report/ui/pdffile.h"
#include "report/ui/qttextmeasure.h"

namespace olva {

bool PaintRecordedPages(QPrinter& printer, const RecordedPages& pages) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    QPainterCanvas canvas(painter);
    bool first = true;
    for (const RecordedPage& page : pages.Pages()) {
        if (!first && !printer.newPage()) {
            painter.end();
            return false;
        }
        first = false;
        ReplayPage(page, canvas);
    }
    return painter.end();
}

namespace {

// Lays the job out and paints its recorded pages on the printer (a report or a summary).
template <typename Job>
ReportPrintResult PrintJob(QPrinter& printer, Job& job, const char* what) {
    ReportPrintResult result;
    if (!job.Run()) {
        result.aborted = true;
        return result;
    }
    printer.setDocName(QString::fromStdString(job.Title()));
    printer.setCreator("Olva");
    result.printed = PaintRecordedPages(printer, job.Pages());
    printer.setDocName(QString());
    result.pages = result.printed ? static_cast<int>(job.Pages().Pages().size()) : 0;
    if (!result.printed) result.error = std::string("the printer did not accept the ") + what;
    return result;
}

}  // namespace

ReportPrintResult PrintReport(QPrinter& printer, const ReportContent& content,
                              const PrintOptions& options, PrintJobView& view) {
    QtTextMeasure measure(printer);
    const ReportPage page{printer.width(), printer.height(), printer.logicalDpiX()};
    ReportJob job(content, options, page, measure, view);
    return PrintJob(printer, job, "report");
}

ReportPrintResult WritePdfInPlace(const std::filesystem::path& file, const QPageSize& paper,
                                  QPageLayout::Orientation orientation,
                                  const std::function<ReportPrintResult(QPrinter&)>& print) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(600);
    printer.setPageLayout(QPageLayout(paper, orientation, QMarginsF(0, 0, 0, 0)));
    printer.setFullPage(true);
    // A report whose program was ended left its partial file; it goes now.
    RemoveStalePartialPdfs(file);
    const std::filesystem::path partial = PartialPdfName(file, static_cast<long>(::getpid()));
    printer.setOutputFileName(QString::fromStdString(partial.string()));

    ReportPrintResult result = print(printer);
    std::error_code ignored;
    if (!result.printed) {
        std::filesystem::remove(partial, ignored);
        if (!result.aborted) result.error = "cannot write " + file.string();
        return result;
    }
    // The PDF writer does not report a disk that refused its bytes: the file is checked
    // whole before it replaces an older one.
    std::string why = CheckPdfComplete(partial);
    if (why.empty()) {
        std::error_code error;
        std::filesystem::rename(partial, file, error);
        if (error) why = error.message();
    }
    if (!why.empty()) {
        std::filesystem::remove(partial, ignored);
        result.printed = false;
        result.pages = 0;
        result.error = "cannot write " + file.string() + ": " + why;
    }
    return result;
}

ReportPrintResult WriteReportPdf(const std::filesystem::path& file, const ReportContent& content,
                                 const PrintOptions& options, const QPageSize& paper,
                                 QPageLayout::Orientation orientation, PrintJobView& view) {
    return WritePdfInPlace(file, paper, orientation, [&](QPrinter& printer) {
        return PrintReport(printer, content, options, view);
    });
}

ReportPrintResult PrintSummary(QPrinter& printer, const PatientSummary& summary, bool colour,
                               PrintJobView& view) {
    QtTextMeasure measure(printer);
    const ReportPage page{printer.width(), printer.height(), printer.logicalDpiX()};
    SummaryJob job(summary, page, measure, view, colour);
    return PrintJob(printer, job, "summary");
}

ReportPrintResult WriteSummaryPdf(const std::filesystem::path& file, const PatientSummary& summary,
                                  bool colour, const QPageSize& paper,
                                  QPageLayout::Orientation orientation, PrintJobView& view) {
    return WritePdfInPlace(file, paper, orientation, [&](QPrinter& printer) {
        return PrintSummary(printer, summary, colour, view);
    });
}

std::string DefaultSummaryPdfName(const std::string& subjectNumber) {
    return std::string(kSummaryJobTitlePrefix) + records::TrimBlanks(subjectNumber) + ".pdf";
}

std::string DefaultReportPdfName(const std::string& subjectNumber) {
    return std::string(kReportJobTitlePrefix) + records::TrimBlanks(subjectNumber) + ".pdf";
}

}  // namespace olva

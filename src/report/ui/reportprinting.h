#pragma once
// Printing the analysis report: the job is laid out to its end against the printer's text
// engine, then, unless it was aborted, its pages are painted onto the printer (or into a
// PDF file) as vectors in one go. An aborted job sends nothing and leaves no file.

#include <QPageLayout>
#include <QPageSize>
#include <filesystem>
#include <functional>
#include <string>

#include "display/printoptions.h"
#include "report/recordedpages.h"
#include "report/reportcontent.h"
#include "report/patientsummary.h"
#include "report/reportjob.h"

class QPrinter;

namespace olva {

struct ReportPrintResult {
    bool printed = false;
    bool aborted = false;
    int pages = 0;
    std::string error;  // why nothing was printed, when neither printed nor aborted
};

// Prints on the printer as it stands (chosen in the printer set-up dialog, or a printer
// whose output format is PDF).
ReportPrintResult PrintReport(QPrinter& printer, const ReportContent& content,
                              const PrintOptions& options, PrintJobView& view);

// Paints laid-out pages onto the printer as it stands; false when it refused them.
bool PaintRecordedPages(QPrinter& printer, const RecordedPages& pages);

// Runs `print` on a PDF printer at 600 dpi on the given paper, writing FILE.part<process>
// beside the final name; the file is renamed into place only when printed and read back
// whole, else no file is left and an existing one is kept. Partial files of reports whose
// program was ended are removed first.
ReportPrintResult WritePdfInPlace(const std::filesystem::path& file, const QPageSize& paper,
                                  QPageLayout::Orientation orientation,
                                  const std::function<ReportPrintResult(QPrinter&)>& print);

// Writes the report into a PDF file at 600 dpi on the given paper, portrait unless the
// layout says otherwise. The file is written beside its final name and renamed into place
// only when complete; on failure or abort no file is left and an existing one is kept.
ReportPrintResult WriteReportPdf(const std::filesystem::path& file, const ReportContent& content,
                                 const PrintOptions& options, const QPageSize& paper,
                                 QPageLayout::Orientation orientation, PrintJobView& view);

// Prints the one-page patient summary on the printer as it stands, in colour or in its
// monochrome conversion.
ReportPrintResult PrintSummary(QPrinter& printer, const PatientSummary& summary, bool colour,
                               PrintJobView& view);

// Writes the patient summary into a PDF file, by the rule of WriteReportPdf.
ReportPrintResult WriteSummaryPdf(const std::filesystem::path& file, const PatientSummary& summary,
                                  bool colour, const QPageSize& paper,
                                  QPageLayout::Orientation orientation, PrintJobView& view);

// "Olva Patient Summary_" + the subject number + ".pdf".
std::string DefaultSummaryPdfName(const std::string& subjectNumber);

// "Olva Analysis Report_" + the subject number + ".pdf".
std::string DefaultReportPdfName(const std::string& subjectNumber);

}  // namespace olva

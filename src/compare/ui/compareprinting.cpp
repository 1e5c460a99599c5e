#include "compare/ui/compareprinting.h"

#include <QPrintDialog>
#include <QPrinter>

#include "model/messages.h"
#include "report/ui/printabortwindow.h"
#include "report/ui/qttextmeasure.h"
#include "report/ui/reportprinting.h"
#include "widgets/captions.h"
#include "widgets/filedialogs.h"

namespace olva::compare {

namespace {

ReportPrintResult PrintOn(QPrinter& printer, const std::string& title,
                          const CompareLayOut& layOut, PrintJobView& view) {
    ReportPrintResult result;
    UseReportFonts();
    QtTextMeasure measure(printer);
    RecordedPages pages(measure);
    const ReportPage page{printer.width(), printer.height(), printer.logicalDpiX()};
    if (!layOut(pages, page, view)) {
        result.aborted = true;
        return result;
    }
    printer.setDocName(QString::fromStdString(title));
    printer.setCreator("Olva");
    result.printed = PaintRecordedPages(printer, pages);
    printer.setDocName(QString());
    result.pages = result.printed ? static_cast<int>(pages.Pages().size()) : 0;
    return result;
}

}  // namespace

ComparePrinting::ComparePrinting(QWidget* parent, MessagePresenter& messages, ToneFn tone)
    : parent_(parent), messages_(messages), tone_(std::move(tone)) {}

ComparePrinting::~ComparePrinting() = default;

QPrinter* ComparePrinting::Printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return printer_.get();
}

void ComparePrinting::PrinterSetup() {
    QPrintDialog dialog(Printer(), parent_);
    dialog.setWindowTitle(kPrintSetupCaption);
    dialog.exec();
}

bool ComparePrinting::Print(const std::string& title, const CompareLayOut& layOut) {
    QPrinter& printer = *Printer();
    // Without any printer installed the toolkit falls back to a PDF printer with no file:
    // nothing could be printed, and starting a job on it would leave it unusable even
    // after a file was chosen in the set-up dialog.
    const bool noPrinter = printer.outputFormat() == QPrinter::PdfFormat &&
                           printer.outputFileName().isEmpty();
    ReportPrintResult result;
    if (!noPrinter) {
        QtPrintJobView view(parent_);
        result = PrintOn(printer, title, layOut, view);
    }
    if (!result.printed && !result.aborted) {
        // Say so rather than nothing; a printer that refused a job is set up anew.
        if (!noPrinter) printer_.reset();
        if (tone_) tone_(ToneKind::kNotice);
        messages_.ShowMessage(kInformAttention, kNoPrinterMessage);
    }
    return result.printed;
}

bool ComparePrinting::WritePdf(const QString& file, const std::string& title,
                               const CompareLayOut& layOut) {
    QPageSize paper(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    if (printer_) {
        paper = printer_->pageLayout().pageSize();
        orientation = printer_->pageLayout().orientation();
    }
    QtPrintJobView view(parent_);
    const ReportPrintResult result =
        WritePdfInPlace(file.toStdString(), paper, orientation,
                        [&](QPrinter& printer) { return PrintOn(printer, title, layOut, view); });
    if (!result.printed && !result.aborted) {
        if (tone_) tone_(ToneKind::kNotice);
        messages_.ShowMessage(kInformImportant, "PDF文件无法写入：" + file.toStdString());
    }
    return result.printed;
}

bool ComparePrinting::ExportPdf(const std::string& title, const QString& suggestedName,
                                const CompareLayOut& layOut) {
    const QString file = chooser_ ? chooser_(suggestedName)
                                  : ChooseFileToSave(parent_, messages_, kPdfCaption, suggestedName,
                                                     FileKind::kPdf);
    if (file.isEmpty()) return false;
    return WritePdf(file, title, layOut);
}

}  // namespace olva::compare

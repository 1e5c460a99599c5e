// The analysis window's report: "打  印" on the printer chosen with "打印设定", and
// "输出PDF" into a file chosen in a save dialog. Both print the measurement on display
// with the print page's options while the abort window "打印" is shown.

#include <QPlainTextEdit>
#include <QPrinter>

#include "analysis/ui/analysiswindow.h"
#include "analysis/ui/printpage.h"
#include "analysis/ui/qtcolour.h"
#include "report/reportdata.h"
#include "report/ui/printabortwindow.h"
#include "widgets/captions.h"
#include "widgets/filedialogs.h"
#include "report/ui/reportprinting.h"

namespace olva {

// The user's programmes that match, as page 6 lists them.
std::vector<ReportProgramme> AnalysisWindow::ReportProgrammes() const {
    // The pairs follow the session's order of matched user programmes, the same order page 6 lists
    // them in.
    std::vector<ReportProgramme> programmes;
    for (const TherapyProgramme& p : session_.UserProgrammes()) {
        programmes.push_back({p.ProName, p.ProData});
    }
    return programmes;
}

// Without a knowledge base the text pages print their headings with empty texts.
KnowledgeTexts* AnalysisWindow::ReportKnowledge() const { return reportKnowledge_.get(); }

// Reads everything at the moment of the call, so a report shows the record on display and the
// treatment record as the editor holds it then. The date and time formatters are the window's own,
// taken from the system.
ReportContent AnalysisWindow::MakeReportContent() const {
    ReportContent c;
    c.record = session_.Shown();
    c.indices = session_.Indices();
    c.order = context_.meridians.Order();
    const SubjectData& s = session_.Subject();
    // Only the address comes from the program's current subject; the other subject fields come
    // from the session's subject data.
    c.subject = {s.CustNo, s.Name, s.Sex, s.DBirth, context_.subject.Addr, s.Tel};
    c.analysisList = session_.AnalysisEntries();
    c.foodList = session_.FoodEntries();
    c.prescriptionList = session_.PrescriptionEntries();
    c.programmes = ReportProgrammes();
    c.treatmentRecord = S(treatment_->toPlainText());
    // reportHeader refers to the program's settings, so lines filled in at AskReportHeader just
    // before are already seen here.
    SetOrganisation(c, context_.reportHeader);
    c.today = context_.Now();
    c.shortDate = format_.shortDate;
    c.longTime = format_.longTime;
    c.knowledge = ReportKnowledge();
    return c;
}

void AnalysisWindow::AskReportHeader() {
    if (context_.askReportHeader) context_.askReportHeader();
}

void AnalysisWindow::PrintReport() {
    // The header question comes before the content is built, so a header entered now appears on
    // this very report.
    AskReportHeader();
    const ReportContent content = MakeReportContent();
    QtPrintJobView view(this);
    // The printer reports its own errors; the report adds none.
    olva::PrintReport(*print_->ChosenPrinter(), content, print_->Options(), view);
}

QString AnalysisWindow::ChoosePdfFile(const std::string& suggestedName) {
    const QString suggested = QString::fromStdString(suggestedName);
    // A chooser set on the window replaces the save dialog. Either way an empty name means nothing
    // is written, and the callers return.
    return pdfFileChooser_ ? pdfFileChooser_(suggested)
                           : ChooseFileToSave(this, context_.messages, kPdfCaption, suggested,
                                              FileKind::kPdf);
}

QPageLayout AnalysisWindow::ChosenPageLayout() const {
    // Without a chosen printer the PDF falls back to A4 portrait with zero margins.
    if (const QPrinter* printer = print_->Printer()) return printer->pageLayout();
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
}

void AnalysisWindow::ExportPdf() {
    AskReportHeader();
    const ReportContent content = MakeReportContent();
    // The suggested file name is derived from the subject's number.
    const QString file = ChoosePdfFile(DefaultReportPdfName(content.subject.number));
    if (file.isEmpty()) return;
    const QPageLayout layout = ChosenPageLayout();
    QtPrintJobView view(this);
    const ReportPrintResult result = WriteReportPdf(file.toStdString(), content, print_->Options(),
                                                    layout.pageSize(), layout.orientation(), view);
    // Only a write that neither succeeded nor was aborted in the abort window gets the notice tone
    // and the message; an abort stays silent.
    if (!result.printed && !result.aborted) {
        context_.Tone(ToneKind::kNotice);
        context_.messages.ShowMessage(kInformImportant,
                                      "PDF文件无法写入：" + file.toStdString());
    }
}

// Adds the maker's programme names and the subject's previous measurement to the report content.
// The previous measurement is looked up in the main database with the model's coefficients; that
// lookup may throw, which both callers report.
PatientSummary AnalysisWindow::MakeSummary() const {
    const ReportContent content = MakeReportContent();
    std::vector<std::string> maker;
    for (const TherapyProgramme& p : session_.MakerProgrammes()) maker.push_back(p.ProName);
    return MakePatientSummary(content, std::move(maker),
                              PreviousMeasurement(context_.db, content.record, session_.Subject(),
                                                  context_.meridians.Coefficients()));
}

void AnalysisWindow::PrintSummary() {
    AskReportHeader();
    PatientSummary summary;
    try {
        // A failure while building the summary is reported, and nothing prints or is written.
        summary = MakeSummary();
    } catch (const std::exception& e) {
        ReportDatabaseError(e);
        return;
    }
    QtPrintJobView view(this);
    // The printer reports its own errors.
    olva::PrintSummary(*print_->ChosenPrinter(), summary, print_->Options().colour, view);
}

void AnalysisWindow::ExportSummaryPdf() {
    AskReportHeader();
    PatientSummary summary;
    try {
        summary = MakeSummary();
    } catch (const std::exception& e) {
        ReportDatabaseError(e);
        return;
    }
    // The name is suggested from the subject number held inside the summary's report content.
    const QString file = ChoosePdfFile(DefaultSummaryPdfName(summary.report.subject.number));
    if (file.isEmpty()) return;
    const QPageLayout layout = ChosenPageLayout();
    QtPrintJobView view(this);
    const ReportPrintResult result =
        WriteSummaryPdf(file.toStdString(), summary, print_->Options().colour, layout.pageSize(),
                        layout.orientation(), view);
    // Same rule as for the report PDF: an abort stays silent, and any other failure to write is
    // announced with the file name.
    if (!result.printed && !result.aborted) {
        context_.Tone(ToneKind::kNotice);
        context_.messages.ShowMessage(kInformImportant,
                                      "PDF文件无法写入：" + file.toStdString());
    }
}

}  // namespace olva

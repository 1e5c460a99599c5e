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
#include "widgets/filedialogs.h"
#include "report/ui/reportprinting.h"

namespace olva {

// The user's programmes that match, as page 6 lists them.
std::vector<ReportProgramme> AnalysisWindow::ReportProgrammes() const {
    std::vector<ReportProgramme> programmes;
    for (const TherapyProgramme& p : session_.UserProgrammes()) {
        programmes.push_back({p.ProName, p.ProData});
    }
    return programmes;
}

// Without a knowledge base the text pages print their headings with empty texts.
KnowledgeTexts* AnalysisWindow::ReportKnowledge() const { return reportKnowledge_.get(); }

ReportContent AnalysisWindow::MakeReportContent() const {
    ReportContent c;
    c.record = session_.Shown();
    c.indices = session_.Indices();
    c.order = context_.meridians.Order();
    const SubjectData& s = session_.Subject();
    c.subject = {s.CustNo, s.Name, s.Sex, s.DBirth, context_.subject.Addr, s.Tel};
    c.analysisList = session_.AnalysisEntries();
    c.foodList = session_.FoodEntries();
    c.prescriptionList = session_.PrescriptionEntries();
    c.programmes = ReportProgrammes();
    c.treatmentRecord = StdStr(treatment_->toPlainText());
    SetOrganisation(c, context_.settings);
    c.today = context_.Now();
    c.shortDate = format_.shortDate;
    c.longTime = format_.longTime;
    c.knowledge = ReportKnowledge();
    return c;
}

void AnalysisWindow::PrintReport() {
    const ReportContent content = MakeReportContent();
    QtPrintJobView view(this);
    // The printer reports its own errors; the report adds none.
    olva::PrintReport(*print_->ChosenPrinter(), content, print_->Options(), view);
}

void AnalysisWindow::ExportPdf() {
    const ReportContent content = MakeReportContent();
    const QString suggested = QString::fromStdString(DefaultReportPdfName(content.subject.number));
    const QString file = pdfFileChooser_ ? pdfFileChooser_(suggested)
                                         : ChooseFileToSave(this, context_.messages, "输出PDF", suggested,
                                                            FileKind::kPdf);
    if (file.isEmpty()) return;
    // The paper and orientation chosen with "打印设定", A4 upright before any choice.
    QPageSize paper(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    if (const QPrinter* printer = print_->Printer()) {
        paper = printer->pageLayout().pageSize();
        orientation = printer->pageLayout().orientation();
    }
    QtPrintJobView view(this);
    const ReportPrintResult result = WriteReportPdf(file.toStdString(), content, print_->Options(),
                                                    paper, orientation, view);
    if (!result.printed && !result.aborted) {
        context_.Tone(1);
        context_.messages.ShowMessage(kInformImportant,
                                      "PDF文件无法写入：" + file.toStdString());
    }
}

}  // namespace olva

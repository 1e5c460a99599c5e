#pragma once
// The analysis window "资料分析": eight pages over one measurement of the current subject,
// the maker's programme list floating over pages 3 to 5, "离  开" and a status bar with
// the page's guidance and the standing disclaimer.

#include <QDialog>
#include <QPageLayout>
#include <QString>
#include <memory>
#include <optional>
#include <functional>
#include <vector>

#include "analysis/session/analysissession.h"
#include "analysis/ui/analysiscontext.h"
#include "records/displayfields.h"
#include "records/knowledgebase.h"
#include "report/patientsummary.h"
#include "report/reportcontent.h"
#include "report/tableknowledgetexts.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace olva {

class BodyConditionPage;
class ChartsPage;
class MeridianListPage;
class PrintPage;
class ProgrammesPage;

class AnalysisWindow : public QDialog {
    Q_OBJECT
public:
    AnalysisWindow(AnalysisContext& context, QWidget* parent = nullptr);
    ~AnalysisWindow() override;

    const AnalysisSession& Session() const { return session_; }
    QTabWidget* Tabs() const { return tabs_; }
    QLabel* GuidanceText() const { return guidance_; }
    QLabel* DisclaimerText() const { return disclaimer_; }
    BodyConditionPage* BodyPage() const { return body_; }
    ChartsPage* Charts() const { return charts_; }
    MeridianListPage* MeridianAnalysisPage() const { return meridianAnalysis_; }
    MeridianListPage* PrescriptionPage() const { return prescriptions_; }
    MeridianListPage* HealthAdvicePage() const { return advice_; }
    ProgrammesPage* Programmes() const { return programmes_; }
    QPlainTextEdit* TreatmentRecord() const { return treatment_; }
    PrintPage* Print() const { return print_; }
    QGroupBox* MakerProgrammes() const { return makerProgrammes_; }
    QListWidget* MakerProgrammeList() const { return makerList_; }
    QPushButton* LeaveButton() const { return leave_; }

    // Closing: remembers the page, stores print options and balance mode, writes the
    // treatment record.
    void done(int result) override;

    // The report of the measurement on display, as "打  印" and "输出PDF" print it.
    ReportContent MakeReportContent() const;
    // The patient summary of the measurement on display, as "患者摘要" prints it. Database
    // errors are thrown.
    PatientSummary MakeSummary() const;
    // "输出PDF" asks this for the file (given the suggested name) instead of the save
    // dialog; an empty answer cancels.
    void SetPdfFileChooser(std::function<QString(const QString&)> chooser) {
        pdfFileChooser_ = std::move(chooser);
    }
    // Shows the subject's stored measurement with that MKEY, as choosing it in the record
    // list does; false when it is not among them or not complete.
    bool ShowStoredMeasurement(std::int64_t mkey);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* BuildTreatmentPage();
    void Open();
    void ShowRecord();
    void FillRecordLists();
    void RecordChosen(int row);
    void PageChanged(int page);
    void MeridianEntryChosen(MeridianList list, int index);
    void ApplySelections(const ListSelections& selections);
    void ShowKnowledgeTexts();
    void PasteIntoTreatmentRecord(const QString& text);
    void PlaceMakerProgrammes();
    void FillProgrammeLists();
    void ShowUserProgramme(int index);
    void StartCustomKey(int k);
    void MakerProgrammeChosen(int row);
    // The first status panel: the page's guidance, on the advice pages with what the advice
    // buttons wait for.
    void RefreshGuidance();
    void ShowPanelTopic(MeridianListPage* page, const QString& topic);
    void ShowMakerAdvice(MeridianList list, int button);
    MeridianListPage* PageOf(MeridianList list) const;
    void ReportDatabaseError(const std::exception& error);
    // Reports the outcome's failure, if any; true when the action was done.
    bool Reported(const records::Outcome& outcome);
    void PrintReport();
    void ExportPdf();
    void PrintSummary();
    // While the report header is unset, asks once in the run whether to fill it in; the
    // print goes on either way.
    void AskReportHeader();
    void ExportSummaryPdf();
    // The file chosen for a PDF (given the suggested name); empty when cancelled.
    QString ChoosePdfFile(const std::string& suggested);
    // The paper and orientation chosen with "打印设定", A4 upright before any choice.
    QPageLayout ChosenPageLayout() const;
    void OpenHistory();
    // The matching programmes and the knowledge base the text pages print.
    std::vector<ReportProgramme> ReportProgrammes() const;
    KnowledgeTexts* ReportKnowledge() const;

    AnalysisContext& context_;
    AnalysisSession session_;
    std::unique_ptr<TableKnowledgeTexts> reportKnowledge_;
    records::DateTimeFormat format_;
    QTabWidget* tabs_;
    BodyConditionPage* body_;
    ChartsPage* charts_;
    MeridianListPage* meridianAnalysis_;
    MeridianListPage* prescriptions_;
    MeridianListPage* advice_;
    ProgrammesPage* programmes_;
    QPlainTextEdit* treatment_;
    PrintPage* print_;
    QGroupBox* makerProgrammes_;
    QListWidget* makerList_;
    QPushButton* leave_;
    QLabel* guidance_;
    QLabel* disclaimer_;
    QString chartStatus_;
    bool closed_ = false;
    std::function<QString(const QString&)> pdfFileChooser_;
};

}  // namespace olva

/*
 * The modal analysis window shows eight tab pages over an AnalysisSession. The session holds the
 * measurement on display, the subject's stored rows, the matched programmes and the treatment
 * record. The constructor builds the pages and connects their signals to handlers, then calls
 * Open, which loads the session, restores the remembered page and fills every page. Each user
 * action (choosing a stored row, a meridian entry, a programme or an advice button) first asks the
 * session, then updates panels, captions and guidance from what it returns. done stores the page
 * and the options and closes the session once.
 */
#include "analysis/ui/analysiswindow.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QPixmap>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "display/analysisdisplay.h"
#include "analysis/session/recordlist.h"
#include "analysis/ui/bodyconditionpage.h"
#include "analysis/ui/chartspage.h"
#include "analysis/ui/meridianlistpage.h"
#include "analysis/ui/printpage.h"
#include "analysis/ui/programmespage.h"
#include "analysis/ui/qtcolour.h"
#include "analysis/ui/recordlistview.h"
#include "analysis/ui/textpanel.h"
#include "charts/ui/chartpanel.h"
#include "programmes/programmestore.h"
#include "records/failure.h"
#include "widgets/captions.h"
#include "widgets/qtformat.h"
#include "widgets/screenfit.h"

namespace olva {
namespace {

// The caption of the first explanation panel of pages 3 to 5.
const char* const kDetailsCaption = "详细说明";

}  // namespace

// The session and its clock lambda hold the context by reference, so the context must outlive the
// window.
AnalysisWindow::AnalysisWindow(AnalysisContext& context, QWidget* parent)
    : QDialog(parent),
      context_(context),
      session_({context.db, context.record, context.subject, context.meridians, context.maker,
                [&context] { return context.Now(); }, context.knowledge}),
      format_(SystemDateTimeFormat()) {
    setWindowTitle("资料分析");
    setModal(true);

    tabs_ = new QTabWidget(this);
    body_ = new BodyConditionPage(tabs_);
    charts_ = new ChartsPage(context.choices, tabs_);
    meridianAnalysis_ =
        new MeridianListPage({"辨证项目", "单经络分析", {kDetailsCaption, "良导络辨证"}, {}, {}}, tabs_);
    prescriptions_ = new MeridianListPage({"辨证项目",
                                           "医方建议",
                                           {"详细说明"},
                                           {"针  灸", "汉  方", "按  摩"},
                                           {false, false, true}},
                                          tabs_);
    advice_ = new MeridianListPage({"食疗项目",
                                    "食物疗法表列",
                                    {"详细说明"},
                                    {"营养素", "禁  忌", "药  膳", "花草茶", "按  摩"},
                                    {}},
                                   tabs_);
    programmes_ = new ProgrammesPage(tabs_);
    print_ = new PrintPage(tabs_);
    // This order fixes the tab indices that kChartsPage and the remembered choices.page refer to.
    // BuildTreatmentPage also creates treatment_, which a connection below uses.
    QWidget* pages[kAnalysisPageCount] = {
        body_,   charts_,     meridianAnalysis_,    prescriptions_,
        advice_, programmes_, BuildTreatmentPage(), print_};
    // On a small screen a page larger than the room scrolls; the close button stays below.
    for (int page = 0; page < kAnalysisPageCount; ++page) {
        tabs_->addTab(ScrollingPage(pages[page], tabs_), Q(AnalysisPageCaption(page)));
    }

    // The box is a child of tabs_ rather than a page, so it can float over whichever page shows
    // it. It stays hidden until PageChanged shows it and PlaceMakerProgrammes positions it.
    makerProgrammes_ = new QGroupBox("多经络分析", tabs_);
    makerList_ = new QListWidget(makerProgrammes_);
    auto* makerLayout = new QVBoxLayout(makerProgrammes_);
    makerLayout->addWidget(makerList_);
    makerProgrammes_->setAutoFillBackground(true);
    makerProgrammes_->hide();

    leave_ = new QPushButton(kLeaveCaption, this);
    leave_->setAutoDefault(false);
    leave_->setMinimumSize(110, 34);
    // Every way of closing ends in done, which keeps the page and options.
    connect(leave_, &QPushButton::clicked, this, &QDialog::accept);

    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    guidance_ = new QLabel(status);
    disclaimer_ = new QLabel(Q(AnalysisDisclaimer()), status);
    disclaimer_->setStyleSheet("color: rgb(128,0,0);");
    status->addWidget(guidance_, 1);
    status->addPermanentWidget(disclaimer_);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(leave_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->addWidget(tabs_, 1);
    layout->addLayout(bottom);
    layout->addWidget(status);
    FitToScreen(*this, QSize(1230, 790));

    connect(tabs_, &QTabWidget::currentChanged, this, &AnalysisWindow::PageChanged);
    connect(body_->Records(), &RecordListView::rowChosen, this, &AnalysisWindow::RecordChosen);
    connect(charts_->Records(), &RecordListView::rowChosen, this, &AnalysisWindow::RecordChosen);
    // The chart status is stored even while another page is on top, so PageChanged can bring it
    // back on return to the charts page.
    connect(charts_, &ChartsPage::statusTextChanged, this, [this](const QString& text) {
        chartStatus_ = text;
        if (tabs_->currentIndex() == kChartsPage) guidance_->setText(text);
    });
    connect(meridianAnalysis_, &MeridianListPage::entryChosen, this,
            [this](int i) { MeridianEntryChosen(MeridianList::kAnalysis, i); });
    connect(prescriptions_, &MeridianListPage::entryChosen, this,
            [this](int i) { MeridianEntryChosen(MeridianList::kPrescription, i); });
    connect(advice_, &MeridianListPage::entryChosen, this,
            [this](int i) { MeridianEntryChosen(MeridianList::kFood, i); });
    for (MeridianListPage* page : {meridianAnalysis_, prescriptions_, advice_}) {
        connect(page, &MeridianListPage::pasted, this, &AnalysisWindow::PasteIntoTreatmentRecord);
    }
    connect(programmes_, &ProgrammesPage::pasted, this, &AnalysisWindow::PasteIntoTreatmentRecord);
    connect(programmes_, &ProgrammesPage::programmeChosen, this, &AnalysisWindow::ShowUserProgramme);
    connect(programmes_, &ProgrammesPage::customKeyPressed, this, &AnalysisWindow::StartCustomKey);
    connect(makerList_, &QListWidget::currentRowChanged, this, &AnalysisWindow::MakerProgrammeChosen);
    connect(prescriptions_, &MeridianListPage::adviceChosen, this,
            [this](int i) { ShowMakerAdvice(MeridianList::kPrescription, i); });
    connect(advice_, &MeridianListPage::adviceChosen, this,
            [this](int i) { ShowMakerAdvice(MeridianList::kFood, i); });
    connect(print_->PrintButton(), &QPushButton::clicked, this, &AnalysisWindow::PrintReport);
    connect(print_->PdfButton(), &QPushButton::clicked, this, &AnalysisWindow::ExportPdf);
    connect(print_->SummaryPrintAction(), &QAction::triggered, this, &AnalysisWindow::PrintSummary);
    connect(print_->SummaryPdfAction(), &QAction::triggered, this,
            &AnalysisWindow::ExportSummaryPdf);
    connect(body_->HistoryButton(), &QPushButton::clicked, this, &AnalysisWindow::OpenHistory);
    // The history button is hidden altogether without an openHistory callback; Open then enables
    // it only for a known subject.
    body_->HistoryButton()->setVisible(static_cast<bool>(context.openHistory));
    // Every user edit goes straight into the session. Code that sets the text itself blocks this
    // signal, so a refill is not stored back as an edit.
    connect(treatment_, &QPlainTextEdit::textChanged, this,
            [this] { session_.EditTreatmentRecord(S(treatment_->toPlainText())); });

    charts_->Panel()->SetMessagePresenter(&context.messages);
    if (!context.pictureFolder.empty()) {
        charts_->Panel()->SetPictureFolder(QString::fromStdString(context.pictureFolder.string()));
    }
    // Open runs only after every page exists and is connected, because it fills pages and calls
    // handlers directly.
    Open();
}

AnalysisWindow::~AnalysisWindow() = default;

// Creates the treatment-record page and sets treatment_; the constructor must call it before
// connecting to treatment_.
QWidget* AnalysisWindow::BuildTreatmentPage() {
    auto* page = new QWidget(tabs_);
    auto* caption = new QLabel("处置记录", page);
    caption->setStyleSheet("color: rgb(0,0,128); font-weight: bold;");
    treatment_ = new QPlainTextEdit(page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(caption);
    layout->addWidget(treatment_, 1);
    return page;
}

void AnalysisWindow::Open() {
    // The current measurement with its notes is copied and analysed, the programmes are
    // matched and the subject's stored measurements listed; a list that could not be read
    // leaves both record lists disabled.
    bool listed = true;
    try {
        session_.Open();
    } catch (const store::DatabaseError& e) {
        listed = false;
        ReportDatabaseError(e);
    }
    // The lists are filled even after a read failure, then disabled below, so they show what the
    // session holds but cannot be chosen from.
    FillRecordLists();
    body_->HistoryButton()->setEnabled(session_.HasSubject() && context_.openHistory);
    if (!listed) {
        body_->Records()->setEnabled(false);
        charts_->SetRecordListEnabled(false);
    }
    // Without the knowledge base the explanation panels stay empty.
    if (Reported(session_.OpenKnowledge()) && session_.HasKnowledge()) {
        reportKnowledge_ = std::make_unique<TableKnowledgeTexts>(*session_.Knowledge());
    }

    // The page open when the window was last closed, with its guidance.
    const int page = std::clamp(context_.choices.page, 0, kAnalysisPageCount - 1);
    {
        // Blocking stops setCurrentIndex from calling PageChanged itself. The explicit call below
        // then runs exactly once, even when the index did not change and no signal would fire.
        const QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(page);
    }
    PageChanged(page);

    // The chart last chosen, the body-condition page, the three meridian lists with their
    // first entries chosen and explained, and the programme lists.
    ShowRecord();

    // The print options and the balance-figure mode kept in the settings.
    print_->SetOptions(ParsePrintOptions(context_.options.printOptions));
    body_->SetBalanceFigureMode(context_.options.balanceFigureMode);
}

void AnalysisWindow::FillRecordLists() {
    // Both record lists get the same entries, the row on display as selection, and no unfinished
    // mark.
    const std::vector<RecordListEntry> entries = MakeRecordList(session_.Rows(), format_);
    const bool enabled = session_.RecordListEnabled();
    for (RecordListView* list : {body_->Records(), charts_->Records()}) {
        list->SetEntries(entries);
        list->ShowSelection(session_.ShownRow(), false);
        list->setEnabled(enabled);
    }
    charts_->SetRecordListEnabled(enabled);
}

void AnalysisWindow::OpenHistory() {
    if (!context_.openHistory || !session_.HasSubject()) return;
    const std::string number = session_.Subject().CustNo;
    // When the history window closes without a choice, the window stays as it was.
    if (const std::optional<std::int64_t> mkey = context_.openHistory(number)) {
        ShowStoredMeasurement(*mkey);
    }
}

// Finds the row with this MKEY and chooses it as a click would. Returns true only if the session
// then shows that row, and false when no row matches or the session kept another row on display.
bool AnalysisWindow::ShowStoredMeasurement(std::int64_t mkey) {
    const std::vector<records::MeasurementRow>& rows = session_.Rows();
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (rows[row].MKEY != mkey) continue;
        RecordChosen(static_cast<int>(row));
        return session_.ShownRow() == static_cast<int>(row);
    }
    return false;
}

// Refills every page from the session's measurement on display, in this order: charts and body,
// the three meridian lists, the programme lists, the initial selections, then cleared panels with
// advice disabled. Knowledge texts follow for the selections just made, and the treatment editor
// is last.
void AnalysisWindow::ShowRecord() {
    const MeasurementRecord& record = session_.Shown();
    const EnergyIndices& indices = session_.Indices();
    charts_->Show(MakeChartInput(indices, record, session_.Subject(), context_.meridians.Order()),
                  indices.LowEnergy);
    body_->Show({record, session_.Subject(), indices, context_.meridians, context_.Now(), format_});

    meridianAnalysis_->SetEntries(session_.AnalysisEntries());
    advice_->SetEntries(session_.FoodEntries());
    prescriptions_->SetEntries(session_.PrescriptionEntries());
    FillProgrammeLists();
    ApplySelections(InitialSelections(session_));
    for (MeridianListPage* page : {meridianAnalysis_, prescriptions_, advice_}) {
        page->ClearPanels();
        page->SetAdviceEnabled(false);
    }
    ShowKnowledgeTexts();

    // Blocked so the session's own treatment text is not sent back to it as an edit.
    const QSignalBlocker block(treatment_);
    treatment_->setPlainText(QString::fromStdString(session_.TreatmentRecord()));
}

void AnalysisWindow::RecordChosen(int row) {
    AnalysisSession::Choice choice = AnalysisSession::Choice::kUnchanged;
    try {
        choice = session_.ChooseRecord(row);
    } catch (const store::DatabaseError& e) {
        // After a read failure both lists go back to the row still on display, and nothing else
        // changes.
        ReportDatabaseError(e);
        for (RecordListView* list : {body_->Records(), charts_->Records()}) {
            list->ShowSelection(session_.ShownRow(), false);
        }
        return;
    }
    // An unfinished row stays selected and marked in both lists though the display does not
    // change; otherwise the selection follows the session's row. Only kLoaded refills the pages.
    const bool unfinished = choice == AnalysisSession::Choice::kUnfinished;
    const int selected = unfinished ? row : session_.ShownRow();
    for (RecordListView* list : {body_->Records(), charts_->Records()}) {
        list->ShowSelection(selected, unfinished);
    }
    if (choice == AnalysisSession::Choice::kLoaded) ShowRecord();
}

// Sets the guidance for the page, shows the floating maker list where ProgrammeListFloatsOver
// allows, and enables the advice buttons while a maker programme is on display.
void AnalysisWindow::PageChanged(int page) {
    if (page == kChartsPage && !chartStatus_.isEmpty()) {
        guidance_->setText(chartStatus_);
    } else {
        guidance_->setText(Q(AnalysisStatusGuidance(page, session_.MakerShown() != nullptr)));
    }
    makerProgrammes_->setVisible(ProgrammeListFloatsOver(page));
    for (MeridianListPage* p : {meridianAnalysis_, prescriptions_, advice_}) {
        p->SetAdviceEnabled(session_.MakerShown() != nullptr);
    }
    if (makerProgrammes_->isVisible()) {
        PlaceMakerProgrammes();
        // raise keeps the box above the page widget it overlaps.
        makerProgrammes_->raise();
    }
    // Leaving the charts page hides its record list.
    if (page != kChartsPage) charts_->SetRecordListShown(false);
}

// The three current selections go to the session with the new choice, and the resulting selections
// are applied before the knowledge texts are read for them. Any chosen maker programme is then
// dropped, so the advice buttons wait for a new one and the captions return to "详细说明".
void AnalysisWindow::MeridianEntryChosen(MeridianList list, int index) {
    const ListSelections current{meridianAnalysis_->Selected(), advice_->Selected(),
                                 prescriptions_->Selected()};
    ApplySelections(SelectionsAfterChoosing(session_, current, list, index));
    ShowKnowledgeTexts();
    // The maker's programme list loses its choice and the advice buttons wait for one.
    {
        // Blocked so clearing the row does not call MakerProgrammeChosen.
        const QSignalBlocker block(makerList_);
        makerList_->setCurrentRow(-1);
        makerList_->clearSelection();
    }
    session_.ForgetMakerProgramme();
    for (MeridianListPage* page : {meridianAnalysis_, prescriptions_, advice_}) {
        page->SetAdviceEnabled(false);
    }
    for (MeridianListPage* p : {meridianAnalysis_, prescriptions_, advice_}) {
        ShowPanelTopic(p, kDetailsCaption);
    }
    RefreshGuidance();
}

void AnalysisWindow::RefreshGuidance() {
    const int page = tabs_->currentIndex();
    // The charts page keeps its own status text, set by statusTextChanged.
    if (page != kChartsPage) {
        guidance_->setText(Q(AnalysisStatusGuidance(page, session_.MakerShown() != nullptr)));
    }
}

// The topic is used only while a maker programme is on display; otherwise the caption returns to
// kDetailsCaption whatever topic is passed.
void AnalysisWindow::ShowPanelTopic(MeridianListPage* page, const QString& topic) {
    // While a programme of "多经络分析" is on display the first panel of pages 3 to 5 names
    // what it shows: "营养素 — 肝郁气滞".
    const TherapyProgramme* shown = session_.MakerShown();
    page->Panel(0)->Caption()->setText(
        shown ? Q(MakerAdviceCaption(S(topic), shown->ProName)) : QString(kDetailsCaption));
}

void AnalysisWindow::FillProgrammeLists() {
    for (MeridianListPage* p : {meridianAnalysis_, prescriptions_, advice_}) {
        ShowPanelTopic(p, kDetailsCaption);
    }
    QStringList user;
    // List rows follow the session's vectors, so a row number is the programme's index in
    // UserProgrammes or MakerProgrammes.
    for (const TherapyProgramme& p : session_.UserProgrammes()) user << Q(p.ProName);
    programmes_->SetProgrammes(user);
    // Blocked so clearing and refilling the maker list does not call MakerProgrammeChosen; no row
    // is left chosen.
    const QSignalBlocker block(makerList_);
    makerList_->clear();
    for (const TherapyProgramme& p : session_.MakerProgrammes()) makerList_->addItem(Q(p.ProName));
    makerList_->setCurrentRow(-1);
}

void AnalysisWindow::ShowUserProgramme(int index) {
    const std::vector<TherapyProgramme>& list = session_.UserProgrammes();
    // Out-of-range indices, such as -1 for no choice, are ignored.
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    const TherapyProgramme& p = list[index];
    QPixmap picture;
    // A missing picture (empty bytes) or a failed read leaves an empty pixmap; the programme's
    // text and keys still show.
    try {
        const std::string bytes = session_.UserProgrammePicture(p.MKEY);
        if (!bytes.empty()) {
            picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                                 static_cast<uint>(bytes.size()));
        }
    } catch (const store::DatabaseError& e) {
        ReportDatabaseError(e);
    }
    std::array<ProgrammesPage::KeyState, 4> keys;
    // Keys are numbered 1 to 4 and stored at 0 to 3. A key is active when the session has
    // something to start for it, and its caption comes from ProScrp.
    for (int k = 1; k <= 4; ++k) {
        keys[k - 1] = {session_.UserProgrammeKey(index, k).has_value(), Q(p.ProScrp[k - 1])};
    }
    programmes_->ShowProgramme(Q(p.ProData), picture, p.ProScal, keys);
}

void AnalysisWindow::StartCustomKey(int k) {
    // Only a press of the key starts its program; nothing of a programme runs by itself.
    const std::optional<programmes::CustomKeyLaunch> key =
        session_.UserProgrammeKey(programmes_->List()->currentRow(), k);
    if (key && context_.launch) context_.launch(key->program, key->parameters);
}

void AnalysisWindow::MakerProgrammeChosen(int row) {
    // When the session gives no programme for the row, nothing on the pages changes.
    const TherapyProgramme* p = session_.ChooseMakerProgramme(row);
    if (!p) return;
    for (MeridianListPage* page : {meridianAnalysis_, prescriptions_, advice_}) {
        page->ClearPanels();
    }
    // The first panel of each page shows the programme: its text on the analysis page, and its
    // first ProMed and ProHel texts on the other two, which matches advice button 0 being pressed.
    meridianAnalysis_->Panel(0)->Text()->setPlainText(Q(p->ProData));
    prescriptions_->Panel(0)->Text()->setPlainText(Q(p->ProMed[0]));
    advice_->Panel(0)->Text()->setPlainText(Q(p->ProHel[0]));
    prescriptions_->PressAdvice(0);
    advice_->PressAdvice(0);
    for (MeridianListPage* page : {meridianAnalysis_, prescriptions_, advice_}) {
        page->SetAdviceEnabled(true);
        // Clearing the meridian selection makes the panels stand for the programme rather than for
        // an entry.
        page->Select(-1);
        page->Paste()->Refresh();
    }
    ShowPanelTopic(meridianAnalysis_, kDetailsCaption);
    for (MeridianListPage* page : {prescriptions_, advice_}) {
        // Each caption pairs the pressed button's caption with the programme's name.
        ShowPanelTopic(page, page->AdviceButton(0)->text());
    }
    RefreshGuidance();
}

MeridianListPage* AnalysisWindow::PageOf(MeridianList list) const {
    switch (list) {
        case MeridianList::kAnalysis:
            return meridianAnalysis_;
        case MeridianList::kFood:
            return advice_;
        case MeridianList::kPrescription:
            return prescriptions_;
    }
    // Reached only for a value outside the three cases.
    return meridianAnalysis_;
}

void AnalysisWindow::ShowMakerAdvice(MeridianList list, int button) {
    const std::optional<std::string> text = session_.MakerAdvice(list, button);
    // Without advice text for that list and button, for instance when no maker programme is on
    // display, the page keeps what it shows.
    if (!text) return;
    MeridianListPage* page = PageOf(list);
    page->Panel(0)->Clear();
    page->Panel(0)->Text()->setPlainText(Q(*text));
    page->PressAdvice(button);
    page->Paste()->Refresh();
    ShowPanelTopic(page, page->AdviceButton(button)->text());
}

void AnalysisWindow::ApplySelections(const ListSelections& s) {
    // ListSelections calls the food list `food`; its page is advice_.
    meridianAnalysis_->Select(s.analysis);
    advice_->Select(s.food);
    prescriptions_->Select(s.prescription);
}

void AnalysisWindow::ShowKnowledgeTexts() {
    // Without a knowledge base the panels keep whatever the pages already hold.
    if (!session_.HasKnowledge()) return;
    const ListSelections selected{meridianAnalysis_->Selected(), advice_->Selected(),
                                  prescriptions_->Selected()};
    KnowledgePanels panels;
    // A failure keeps the panels as they were.
    if (!Reported(session_.SelectedKnowledge(selected, panels))) return;
    // Only the analysis page uses a second panel, index 1; the other pages fill panel 0.
    meridianAnalysis_->ShowLines(0, panels.analysis.main);
    meridianAnalysis_->ShowLines(1, panels.analysis.second);
    advice_->ShowLines(0, panels.food);
    prescriptions_->ShowLines(0, panels.prescription);
}

void AnalysisWindow::PasteIntoTreatmentRecord(const QString& text) {
    // The session decides how the text joins the record. The editor is then refilled from the
    // session with its signal blocked, so the paste is not stored twice.
    session_.PasteIntoTreatmentRecord(S(text));
    const QSignalBlocker block(treatment_);
    treatment_->setPlainText(QString::fromStdString(session_.TreatmentRecord()));
}

void AnalysisWindow::PlaceMakerProgrammes() {
    // Over the room the three pages leave on their right.
    QWidget* page = tabs_->currentWidget();
    // The area is in tabs_ coordinates because the box is a child of tabs_. Example: a page at
    // (4,30) sized 1200×700 has right() 1203, so the box goes to x 961, y 38, width 236 and height
    // 684.
    const QRect area(page->mapTo(tabs_, QPoint(0, 0)), page->size());
    const int width = 236;
    makerProgrammes_->setGeometry(area.right() - width - 6, area.top() + 8, width,
                                  area.height() - 16);
}

void AnalysisWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The box is not in a layout, so it is moved by hand whenever the window's size changes.
    if (makerProgrammes_->isVisible()) PlaceMakerProgrammes();
}

void AnalysisWindow::ReportDatabaseError(const std::exception& error) {
    records::FailureReporter(context_.messages, context_.playTone).Report(error);
}

// The reporter's Check result is taken as success. Callers go ahead on true, and on false the
// reporter has already told the user.
bool AnalysisWindow::Reported(const records::Outcome& outcome) {
    return records::FailureReporter(context_.messages, context_.playTone).Check(outcome);
}

void AnalysisWindow::done(int result) {
    // done can be reached more than once, so closed_ makes storing the page and options and
    // closing the session happen a single time. A failed session close is reported, but the window
    // still closes.
    if (!closed_) {
        closed_ = true;
        context_.choices.page = tabs_->currentIndex();
        if (context_.storeOptions) {
            context_.storeOptions(
                {PrintOptionsText(print_->Options()), body_->BalanceFigureMode()});
        }
        try {
            session_.Close();
        } catch (const store::DatabaseError& e) {
            ReportDatabaseError(e);
        }
    }
    QDialog::done(result);
}

}  // namespace olva

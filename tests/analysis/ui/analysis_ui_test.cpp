// The analysis window on the offscreen platform over a fresh in-memory main database.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include "analysis/ui/analysisentry.h"
#include "analysis/ui/analysiswindow.h"
#include "analysis/ui/balancetablepanel.h"
#include "analysis/ui/bodyconditionpage.h"
#include "analysis/ui/chartspage.h"
#include "widgets/bar.h"
#include "widgets/lamp.h"
#include "analysis/ui/meridianlistpage.h"
#include "analysis/ui/printpage.h"
#include "analysis/ui/recordlistview.h"
#include "analysis/ui/textpanel.h"
#include "analysis/ui/valuetablepanel.h"
#include "analysiswindowfixture.h"
#include "support/fullfolder.h"
#include "charts/ui/chartpanel.h"

using namespace olva;
using olva::test::AnalysisWindowFixture;

namespace {

// Every measurement in these tests is taken at the same time of day in one month, so a larger d is
// always a later measurement.
double Day(int d) { return EncodeDateTime({2026, 4, d, 9, 15, 0}); }

// A subject "A001" with three stored measurements, newest first: incomplete (Day 3),
// mixed states (Day 2, notes "中间"), even at 40 (Day 1, notes "旧记录"). The mixed one is
// the current measurement.
struct ThreeRecords : AnalysisWindowFixture {
    // Measurements are stored oldest first. The record list shows them newest first, so latest is
    // row 0, middle is row 1 and older is row 2.
    ThreeRecords() {
        subjectKey = data.AddSubject("A001", "王小明");
        MeasurementRecord old = test::EvenRecord(Day(1), 40);
        old.MEMO1 = "旧记录";
        older = data.Store(subjectKey, old);
        MeasurementRecord mixed = test::MixedStatesRecord(Day(2));
        mixed.MEMO1 = "中间";
        middle = data.Store(subjectKey, mixed);
        MeasurementRecord unfinished = test::EvenRecord(Day(3), 45);
        // A single zero point makes the measurement incomplete. In the list, that row gets the "*"
        // mark.
        unfinished.ME[10] = 0;
        latest = data.Store(subjectKey, unfinished);
        // The middle measurement, not the newest one, becomes the current one. The tests can then
        // move both to an older and to a newer row.
        MakeCurrent(subjectKey, middle);
    }
    // These hold the MKEYs returned by Store, and tests compare them with the measurement the
    // session shows.
    std::int64_t subjectKey = 0;
    std::int64_t older = 0;
    std::int64_t middle = 0;
    std::int64_t latest = 0;
};

// Returns the foreground colour of a cell. The cell must already hold an item.
QColor CellColour(QTableWidget* table, int row, int column) {
    return table->item(row, column)->foreground().color();
}

}  // namespace

class AnalysisUiTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithoutSubjectOnAnEmptyDisabledRecordList();
    void incompleteLatestRowIsStarredAndShowsUnfinished();
    void treatmentRecordIsWrittenBeforeTheNextRecordLoads();
    void closingStoresPageOptionsModeAndNotes();
    void firstPageShowsValuesRangesColoursAndTables();
    void balanceFigureModeChangesAtOnce();
    void valueTableToggleAndReturnToValues();
    void chartButtonsFollowTheGroupAndRememberTheirChart();
    void recordListOverTheChartsShowsAndHides();
    void guidanceAndFloatingListFollowThePage();
    void meridianListsStayInStep();
    void pasteAppendsTheSelectionToTheTreatmentRecord();
    void printOptionsFromAllOnesAndZeros();
    void printOptionsDefaultAndDependentOptions();
    void headerSpaceUnitConvertsFromMillimetres();
    void incompleteCurrentMeasurementIsNotOpened();
    void printerSetupOpensThePrintDialog();
    void aDatabaseErrorAtOpeningIsReportedAndTheAnalysisShown();
    void anUnreadableChartPictureIsReportedOnce();
    void knowledgeTextsShowForTheChosenEntries();
    void aKnowledgeBaseWithoutARowKeepsThePreviousTexts();
    void anUnreadableKnowledgeBaseIsReportedAndThePanelsStayEmpty();
    void printAndPdfButtonsPrintTheReport();
    void historyButtonNeedsTheHookAndASubject();
    void summaryButtonPrintsOnePageAndEveryPrintAsksForTheHeader();
    void aVisitChosenInTheHistoryIsShownHere();
    void aDamagedMakersProgrammeFileIsNamedWithWhatToDo();
};

// The subject is stored but never made current. The window therefore opens with no subject, an
// empty and disabled record list, and the fixture's even record at 50.
void AnalysisUiTest::opensWithoutSubjectOnAnEmptyDisabledRecordList() {
    AnalysisWindowFixture f;
    f.data.AddSubject("A001", "王小明");
    f.record = test::EvenRecord(Day(5), 50);
    AnalysisWindow w(f.Context());
    QCOMPARE(w.windowTitle(), QString("资料分析"));
    RecordListView* list = w.BodyPage()->Records();
    QCOMPARE(list->Table()->rowCount(), 0);
    QVERIFY(!list->isEnabled());
    QVERIFY(!w.Charts()->LoadRecordsButton()->isEnabled());
    QCOMPARE(w.Charts()->Records()->Table()->rowCount(), 0);
    QVERIFY(f.messages.shown.empty());
    QCOMPARE(w.BodyPage()->SubjectField("编号:")->text(), QString());
    QCOMPARE(w.BodyPage()->Assessment(0).values->text(), QString(" 50.0"));
    // An even measurement balances at 10.0 everywhere: bracketed and blue.
    QTableWidget* balances = w.BodyPage()->Balances()->Table();
    // In an even measurement every state is 0. The balance cell at row 4, column 2 therefore reads
    // 10.0, in brackets, in pure blue.
    QCOMPARE(balances->item(4, 2)->text(), QString("[10.0]"));
    QCOMPARE(CellColour(balances, 4, 2), QColor(0, 0, 255));
}

// The incomplete newest row can be selected and shows as unfinished in both record lists. It is
// never analysed, so the shown measurement and its values stay as they were.
void AnalysisUiTest::incompleteLatestRowIsStarredAndShowsUnfinished() {
    ThreeRecords f;
    AnalysisWindow w(f.Context());
    RecordListView* list = w.BodyPage()->Records();
    QVERIFY(list->isEnabled());
    QCOMPARE(list->Table()->rowCount(), 3);
    QCOMPARE(list->Table()->item(0, 0)->text(), QString("*1"));
    QCOMPARE(list->Table()->item(1, 0)->text(), QString("2"));
    // Row 1 is the middle measurement, which is the current one.
    QCOMPARE(list->SelectedRow(), 1);  // the current measurement
    QVERIFY(!list->UnfinishedShown());
    const QString averageBefore = w.BodyPage()->Assessment(0).values->text();

    list->Table()->setCurrentCell(0, 0);
    QVERIFY(list->UnfinishedShown());
    QVERIFY(w.Charts()->Records()->UnfinishedShown());
    // Selecting an unfinished row turns the highlighted text red. A complete row turns it back to
    // blue.
    QCOMPARE(list->Table()->palette().color(QPalette::HighlightedText), QColor(255, 0, 0));
    QCOMPARE(list->SelectedRow(), 0);
    QCOMPARE(w.Session().Shown().MKEY, f.middle);
    QCOMPARE(w.BodyPage()->Assessment(0).values->text(), averageBefore);

    list->Table()->setCurrentCell(2, 0);
    QVERIFY(!list->UnfinishedShown());
    QCOMPARE(list->Table()->palette().color(QPalette::HighlightedText), QColor(0, 0, 255));
    QCOMPARE(w.Session().Shown().MKEY, f.older);
    // Selecting row 2 runs a fresh analysis of the older record, whose points are all 40.
    QCOMPARE(w.BodyPage()->Assessment(0).values->text(), QString(" 40.0"));
    // The copy of the list over the charts follows the selection made in the first page's list.
    QCOMPARE(w.Charts()->Records()->SelectedRow(), 2);
    QVERIFY(f.messages.shown.empty());
}

// Changing the selection must first write the edited notes to the middle measurement's row and to
// the fixture's current record. Only then are the older measurement's notes loaded and the changed
// flag cleared.
void AnalysisUiTest::treatmentRecordIsWrittenBeforeTheNextRecordLoads() {
    ThreeRecords f;
    AnalysisWindow w(f.Context());
    QCOMPARE(w.TreatmentRecord()->toPlainText(), QString("中间"));
    w.TreatmentRecord()->selectAll();
    // insertPlainText over a full selection replaces the text the way typing does. This sets the
    // session's changed flag, which setPlainText on its own is not shown to do here.
    w.TreatmentRecord()->insertPlainText("头痛");  // as typed over the selection
    QVERIFY(w.Session().TreatmentChanged());
    // Chosen from the copy of the list over the charts.
    w.Charts()->Records()->Table()->setCurrentCell(2, 0);
    QCOMPARE(f.data.StoredNotes(f.middle), std::string("头痛"));
    QCOMPARE(f.record.MEMO1, std::string("头痛"));
    QCOMPARE(w.TreatmentRecord()->toPlainText(), QString("旧记录"));
    QVERIFY(!w.Session().TreatmentChanged());
    QCOMPARE(w.BodyPage()->Records()->SelectedRow(), 2);
}

// The page and the balance figure mode given in the context are applied at opening. Leaving writes
// them back, together with the print options and the notes, and saves the settings exactly once.
void AnalysisUiTest::closingStoresPageOptionsModeAndNotes() {
    ThreeRecords f;
    f.choices.page = 6;
    f.settings.analysis.balanceFigureMode = 2;
    AnalysisWindow w(f.Context());
    QCOMPARE(w.Tabs()->currentIndex(), 6);
    QCOMPARE(w.BodyPage()->BalanceFigureMode(), 2);
    w.TreatmentRecord()->setPlainText("复诊, 腰痛减轻");
    w.Print()->Box(kBoxTreatmentRecord)->setChecked(true);
    w.BodyPage()->BalanceFigureChoice()->setCurrentIndex(0);
    w.Tabs()->setCurrentIndex(3);
    w.LeaveButton()->click();
    QVERIFY(!w.isVisible());
    QCOMPARE(f.choices.page, 3);
    QCOMPARE(f.settings.analysis.balanceFigureMode, 0);
    // The option string holds 42 characters. The leading '0' is compact data, and the next three
    // '1's are the three boxes that are checked by default, as the two print option tests below
    // show.
    QCOMPARE(f.settings.analysis.printOptions,
             std::string("011100000010000000000000000000100000201111"));
    QCOMPARE(f.settingsSaved, 1);
    QCOMPARE(f.data.StoredNotes(f.middle), std::string("复诊, 腰痛减轻"));
    QCOMPARE(f.record.MEMO1, std::string("复诊, 腰痛减轻"));
    // The settings were already saved on leaving. Rejecting the closed window must not count a
    // second save.
    w.reject();  // a second close does not save twice
    QCOMPARE(f.settingsSaved, 1);
}

// A female subject and MeVota set change the subject block. The sex shows in red, and the
// measurement mode reads high potential, with its note shown.
void AnalysisUiTest::firstPageShowsValuesRangesColoursAndTables() {
    ThreeRecords f;
    f.subject.Sex = false;
    f.record.MeVota = true;
    AnalysisWindow w(f.Context());
    BodyConditionPage* page = w.BodyPage();
    QCOMPARE(page->SubjectField("编号:")->text(), QString("A001"));
    QCOMPARE(page->SubjectField("性别:")->text(), QString("女  性"));
    QVERIFY(page->SubjectField("性别:")->styleSheet().contains("rgb(255,0,0)"));
    QCOMPARE(page->SubjectField("测量方式:")->text(), QString("高电位(扩大)"));
    QVERIFY(!page->HighPotentialNote()->isHidden());
    QCOMPARE(page->SubjectField("生日:")->text(), QString());
    QCOMPARE(page->Assessment(0).range->text(), QString("(28 - 61)"));
    // In MixedStatesRecord, points 1 to 12 are the hands and points 13 to 24 the feet. Hands: (12
    // × 50 + 30 + 30 + 30 − 30) / 12 = 55. Feet: (12 × 50 − 60) / 12 = 45. The ratio is 55 / 45 =
    // 1.22.
    QCOMPARE(page->Assessment(1).values->text(), QString("上  55.0 / 下  45.0 ="));
    QCOMPARE(page->Assessment(1).ratio->text(), QString(" 1.22"));
    QCOMPARE(page->Assessment(1).text->text(), QString("上盛下衰,有中度精神压力倾向"));
    QCOMPARE(page->Assessment(1).bar->Colour(), QColor(251, 214, 4));  // level 2: amber
    // The bar of the first assessment holds the average of all points, 50.
    QCOMPARE(page->Assessment(0).bar->Value(), 50);
    QVERIFY(!page->LowEnergyLamp()->Lit());

    // Value table: LU left (+30, warning) red, PC left (normal) green.
    ValueTablePanel* values = page->Values();
    // RowOf and ColumnOf place a point in the value table. LU left is 80, which is 30 above the
    // average, so it is drawn red. PC left is 50, so it is drawn green.
    QCOMPARE(values->Table()->item(values->RowOf(1), values->ColumnOf(1))->text(), QString("80.0"));
    QCOMPARE(CellColour(values->Table(), values->RowOf(1), values->ColumnOf(1)), QColor(255, 0, 0));
    QCOMPARE(CellColour(values->Table(), values->RowOf(2), values->ColumnOf(2)), QColor(0, 128, 0));
    QCOMPARE(values->Table()->item(1, 1)->text(), QString("肺经"));
    QCOMPARE(values->Average()->text(), QString("50.0"));

    // Balance table: every cell as the rules give it, in display order; bold last row.
    QTableWidget* balances = page->Balances()->Table();
    // Each balance cell is compared with what BalanceTableCell gives for the same indices and
    // meridian order. Rule rows 1 to kBalanceTableRows map to table rows 0 onwards, and only the
    // last row is bold.
    for (int row = 1; row <= kBalanceTableRows; ++row) {
        for (int c = 0; c < 3; ++c) {
            const TableCell cell =
                BalanceTableCell(w.Session().Indices(), f.meridians.Order(), row, c);
            QCOMPARE(balances->item(row - 1, c)->text(), QString::fromStdString(cell.text));
            QCOMPARE(CellColour(balances, row - 1, c),
                     QColor(cell.colour.r, cell.colour.g, cell.colour.b));
            QCOMPARE(balances->item(row - 1, c)->font().bold(), row == kBalanceTableRows);
        }
    }
    QCOMPARE(balances->verticalHeaderItem(0)->text(), QString("肺经"));
    // Vertical header 12 is the average row, which follows twelve meridian rows that start with
    // LU.
    QCOMPARE(balances->verticalHeaderItem(12)->text(), QString("平均"));
    QCOMPARE(CellColour(balances, 0, 0), QColor(255, 0, 0));  // LU left, a warning point
}

// The fixture settings default the mode to 1. Mode 2 switches the label at once and shows
// MeridianBalance through Fixed(value, 3, 1). Mode 0 hides both the label and the value.
void AnalysisUiTest::balanceFigureModeChangesAtOnce() {
    ThreeRecords f;
    AnalysisWindow w(f.Context());
    BodyConditionPage* page = w.BodyPage();
    QCOMPARE(page->BalanceFigureMode(), 1);  // the settings' default
    QCOMPARE(page->BalanceFigureLabel()->text(), QString("整体平衡指标"));
    QCOMPARE(page->BalanceFigureChoice()->itemText(0), QString(" Disable"));
    page->BalanceFigureChoice()->setCurrentIndex(2);
    QCOMPARE(page->BalanceFigureLabel()->text(), QString("经络平衡指标"));
    QCOMPARE(page->BalanceFigureValue()->text(),
             QString::fromStdString(Fixed(w.Session().Indices().MeridianBalance, 3, 1)));
    page->BalanceFigureChoice()->setCurrentIndex(0);
    QVERIFY(page->BalanceFigureValue()->isHidden());
    QVERIFY(page->BalanceFigureLabel()->isHidden());
}

// The toggle switches the table to the quality values, and every quality in MixedStatesRecord is
// 90. Any new analysis run resets the table to the values, with the toggle unchecked.
void AnalysisUiTest::valueTableToggleAndReturnToValues() {
    ThreeRecords f;
    AnalysisWindow w(f.Context());
    ValueTablePanel* values = w.BodyPage()->Values();
    QCOMPARE(values->Title()->text(), QString("经络能量测定值"));
    values->Toggle()->click();
    QCOMPARE(values->Mode(), ValueTableMode::kQuality);
    QCOMPARE(values->Title()->text(), QString("测量检定值"));
    QCOMPARE(values->Table()->item(values->RowOf(1), values->ColumnOf(1))->text(), QString("90.0"));
    QCOMPARE(values->Average()->text(), QString("90.0"));
    // A new analysis run returns the table to the values.
    w.BodyPage()->Records()->Table()->setCurrentCell(2, 0);
    QCOMPARE(values->Mode(), ValueTableMode::kValues);
    QVERIFY(!values->Toggle()->isChecked());
    QCOMPARE(values->Table()->item(values->RowOf(1), values->ColumnOf(1))->text(), QString("40.0"));
}

// The window opens on the charts page at group 1. Clicking group 5 records it in
// choices.chartGroup and shows only three chart buttons. Choosing chart 2 shows the five-element
// chart 2.
void AnalysisUiTest::chartButtonsFollowTheGroupAndRememberTheirChart() {
    ThreeRecords f;
    f.choices.page = kChartsPage;
    AnalysisWindow w(f.Context());
    ChartsPage* charts = w.Charts();
    QCOMPARE(charts->Caption()->text(), QString("能量平衡分析图"));
    QCOMPARE(w.GuidanceText()->text(), QString("五大辨证系数的平衡状态分析"));
    QCOMPARE(charts->GroupButton(1)->toolTip(), QString("整合分析图"));

    charts->GroupButton(5)->click();
    QCOMPARE(f.choices.chartGroup, 5);
    QVERIFY(!charts->ChartButton(3)->isHidden());
    QVERIFY(charts->ChartButton(4)->isHidden());
    charts->ChartButton(2)->click();
    QCOMPARE(charts->Caption()->text(), QString("五行分析图 - 阴脏"));
    QCOMPARE(w.GuidanceText()->text(), QString("本图为比较阴脏之五行能量状态"));
    QCOMPARE(charts->Panel()->Chart(), (ChartChoice{ChartKind::kFiveElement, 2}));

    // Group 6 shows its own chart and only two buttons. Returning to group 5 restores the chart
    // saved in chartButton, whose index 4 belongs to group 5.
    charts->GroupButton(6)->click();
    QVERIFY(charts->ChartButton(3)->isHidden());
    QCOMPARE(charts->Caption()->text(), QString("能量循环图(A) - 子午流注"));
    charts->GroupButton(5)->click();  // the group keeps its chart
    QCOMPARE(charts->Panel()->Chart(), (ChartChoice{ChartKind::kFiveElement, 2}));
    QCOMPARE(f.choices.chartButton[4], 2);
    QVERIFY(charts->Panel()->LastPictureError().isEmpty());

    // The next visit opens on the chart chosen last.
    w.accept();
    AnalysisWindow again(f.Context());
    QCOMPARE(again.Charts()->Panel()->Chart(), (ChartChoice{ChartKind::kFiveElement, 2}));
    QCOMPARE(again.Tabs()->currentIndex(), kChartsPage);
}

// The window is shown because isVisible only holds for a widget whose window is shown. The load
// button toggles the overlay, and both choosing a chart and clicking in the chart panel close it.
void AnalysisUiTest::recordListOverTheChartsShowsAndHides() {
    ThreeRecords f;
    f.choices.page = kChartsPage;
    AnalysisWindow w(f.Context());
    w.show();
    ChartsPage* charts = w.Charts();
    QVERIFY(charts->LoadRecordsButton()->isEnabled());
    QVERIFY(charts->RecordsOverlay()->isHidden());
    charts->LoadRecordsButton()->click();
    QVERIFY(charts->RecordsOverlay()->isVisible());
    charts->LoadRecordsButton()->click();
    QVERIFY(charts->RecordsOverlay()->isHidden());
    charts->LoadRecordsButton()->click();
    charts->ChartButton(2)->click();  // choosing a chart hides it
    QVERIFY(charts->RecordsOverlay()->isHidden());
    charts->LoadRecordsButton()->click();
    QTest::mouseClick(charts->Panel(), Qt::LeftButton, {}, QPoint(100, 300));
    QVERIFY(charts->RecordsOverlay()->isHidden());
}

void AnalysisUiTest::guidanceAndFloatingListFollowThePage() {
    ThreeRecords f;
    AnalysisWindow w(f.Context());
    w.show();
    // show is needed so that the maker programme box's isVisible below reflects the page.
    QCOMPARE(w.DisclaimerText()->text(),
             QString("本功能所有数据仅供研究参考，身体不适仍应洽询专业医师。"));
    const char* captions[8] = {"体能状况", "分析图表", "经络分析", "医方资料",
                               "养生建议", "专家疗程", "处置记录", "资料打印"};
    // The loop goes through all eight tabs in order. The charts page is skipped because its
    // guidance follows the chosen chart, as the chart button test checks.
    for (int page = 0; page < 8; ++page) {
        w.Tabs()->setCurrentIndex(page);
        QCOMPARE(w.Tabs()->tabText(page), QString(captions[page]));
        if (page != kChartsPage) {
            // The advice pages add what their buttons wait for after the page's own text.
            QCOMPARE(w.GuidanceText()->text(),
                     QString::fromStdString(AnalysisStatusGuidance(page, false)));
            // AnalysisStatusGuidance begins with the page's own text, and what follows is the
            // status that the advice buttons wait for.
            QVERIFY(w.GuidanceText()->text().startsWith(
                QString::fromStdString(std::string(AnalysisPageGuidance(page)))));
        }
        // The maker programme box is visible only on pages 2 to 4.
        QCOMPARE(w.MakerProgrammes()->isVisible(), page >= 2 && page <= 4);
    }
    QCOMPARE(w.MakerProgrammes()->title(), QString("多经络分析"));
}

// The analysis list holds five assessments, then LU, HT and KI, so HT is row 6 and KI is row 7.
// The food list holds LU, HT and KI, and the prescription list holds only LU and KI.
void AnalysisUiTest::meridianListsStayInStep() {
    ThreeRecords f;
    AnalysisWindow w(f.Context());
    MeridianListPage* analysis = w.MeridianAnalysisPage();
    MeridianListPage* food = w.HealthAdvicePage();
    MeridianListPage* prescriptions = w.PrescriptionPage();
    QCOMPARE(analysis->List()->count(), 8);
    QCOMPARE(analysis->List()->item(0)->text(), QString("   身体能量状况"));
    QCOMPARE(analysis->List()->item(6)->text(), QString("【心经异常辨证】"));
    QCOMPARE(food->List()->item(1)->text(), QString("【心经异常食疗】"));
    QCOMPARE(prescriptions->List()->count(), 2);
    QCOMPARE(analysis->Selected(), 0);
    QCOMPARE(food->Selected(), 0);
    QCOMPARE(prescriptions->Selected(), 0);
    // Without a knowledge base, no advice button on the prescription page is enabled.
    for (int i = 0; i < prescriptions->AdviceCount(); ++i) {
        QVERIFY(!prescriptions->AdviceButton(i)->isEnabled());
    }
    QVERIFY(prescriptions->AdviceButton(2)->isHidden());  // "按  摩" on the prescription page
    QCOMPARE(food->AdviceCount(), 5);

    food->List()->setCurrentRow(1);  // HT
    // Choosing HT in one list selects HT in the analysis list. The prescription list has no HT, so
    // it drops its selection to -1.
    QCOMPARE(analysis->Selected(), 6);
    QCOMPARE(prescriptions->Selected(), -1);
    // Choosing KI in the analysis list selects food row 2 and prescription row 1.
    analysis->List()->setCurrentRow(7);  // KI
    QCOMPARE(food->Selected(), 2);
    QCOMPARE(prescriptions->Selected(), 1);
    // An assessment has no meridian, so the other two lists keep KI.
    analysis->List()->setCurrentRow(2);  // an assessment
    QCOMPARE(food->Selected(), 2);
    QCOMPARE(prescriptions->Selected(), 1);
    // The explanations wait for the knowledge base.
    QCOMPARE(analysis->Panel(0)->Text()->toPlainText(), QString());
    QCOMPARE(analysis->Panel(1)->Caption()->text(), QString("良导络辨证"));
}

// The paste button is enabled only while a panel has selected text. Pasting appends that text to
// the notes after a blank line, clears the selection, disables the button again and marks the
// notes as changed.
void AnalysisUiTest::pasteAppendsTheSelectionToTheTreatmentRecord() {
    ThreeRecords f;
    AnalysisWindow w(f.Context());
    MeridianListPage* page = w.MeridianAnalysisPage();
    QVERIFY(!page->Paste()->PasteButton()->isEnabled());
    page->Panel(1)->Text()->setPlainText("良导络说明");
    page->Panel(1)->SelectAll();
    QVERIFY(page->Paste()->PasteButton()->isEnabled());
    static_cast<QPushButton*>(page->Paste()->PasteButton())->click();
    QCOMPARE(w.TreatmentRecord()->toPlainText(), QString("中间\n\n良导络说明"));
    QVERIFY(!page->Panel(1)->HasSelection());
    QVERIFY(!page->Paste()->PasteButton()->isEnabled());
    QVERIFY(w.Session().TreatmentChanged());
}

// A leading '1' with 41 zeros selects detailed data and clears every box. The controls that depend
// on header space and subject data are disabled, and accepting writes the same 42 characters back
// unchanged.
void AnalysisUiTest::printOptionsFromAllOnesAndZeros() {
    ThreeRecords f;
    f.settings.analysis.printOptions = "1" + std::string(41, '0');
    AnalysisWindow w(f.Context());
    PrintPage* p = w.Print();
    QVERIFY(p->DetailedData()->isChecked());
    for (int b = 0; b < kPrintOptionBoxCount; ++b) QVERIFY(!p->Box(b)->isChecked());
    QVERIFY(p->Monochrome()->isChecked());
    QVERIFY(p->NormalFont()->isChecked());
    QVERIFY(!p->HeaderSpace()->isChecked());
    QVERIFY(p->EveryPage()->isChecked());
    QVERIFY(p->Centimetres()->isChecked());
    QCOMPARE(p->Spinner()->value(), 0);
    QVERIFY(p->SimpleSubjectBlock()->isChecked());
    QVERIFY(!p->ReportTitle()->isChecked());
    QVERIFY(!p->Spinner()->isEnabled());
    QVERIFY(!p->SimpleSubjectBlock()->isEnabled());
    QVERIFY(p->PrintButton()->isEnabled());
    QCOMPARE(p->PdfButton()->text(), QString("输出PDF"));
    QVERIFY(p->PrinterSetupButton()->isEnabled());
    w.accept();
    QCOMPARE(f.settings.analysis.printOptions, "1" + std::string(41, '0'));
}

// Default print options. Afterwards the checks walk through each dependency: Ryodoraku texts on
// meridian texts, compound prescriptions on prescriptions, compensated values on the value table,
// the full subject block on subject data, and every header space control on header space.
void AnalysisUiTest::printOptionsDefaultAndDependentOptions() {
    ThreeRecords f;
    AnalysisWindow w(f.Context());
    PrintPage* p = w.Print();
    QVERIFY(p->CompactData()->isChecked());
    for (int b = 0; b < kPrintOptionBoxCount; ++b) QCOMPARE(p->Box(b)->isChecked(), b < 3);
    QVERIFY(p->Colour()->isChecked());
    QVERIFY(p->NormalFont()->isChecked());
    QVERIFY(!p->HeaderSpace()->isChecked());
    QVERIFY(p->EveryPage()->isChecked());
    QVERIFY(p->Centimetres()->isChecked());
    QCOMPARE(p->Spinner()->value(), 20);
    QCOMPARE(p->Spinner()->text(), QString("2.0 公分"));
    QVERIFY(p->ReportTitle()->isChecked());
    QVERIFY(p->SubjectData()->isChecked());
    QVERIFY(p->CompensatedValues()->isChecked());
    QVERIFY(p->FullSubjectBlock()->isChecked());

    QVERIFY(p->CompensatedValues()->isEnabled());
    QVERIFY(p->FullSubjectBlock()->isEnabled());
    QVERIFY(!p->Box(kBoxRyodorakuTexts)->isEnabled());
    QVERIFY(!p->Box(kBoxCompoundPrescriptions)->isEnabled());
    p->Box(kBoxMeridianTexts)->setChecked(true);
    QVERIFY(p->Box(kBoxRyodorakuTexts)->isEnabled());
    p->Box(kBoxPrescriptions)->setChecked(true);
    QVERIFY(p->Box(kBoxCompoundPrescriptions)->isEnabled());
    p->Box(kBoxValueTable)->setChecked(false);
    QVERIFY(!p->CompensatedValues()->isEnabled());
    p->SubjectData()->setChecked(false);
    QVERIFY(!p->FullSubjectBlock()->isEnabled());
    p->HeaderSpace()->setChecked(true);
    // With header space checked, each of its five controls is enabled, even those for first page
    // or every page and for the unit.
    for (QWidget* control : std::initializer_list<QWidget*>{
             p->FirstPage(), p->EveryPage(), p->Spinner(), p->Centimetres(), p->Inches()}) {
        QVERIFY(control->isEnabled());
    }
}

// The spinner counts tenths of the chosen unit, and header space is held in millimetres. The
// maxima match: 102 tenths of a centimetre is 10.2 cm, and 40 tenths of an inch is 4.0 in, which
// is 101.6 mm.
void AnalysisUiTest::headerSpaceUnitConvertsFromMillimetres() {
    ThreeRecords f;
    AnalysisWindow w(f.Context());
    PrintPage* p = w.Print();
    p->HeaderSpace()->setChecked(true);
    QCOMPARE(p->Spinner()->maximum(), 102);
    p->Inches()->setChecked(true);
    QCOMPARE(p->Spinner()->maximum(), 40);
    // 20 mm / 25.4 is 0.787 in, which rounds to 8 tenths of an inch.
    QCOMPARE(p->Spinner()->value(), 8);  // 20 mm = 0.79 inch
    QCOMPARE(p->Spinner()->text(), QString("0.8 英吋"));
    p->Spinner()->setValue(5);
    // 5 tenths of an inch is 0.5 × 25.4 = 12.7 mm, and that is the value held.
    QCOMPARE(p->Options().headerSpaceMm, 12.7);
    p->Centimetres()->setChecked(true);
    // 12.7 mm is 1.27 cm, which rounds to 13 tenths of a centimetre.
    QCOMPARE(p->Spinner()->value(), 13);
    QCOMPARE(p->Spinner()->text(), QString("1.3 公分"));
    p->Inches()->setChecked(true);
    // The spinner converts from the 12.7 mm it holds, not from the rounded centimetre reading.
    QCOMPARE(p->Spinner()->value(), 5);  // still the 12.7 mm held, not 13
    w.accept();
    QCOMPARE(f.settings.analysis.printOptions.substr(32, 6), std::string("101013"));
}

// An incomplete current measurement has a zero point. OpenAnalysisWindow then returns false before
// anything runs that would save the settings.
void AnalysisUiTest::incompleteCurrentMeasurementIsNotOpened() {
    AnalysisWindowFixture f;
    f.record = test::EvenRecord(Day(5), 50);
    f.record.ME[3] = 0;
    QVERIFY(!OpenAnalysisWindow(nullptr, f.Context()));
    QCOMPARE(f.settingsSaved, 0);
}

void AnalysisUiTest::printerSetupOpensThePrintDialog() {
    ThreeRecords f;
    AnalysisWindow w(f.Context());
    QString title;
    // The zero-time timer fires inside the modal dialog's own event loop. It reads the title of
    // the dialog and rejects it, so the click returns and the test does not wait on the dialog.
    QTimer::singleShot(0, [&title] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            title = dialog->windowTitle();
            dialog->reject();
        }
    });
    w.Print()->PrinterSetupButton()->click();
    QCOMPARE(title, QString("打印设定"));
    QVERIFY(w.Print()->Printer() != nullptr);
}

// Without OvData the record list cannot be read. Opening reports one important message with tone
// 1, disables both record lists and still analyses the fixture's record.
void AnalysisUiTest::aDatabaseErrorAtOpeningIsReportedAndTheAnalysisShown() {
    ThreeRecords f;
    f.data.db->Execute("DROP TABLE OvData");
    AnalysisWindow w(f.Context());
    QCOMPARE(f.messages.shown.size(), std::size_t{1});
    QCOMPARE(f.messages.shown[0].first, int(kInformImportant));
    QCOMPARE(f.tones, std::vector<int>{1});
    QVERIFY(!w.BodyPage()->Records()->isEnabled());
    QVERIFY(!w.Charts()->LoadRecordsButton()->isEnabled());
    QCOMPARE(w.BodyPage()->Assessment(0).values->text(), QString(" 50.0"));
}

void AnalysisUiTest::anUnreadableChartPictureIsReportedOnce() {
    ThreeRecords f;
    // Group 1 chart 1 draws a picture file. In an empty folder that file cannot be found.
    f.choices.page = kChartsPage;  // group 1, chart 1: the energy balance chart and its picture
    QTemporaryDir empty;
    AnalysisContext& context = f.Context();
    context.pictureFolder = empty.path().toStdString();
    AnalysisWindow w(context);
    w.show();
    // The picture is read when the chart is painted, which happens only after the window is
    // exposed. QTRY_COMPARE therefore waits for the message instead of checking once.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_COMPARE(f.messages.shown.size(), std::size_t{1});
    QCOMPARE(f.messages.shown[0].first, int(kInformAttention));
    QVERIFY(f.messages.shown[0].second.find("ovbkmg.msi") != std::string::npos);
    // A second paint finds the same missing picture. It must not report again, and
    // LastPictureError keeps the error.
    w.Charts()->Panel()->repaint();
    QTest::qWait(20);
    QCOMPARE(f.messages.shown.size(), std::size_t{1});
    QVERIFY(!w.Charts()->Panel()->LastPictureError().isEmpty());
}

namespace {
// Returns the plain text of one explanation panel on a list page.
QString Text(MeridianListPage* page, int panel) {
    return page->Panel(panel)->Text()->toPlainText();
}
}  // namespace

// The knowledge texts read "row:field", so each expected text names the knowledge row and the
// field it came from. Texts of several fields are joined with a blank line.
void AnalysisUiTest::knowledgeTextsShowForTheChosenEntries() {
    ThreeRecords f;  // LU both high, HT high and low, KI both low
    f.UseKnowledge();
    AnalysisWindow w(f.Context());
    MeridianListPage* analysis = w.MeridianAnalysisPage();
    MeridianListPage* food = w.HealthAdvicePage();
    MeridianListPage* prescriptions = w.PrescriptionPage();
    // Opening shows the first entry of each list: body energy at level 0, then LU.
    QCOMPARE(w.Session().Indices().EnergyLevel, 0);
    // Energy level 0 selects row 13 for the first assessment, with fields DtMA1 and DtMA2.
    QCOMPARE(Text(analysis, 0), QString("13:DtMA1\n\n13:DtMA2"));
    QCOMPARE(Text(analysis, 1), QString());
    QCOMPARE(Text(food, 0), QString("1:DtMA3\n\n1:DtMH4"));
    QCOMPARE(Text(prescriptions, 0), QString("1:DtMH3\n\n1:DtMH2"));

    // LU is high on both sides. The analysis panel shows a heading, then row 1's DtMA2, DtMA1 and
    // DtMH1, and panel 1 shows DtMH5.
    analysis->List()->setCurrentRow(5);  // LU, high on both sides
    QCOMPARE(Text(analysis, 0),
             QString("【肺经异常辨证】\n\n1:DtMA2\n\n1:DtMA1\n\n1:DtMH1"));
    QCOMPARE(Text(analysis, 1), QString("1:DtMH5"));

    // HT has one high side and one low side, so only the general DtMA texts show. HT is not in the
    // prescription list, which leaves the prescription list with no selection and its panel empty.
    food->List()->setCurrentRow(1);  // HT, opposite signs: general texts only
    QCOMPARE(Text(analysis, 0), QString("【心经异常辨证】\n\n3:DtMA2\n\n3:DtMA1\n"));
    QCOMPARE(Text(analysis, 1), QString());
    QCOMPARE(Text(food, 0), QString("3:DtMA3\n"));
    QCOMPARE(prescriptions->Selected(), -1);
    QCOMPARE(Text(prescriptions, 0), QString());

    // KI is low on both sides, so each page draws its DtML fields from row 9. All three pages
    // update together.
    prescriptions->List()->setCurrentRow(1);  // KI, low on both sides
    QCOMPARE(Text(prescriptions, 0), QString("9:DtML3\n\n9:DtML2"));
    QCOMPARE(Text(food, 0), QString("9:DtMA3\n\n9:DtML4"));
    QCOMPARE(Text(analysis, 1), QString("9:DtML5"));

    // AutonomicLevel is above 0, which selects row 17 with DtMH1 for this assessment. The
    // prescription list keeps KI and its texts.
    analysis->List()->setCurrentRow(4);  // an assessment: the other lists stay on KI
    QVERIFY(w.Session().Indices().AutonomicLevel > 0);
    QCOMPARE(Text(analysis, 0), QString("17:DtMA1\n\n17:DtMH1"));
    QCOMPARE(Text(prescriptions, 0), QString("9:DtML3\n\n9:DtML2"));
    QVERIFY(f.messages.shown.empty());
}

void AnalysisUiTest::aKnowledgeBaseWithoutARowKeepsThePreviousTexts() {
    ThreeRecords f;
    // The knowledge base holds only the listed rows, and KI's row 9 is not among them.
    f.UseKnowledge({1, 3, 13, 14, 15, 16, 17});  // no row for KI
    AnalysisWindow w(f.Context());
    MeridianListPage* prescriptions = w.PrescriptionPage();
    prescriptions->List()->setCurrentRow(1);  // KI
    // LU (row 1) was looked up last on opening: its texts stand in for KI's.
    QCOMPARE(Text(prescriptions, 0), QString("1:DtML3\n\n1:DtML2"));
    QVERIFY(f.messages.shown.empty());
}

void AnalysisUiTest::anUnreadableKnowledgeBaseIsReportedAndThePanelsStayEmpty() {
    ThreeRecords f;
    f.UseKnowledge();
    // Dropping OVMTDB makes every knowledge lookup fail from opening onward.
    f.knowledge->Execute("DROP TABLE OVMTDB");
    AnalysisWindow w(f.Context());
    // The failure is reported once at opening, with tone 1. Later lookups leave the panels empty
    // without a second message.
    QCOMPARE(f.messages.shown.size(), std::size_t{1});
    QCOMPARE(f.messages.shown[0].first, int(kInformImportant));
    QCOMPARE(f.tones, std::vector<int>{1});
    QCOMPARE(Text(w.MeridianAnalysisPage(), 0), QString());
    w.MeridianAnalysisPage()->List()->setCurrentRow(5);
    QCOMPARE(Text(w.MeridianAnalysisPage(), 0), QString());
    QCOMPARE(f.messages.shown.size(), std::size_t{1});
}

void AnalysisUiTest::printAndPdfButtonsPrintTheReport() {
    ThreeRecords f;
    // 31 ones followed by 11 characters give the full 42-character option string, with most report
    // parts switched on.
    f.settings.analysis.printOptions = std::string(31, '1') + "00000201111";
    AnalysisWindow w(f.Context());
    QTemporaryDir dir;

    // "输出PDF": the suggested name, then the chosen file.
    QString suggested;
    const QString pdf = dir.filePath("report.pdf");
    // The chooser receives the suggested file name and returns the path to write.
    w.SetPdfFileChooser([&](const QString& name) {
        suggested = name;
        return pdf;
    });
    w.Print()->PdfButton()->click();
    QCOMPARE(suggested, QString("Olva Analysis Report_") +
                            QString::fromStdString(w.Session().Subject().CustNo).trimmed() +
                            ".pdf");
    // A written report is more than 1000 bytes, which is enough to show pages were printed.
    QVERIFY(QFile(pdf).size() > 1000);
    QVERIFY(f.messages.shown.empty());

    // A file that cannot be written is reported, and nothing is left.
    const QString missing = dir.filePath("missing/report.pdf");
    w.SetPdfFileChooser([&](const QString&) { return missing; });
    w.Print()->PdfButton()->click();
    QCOMPARE(static_cast<int>(f.messages.shown.size()), 1);
    QCOMPARE(f.messages.shown[0].first, static_cast<int>(kInformImportant));
    QVERIFY(!QFile::exists(missing));

    // A full disk: the PDF writer loses its bytes without a word; the window says the file
    // could not be written, the old file stays and nothing is left beside it.
    {
        // FullFolder holds an older report, then fills the disk. Scope limits space only while the
        // click runs.
        test::FullFolder full;
        full.Put("report.pdf", "an older report");
        full.Fill();
        const QString onFull = QString::fromStdString((full / "report.pdf").string());
        w.SetPdfFileChooser([&](const QString&) { return onFull; });
        {
            test::FullFolder::Scope limit(full);
            w.Print()->PdfButton()->click();
        }
        // How() describes how the disk was filled, so a failure message shows why the check went
        // wrong.
        QVERIFY2(f.messages.shown.size() == 2, qPrintable(QString::fromStdString(full.How())));
        QCOMPARE(f.messages.shown[1].first, static_cast<int>(kInformImportant));
        QCOMPARE(full.Read("report.pdf"), std::string("an older report"));
        // The failed write leaves no partial or temporary file beside the old one.
        QCOMPARE(full.Names(), std::vector<std::string>{"report.pdf"});
    }

    // A cancelled save dialog prints nothing.
    w.SetPdfFileChooser([](const QString&) { return QString(); });
    // An empty path from the chooser cancels the save, so the count stays at 2.
    w.Print()->PdfButton()->click();
    QCOMPARE(static_cast<int>(f.messages.shown.size()), 2);

    // "打  印" on the chosen printer (here one that writes a PDF).
    QPrinter* printer = w.Print()->ChosenPrinter();
    // Pointing the chosen printer at a PDF file lets the print button be checked without a real
    // printer.
    printer->setOutputFormat(QPrinter::PdfFormat);
    const QString printed = dir.filePath("printed.pdf");
    printer->setOutputFileName(printed);
    w.Print()->PrintButton()->click();
    QVERIFY(QFile(printed).size() > 1000);
    // The document name given for the print job is cleared again afterwards.
    QVERIFY(printer->docName().isEmpty());
}

// "患者摘要" prints the one-page summary and writes it as a PDF; before every print the
// window lets the program ask for the report header, and the print goes on.
void AnalysisUiTest::summaryButtonPrintsOnePageAndEveryPrintAsksForTheHeader() {
    ThreeRecords f;
    int asked = 0;
    AnalysisContext& context = f.Context();
    // The hook counts how many times the window asks for the report header. It must be called once
    // before each of the three prints below.
    context.askReportHeader = [&asked] { ++asked; };
    AnalysisWindow w(context);
    QCOMPARE(w.Print()->SummaryButton()->text(), QString("患者摘要"));
    QTemporaryDir dir;
    QString suggested;
    const QString pdf = dir.filePath("summary.pdf");
    w.SetPdfFileChooser([&](const QString& name) {
        suggested = name;
        return pdf;
    });
    // The summary PDF action asks for the header, then writes the summary through the same chooser
    // with its own suggested name.
    w.Print()->SummaryPdfAction()->trigger();
    QCOMPARE(asked, 1);
    QCOMPARE(suggested, QString("Olva Patient Summary_") +
                            QString::fromStdString(w.Session().Subject().CustNo).trimmed() +
                            ".pdf");
    QVERIFY(QFile(pdf).size() > 1000);
    QVERIFY(f.messages.shown.empty());

    QPrinter* printer = w.Print()->ChosenPrinter();
    printer->setOutputFormat(QPrinter::PdfFormat);
    const QString printed = dir.filePath("printed-summary.pdf");
    printer->setOutputFileName(printed);
    w.Print()->SummaryPrintAction()->trigger();
    QCOMPARE(asked, 2);
    QVERIFY(QFile(printed).size() > 1000);

    // The main report's PDF button also asks for the header, which brings the count to three.
    w.SetPdfFileChooser([&](const QString&) { return dir.filePath("report.pdf"); });
    w.Print()->PdfButton()->click();
    QCOMPARE(asked, 3);
    QVERIFY(QFile(dir.filePath("report.pdf")).exists());
}

// The button is visible only when openHistory is set, and enabled only when there is also a
// subject. A click calls the hook only when the button is enabled.
void AnalysisUiTest::historyButtonNeedsTheHookAndASubject() {
    struct Case {
        const char* what;
        bool hook;
        bool subject;
        bool visible;
        bool enabled;
    } cases[] = {
        {"hook and subject", true, true, true, true},
        {"no subject", true, false, true, false},
        {"no hook", false, true, false, false},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh fixture, so the hook calls from one case never add to another.
        ThreeRecords f;
        // An empty CurrentSubject leaves the window without a subject, even though the
        // measurements stay stored.
        if (!c.subject) f.subject = CurrentSubject{};
        AnalysisContext& context = f.Context();
        int calls = 0;
        if (c.hook) {
            context.openHistory = [&calls](const std::string&) {
                ++calls;
                return std::optional<std::int64_t>();
            };
        }
        AnalysisWindow w(context);
        // The window is shown so that isVisible reports the button's own hidden state.
        w.show();
        QPushButton* button = w.BodyPage()->HistoryButton();
        QVERIFY2(button->isVisible() == c.visible, c.what);
        QVERIFY2(button->isEnabled() == c.enabled, c.what);
        button->click();
        QVERIFY2(calls == (c.enabled ? 1 : 0), c.what);
    }
}

// The visit chosen in the history replaces the one on display, as choosing it in the
// record list would: notes typed meanwhile are written first, the current measurement
// stays what it was, an incomplete or unknown visit changes nothing.
void AnalysisUiTest::aVisitChosenInTheHistoryIsShownHere() {
    ThreeRecords f;
    AnalysisContext& context = f.Context();
    std::vector<std::string> numbers;
    std::optional<std::int64_t> answer = f.older;
    // The hook records the subject number it receives and returns whatever answer holds at that
    // moment.
    context.openHistory = [&](const std::string& number) {
        numbers.push_back(number);
        return answer;
    };
    AnalysisWindow w(context);
    w.TreatmentRecord()->setPlainText("改过的记录");
    // Choosing the older visit first writes the edited notes to the middle measurement. The
    // fixture's current record keeps the middle MKEY along with the new notes.
    w.BodyPage()->HistoryButton()->click();
    QCOMPARE(numbers, std::vector<std::string>{"A001"});
    QCOMPARE(w.Session().Shown().MKEY, f.older);
    QCOMPARE(w.BodyPage()->Records()->SelectedRow(), 2);
    QCOMPARE(w.TreatmentRecord()->toPlainText(), QString("旧记录"));
    QCOMPARE(f.record.MKEY, f.middle);
    QCOMPARE(f.record.MEMO1, std::string("改过的记录"));
    // An empty answer, the incomplete latest visit and the unknown MKEY 999 each leave the older
    // visit on display.
    for (std::optional<std::int64_t> other :
         {std::optional<std::int64_t>(), std::optional<std::int64_t>(f.latest),
          std::optional<std::int64_t>(999)}) {
        answer = other;
        w.BodyPage()->HistoryButton()->click();
        QCOMPARE(w.Session().Shown().MKEY, f.older);
    }
    // Returning to the middle visit shows the notes that were written for it.
    answer = f.middle;
    w.BodyPage()->HistoryButton()->click();
    QCOMPARE(w.Session().Shown().MKEY, f.middle);
    QCOMPARE(w.TreatmentRecord()->toPlainText(), QString("改过的记录"));
}

// The maker's programme file lost its table after the start-up checked it: the window names
// the file and says that deleting it brings the shipped copy back, not "no such table".
void AnalysisUiTest::aDamagedMakersProgrammeFileIsNamedWithWhatToDo() {
    QTemporaryDir dir;
    const std::filesystem::path file =
        std::filesystem::path(dir.path().toStdString()) / store::kMakerFile;
    {
        // Creates the maker file with its schema. The inner scope closes this first connection
        // again.
        auto db = store::Database::Create(file);
        store::CreateSchema(*db, store::FileLayout::kMaker);
    }
    // The read-only handle is opened while the table still exists. It is this handle that the
    // window gets as context.maker.
    store::Database maker(file, store::OpenMode::kReadOnly);
    {
        // A second connection drops OvPro after the read-only handle is open, so the table
        // disappears under that handle.
        store::Database writer(file, store::OpenMode::kSharedReadWrite);
        writer.Execute("DROP TABLE OvPro");
    }
    AnalysisWindowFixture f;
    f.data.AddSubject("A001", "王小明");
    f.record = test::EvenRecord(Day(5), 50);
    AnalysisContext& context = f.Context();
    context.maker = &maker;
    AnalysisWindow w(context);
    QCOMPARE(f.messages.shown.size(), std::size_t{1});
    const std::string shown = f.messages.shown[0].second;
    // Only the text before "详细信息" is checked. That part must start with the file label and path,
    // tell the user to delete the file, and leave out the raw "no such table".
    const std::string head = shown.substr(0, shown.find("详细信息"));
    QVERIFY2(head.find("原厂专家疗程档案 " + file.string()) == 0, shown.c_str());
    QVERIFY2(head.find("删除这个档案") != std::string::npos, shown.c_str());
    QVERIFY2(head.find("no such table") == std::string::npos, shown.c_str());
}

QTEST_MAIN(AnalysisUiTest)
#include "analysis_ui_test.moc"

#include "report/reportjob.h"

#include <algorithm>

#include "charts/papertext.h"
#include "charts/chartformat.h"
#include "charts/chartframe.h"
#include "charts/drawchart.h"
#include "model/datetime.h"
#include "records/subjectrecord.h"
#include "report/fittedtext.h"

namespace olva {

namespace {

// Box k of the print options for each chart, in the order the report prints them.
struct ChartSection {
    int box;
    ChartChoice choice;
};
constexpr ChartSection kChartSections[] = {
    {kBoxBarChart, {ChartKind::kBar, 1}},
    {6, {ChartKind::kSlopeCurve, 1}},
    {7, {ChartKind::kYinYangBalanceA, 1}},
    {8, {ChartKind::kQiBloodBalanceA, 1}},
    {10, {ChartKind::kYinYangBalanceB, 1}},
    {11, {ChartKind::kQiBloodBalanceB, 1}},
    {24, {ChartKind::kEci, 1}},
    {15, {ChartKind::kRyodoraku, 1}},
    {16, {ChartKind::kAutonomicBalance, 1}},
    {17, {ChartKind::kEnergyBalance, 1}},
    {18, {ChartKind::kMeridianClockB, 1}},
    {19, {ChartKind::kQiBloodDeficiencyExcessB, 1}},
    {20, {ChartKind::kYinYangDeficiencyExcessB, 1}},
    {21, {ChartKind::kMeridianClockA, 1}},
    {22, {ChartKind::kQiBloodDeficiencyExcessA, 1}},
    {23, {ChartKind::kYinYangDeficiencyExcessA, 1}},
    {25, {ChartKind::kQuality, 1}},
    {26, {ChartKind::kFiveElement, kFiveElementWhole}},
    {27, {ChartKind::kFiveElement, kFiveElementYin}},
    {28, {ChartKind::kFiveElement, kFiveElementYang}},
};

}  // namespace

ReportJob::ReportJob(const ReportContent& content, const PrintOptions& options, ReportPage page,
                     TextMeasure& measure, PrintJobView& view)
    : content_(content),
      options_(options),
      page_(page),
      view_(view),
      pages_(measure),
      grey_(pages_) {}

int ReportJob::Mm(double millimetres) const { return olva::Mm(millimetres, page_.dpi); }

ChartCanvas& ReportJob::Canvas() {
    return layout_.colour ? static_cast<ChartCanvas&>(pages_) : static_cast<ChartCanvas&>(grey_);
}

void ReportJob::UseFont(double size, Rgb colour, bool bold, const char* name) {
    // Text in the yellow of the levels is printed darker, so that it reads on white.
    Canvas().SetFont(Font{name, size, PaperTextColour(colour), bold});
}

void ReportJob::Text(int x, int y, const std::string& text) { Canvas().TextOut(x, y, text); }

std::string ReportJob::Fitted(const std::string& text, int width) {
    return FittedText(Canvas(), text, width);
}

std::string ReportJob::ShortDate(double value) const {
    if (content_.shortDate) return content_.shortDate(value);
    return FormatIsoDate(DecodeDateTime(value));
}

std::string ReportJob::LongTime(double value) const {
    if (content_.longTime) return content_.longTime(value);
    const std::string iso = FormatIsoDateTime(DecodeDateTime(value));
    return iso.substr(iso.find('T') + 1);
}

void ReportJob::PumpEvents() {
    view_.ProcessEvents();
    if (view_.AbortRequested()) aborted_ = true;
}

void ReportJob::LineBreak(int kind) {
    PumpEvents();
    if (kind == 1) {
        if (ChartNeedsNewPage(page_.height, layout_.y, layout_.lh, page_.dpi)) NewPage();
        return;
    }
    layout_.y += layout_.lh;
    if (page_.height - Mm(20) < layout_.y) NewPage();
}

void ReportJob::NewPage() {
    layout_.y = Mm(15) + Mm(layout_.top);
    if (aborted_) return;
    pages_.NewPage();
    ++pageNumber_;
    UseFont(layout_.fontSize, colours::kBlack);
    WritePageNumber("");
}

void ReportJob::WritePageNumber(const std::string& prefix) {
    const std::string text = prefix + "第" + FormatInt(pageNumber_, 4) + " 页";
    Text(layout_.w - Canvas().TextWidth(text) - 30, 40, text);
}

void ReportJob::PrintChart(ChartChoice choice) {
    LineBreak(1);
    if (aborted_) return;
    PrintedChartState state;
    state.y = layout_.y;
    state.lineHeight = layout_.lh;
    state.usableWidth = layout_.w;
    state.dpi = page_.dpi;
    state.monochrome = !layout_.colour;
    state.fontPointSize = layout_.fontSize;
    const SubjectData subject{content_.subject.number, content_.subject.name,
                              content_.subject.male, content_.subject.birth,
                              content_.subject.telephone};
    olva::PrintChart(pages_,
                     choice,
                     MakeChartInput(content_.indices, content_.record, subject, content_.order),
                     state);
    layout_.y = state.y;
}

bool ReportJob::Run() {
    // Start of the job.
    layout_.fontSize = options_.smallFont ? 8 : 10;
    layout_.colour = options_.colour;
    title_ = std::string(kReportJobTitlePrefix) + records::TrimBlanks(content_.subject.number);
    layout_.w = std::min(page_.width, 8 * page_.dpi);
    layout_.y = Mm(10);
    view_.ShowAbortWindow();
    PumpEvents();
    layout_.top = options_.headerSpace && !options_.headerFirstPageOnly ? options_.headerSpaceMm : 0;
    layout_.lh = Mm(1) + pages_.Measure().TextHeight(Font{"Tahoma", layout_.fontSize});

    if (!aborted_) PrintHeader();

    auto ticked = [this](int box) { return options_.boxes[box] && !aborted_; };
    if (options_.subjectData && !aborted_) PrintSubjectBlock();
    if (ticked(kBoxValueTable)) PrintValueTable();
    for (const ChartSection& s : kChartSections) {
        if (ticked(s.box)) PrintChart(s.choice);
    }
    if (ticked(kBoxIndexPage)) PrintIndexPage();
    if (ticked(kBoxMeridianTexts)) PrintAssessmentSection();
    if (ticked(kBoxTreatmentRecord)) PrintTreatmentRecord();
    if (ticked(kBoxPrescriptions)) PrintPrescriptionSection();
    if (ticked(kBoxFoodTexts)) PrintDietSection();
    if (ticked(kBoxProgrammes)) PrintProgrammeSection();

    // End of the job: the caller sends the pages unless it was aborted.
    view_.HideAbortWindow();
    return !aborted_;
}

}  // namespace olva

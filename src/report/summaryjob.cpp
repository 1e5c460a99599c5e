#include "report/summaryjob.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "display/analysisdisplay.h"
#include "charts/papertext.h"
#include "charts/chartformat.h"
#include "charts/chartframe.h"
#include "model/datetime.h"
#include "model/meridiantable.h"
#include "records/subjectrecord.h"
#include "report/fittedtext.h"

namespace olva {

namespace {

// A size or two above the full report's: the sheet is read by the patient.
constexpr double kBodySize = 11;
constexpr double kSmallSize = 10;
constexpr double kHeadingSize = 12;
constexpr const char* kFontName = "Tahoma";
// The fill of a meridian's mark when both its points are low.
constexpr Rgb kLowMark{80, 120, 255};

std::string Trimmed(const std::string& text) { return records::TrimBlanks(text); }

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) {
        const std::string n = Trimmed(name);
        if (n.empty()) continue;
        if (!out.empty()) out += "、";
        out += n;
    }
    return out;
}

// The word beside a level mark: a -3 ... 3 level says its direction, the autonomic
// 0 ... 3 level only how far it is off.
std::string LevelWord(int level, bool autonomic) {
    if (level == 0) return "正常";
    if (autonomic) return level >= 3 ? "失衡" : "注意";
    const bool warning = level <= -3 || level >= 3;
    if (level > 0) return warning ? "过高" : "偏高";
    return warning ? "过低" : "偏低";
}

}  // namespace

SummaryJob::SummaryJob(const PatientSummary& summary, ReportPage page, TextMeasure& measure,
                       PrintJobView& view, bool colour)
    : summary_(summary), page_(page), view_(view), pages_(measure), grey_(pages_),
      colour_(colour) {
    w_ = std::min(page_.width, 8 * page_.dpi);
    left_ = Mm(15);
    right_ = w_ - Mm(10);
    footerTop_ = page_.height - Mm(20);
}

int SummaryJob::Mm(double millimetres) const { return olva::Mm(millimetres, page_.dpi); }

ChartCanvas& SummaryJob::Canvas() {
    return colour_ ? static_cast<ChartCanvas&>(pages_) : static_cast<ChartCanvas&>(grey_);
}

void SummaryJob::UseFont(double size, Rgb colour, bool bold) {
    Canvas().SetFont(Font{kFontName, size, PaperTextColour(colour), bold});
}

int SummaryJob::LineHeight(double size) {
    return Mm(1) + pages_.Measure().TextHeight(Font{kFontName, size});
}

void SummaryJob::Text(int x, int y, const std::string& text) { Canvas().TextOut(x, y, text); }

void SummaryJob::TextTo(int x, int toX, int y, const std::string& text) {
    Text(x, y, FittedText(Canvas(), text, toX - x));
}

void SummaryJob::Centred(int y, const std::string& text) {
    const std::string fitted = FittedText(Canvas(), text, right_ - left_);
    Text((left_ + right_) / 2 - Canvas().TextWidth(fitted) / 2, y, fitted);
}

std::string SummaryJob::ShortDate(double value) const {
    const ReportContent& c = summary_.report;
    if (c.shortDate) return c.shortDate(value);
    return FormatIsoDate(DecodeDateTime(value));
}

std::string SummaryJob::LongTime(double value) const {
    const ReportContent& c = summary_.report;
    if (c.longTime) return c.longTime(value);
    const std::string iso = FormatIsoDateTime(DecodeDateTime(value));
    return iso.substr(iso.find('T') + 1);
}

std::vector<std::string> SummaryJob::Lines(const std::string& text, double size, int width,
                                           int maxLines) {
    std::vector<std::string> lines =
        pages_.Measure().BreakLines(Font{kFontName, size}, text, width);
    if (static_cast<int>(lines.size()) <= maxLines) return lines;
    std::string rest;
    for (std::size_t i = maxLines - 1; i < lines.size(); ++i) rest += lines[i];
    lines.resize(maxLines);
    UseFont(size, colours::kBlack);
    lines.back() = FittedText(Canvas(), rest, width);
    return lines;
}

bool SummaryJob::Run() {
    const ReportContent& c = summary_.report;
    title_ = std::string(kSummaryJobTitlePrefix) + Trimmed(c.subject.number);
    view_.ShowAbortWindow();
    view_.ProcessEvents();
    if (view_.AbortRequested()) {
        view_.HideAbortWindow();
        return false;
    }
    lh_ = LineHeight(kBodySize);
    y_ = Mm(10);
    PrintHeader();
    PrintSubject();
    PrintAssessments();
    PrintMeridians(footerTop_ - Mm(2) - ProgrammesHeight() - PreviousHeight());
    PrintProgrammes();
    PrintPrevious();
    PrintFooter();
    view_.ProcessEvents();
    const bool aborted = view_.AbortRequested();
    view_.HideAbortWindow();
    return !aborted;
}

void SummaryJob::PrintHeader() {
    const ReportContent& c = summary_.report;
    UseFont(kSmallSize, colours::kBlack);
    const std::string printed = "打印日期: " + ShortDate(c.today);
    Text(w_ - Canvas().TextWidth(printed) - 30, 40, printed);

    const std::string own = Trimmed(c.reportTitle);
    UseFont(14, colours::kBlack);
    Centred(y_, own.empty() ? std::string(kFallbackReportTitle) : own);
    y_ += Mm(2) + LineHeight(14);
    UseFont(kHeadingSize, colours::kBlue);
    for (const std::string* line : {&c.organisationLine1, &c.organisationLine2}) {
        Centred(y_, Trimmed(*line));
        y_ += LineHeight(kHeadingSize);
    }
    y_ += Mm(2);
    UseFont(13, colours::kBlack, true);
    Centred(y_, std::string(kSummaryHeading));
    y_ += LineHeight(13);
    Canvas().SetPen(Pen{colours::kBlack, Mm(0.3), PenStyle::kSolid});
    Canvas().MoveTo(left_, y_);
    Canvas().LineTo(right_, y_);
    y_ += Mm(2);
}

void SummaryJob::PrintSubject() {
    const ReportContent& c = summary_.report;
    const ReportSubject& s = c.subject;
    UseFont(kBodySize, colours::kBlack);
    TextTo(left_, Mm(58), y_, "编号: " + Trimmed(s.number));
    TextTo(Mm(60), Mm(108), y_, "姓名: " + Trimmed(s.name));
    const std::string sexLabel = "性别: ";
    Text(Mm(110), y_, sexLabel);
    UseFont(kBodySize, s.male ? colours::kGreen : colours::kRed);
    Text(Mm(110) + Canvas().TextWidth(sexLabel), y_, s.male ? "男" : "女");
    UseFont(kBodySize, colours::kBlack);
    const std::string age = HasBirthDate(s.birth)
                                ? Trimmed(FormatFixed((c.record.MeDate - s.birth) / 365, 3, 1))
                                : std::string("N.A.");
    TextTo(Mm(160), right_, y_, "受测时年龄: " + age);
    y_ += lh_;

    const double date = c.record.MeDate;
    TextTo(left_, Mm(108), y_, "测量日期: " + ShortDate(date) + "  " + LongTime(date));
    const std::string potential = "测量电位: ";
    Text(Mm(110), y_, potential);
    UseFont(kBodySize, c.record.MeVota ? colours::kRed : colours::kGreen);
    Text(Mm(110) + Canvas().TextWidth(potential), y_, c.record.MeVota ? "高电位" : "标准电位");
    UseFont(kBodySize, colours::kBlack);
    TextTo(Mm(160), right_, y_, "E.C.I.: " + Trimmed(FormatFixed(c.indices.Eci, 5, 1)));
    y_ += lh_ + Mm(2);
}

int SummaryJob::SectionHeadingHeight() { return Mm(1) + LineHeight(kHeadingSize); }

void SummaryJob::SectionHeading(std::string_view text) {
    y_ += Mm(1);
    UseFont(kHeadingSize, colours::kBlue, true);
    TextTo(left_, right_, y_, std::string(text));
    y_ += LineHeight(kHeadingSize);
}

void SummaryJob::PrintLevelMark(int x, int y, int level, bool autonomic, Rgb colour) {
    // Normal a disc, attention a triangle, warning a square: the shape tells the level
    // also when the colours print grey.
    const int size = Mm(3.2);
    const int top = y + (lh_ - Mm(1) - size) / 2;
    ChartCanvas& canvas = Canvas();
    canvas.SetPen(Pen{colours::kBlack, Mm(0.15), PenStyle::kSolid});
    canvas.SetBrush(Brush{colour, BrushStyle::kSolid});
    const int far = autonomic ? level : std::abs(level);
    if (level == 0) {
        canvas.Ellipse(x, top, x + size, top + size);
    } else if (far >= 3) {
        canvas.Rectangle(x, top, x + size, top + size);
    } else {
        canvas.Polygon({{x + size / 2, top}, {x + size, top + size}, {x, top + size}});
    }
}

void SummaryJob::PrintAssessments() {
    const EnergyIndices& e = summary_.report.indices;
    SectionHeading("身体能量状态");
    const std::array<AssessmentLine, 5> lines = MakeAssessmentLines(e, summary_.report.subject.male);
    const int levels[5] = {e.EnergyLevel, e.UpperLowerLevel, e.LeftRightLevel, e.YinYangLevel,
                           e.AutonomicLevel};
    UseFont(kSmallSize, colours::kGrey);
    Text(Mm(70) - Canvas().TextWidth("数值"), y_, "数值");
    Text(Mm(73), y_, "正常范围");
    Text(Mm(101), y_, "评估");
    y_ += LineHeight(kSmallSize);
    for (int i = 0; i < 5; ++i) {
        const AssessmentLine& line = lines[i];
        const bool autonomic = i == 4;
        std::string label = line.label;
        if (!label.empty() && label.back() == ':') label.pop_back();
        UseFont(kBodySize, colours::kBlack);
        TextTo(left_ + Mm(2), Mm(55), y_, label);
        const std::string value = Trimmed(line.ratio.empty() ? line.values : line.ratio);
        UseFont(kBodySize, line.barColour, true);
        Text(Mm(70) - Canvas().TextWidth(value), y_, value);
        UseFont(kBodySize, colours::kBlue);
        Text(Mm(73), y_, line.range);
        PrintLevelMark(Mm(101), y_, levels[i], autonomic, line.barColour);
        UseFont(kBodySize, line.barColour, true);
        Text(Mm(106), y_, LevelWord(levels[i], autonomic));
        UseFont(kSmallSize, colours::kBlack);
        TextTo(Mm(120), right_, y_, Trimmed(line.text));
        y_ += lh_;
    }
}

void SummaryJob::PrintMeridians(int limit) {
    SectionHeading("超出正常范围的经络（左右两侧同时偏高或偏低）");
    const std::vector<SummaryMeridian>& list = summary_.meridians;
    if (list.empty()) {
        UseFont(kBodySize, colours::kBlack);
        TextTo(left_ + Mm(2), right_, y_, "十二经络均未见左右两侧同时偏高或偏低。");
        y_ += lh_;
        return;
    }
    const int room = std::max(1, (limit - y_) / lh_);
    const int total = static_cast<int>(list.size());
    meridiansShown_ = total <= room ? total : room - 1;
    const int size = Mm(2.8);
    for (int i = 0; i < meridiansShown_; ++i) {
        const SummaryMeridian& m = list[i];
        const int top = y_ + (lh_ - Mm(1) - size) / 2;
        const int x = left_ + Mm(2);
        Canvas().SetPen(Pen{colours::kBlack, Mm(0.15), PenStyle::kSolid});
        Canvas().SetBrush(Brush{m.high ? colours::kWarning : kLowMark, BrushStyle::kSolid});
        if (m.high) {
            Canvas().Polygon({{x + size / 2, top}, {x + size, top + size}, {x, top + size}});
        } else {
            Canvas().Polygon({{x, top}, {x + size, top}, {x + size / 2, top + size}});
        }
        UseFont(kBodySize, colours::kBlack, true);
        Text(x + size + Mm(2), y_,
             std::string(Meridian(m.meridian).shortName) + (m.high ? " 偏高" : " 偏低"));
        UseFont(kSmallSize, colours::kBlack);
        TextTo(Mm(45), right_, y_, m.explanation);
        y_ += lh_;
    }
    if (meridiansShown_ < total) {
        UseFont(kSmallSize, colours::kBlack);
        TextTo(left_ + Mm(2), right_, y_,
               "另有 " + std::to_string(total - meridiansShown_) +
                   " 条经络超出正常范围，详见完整报表。");
        y_ += lh_;
    }
}

int SummaryJob::ProgrammesHeight() {
    const int width = right_ - Mm(40);
    const auto count = [&](const std::vector<std::string>& names) {
        const std::string text = Joined(names);
        return text.empty() ? 1 : static_cast<int>(Lines(text, kBodySize, width, 2).size());
    };
    std::vector<std::string> user;
    for (const ReportProgramme& p : summary_.report.programmes) user.push_back(p.name);
    return SectionHeadingHeight() + (count(user) + count(summary_.makerProgrammes)) * lh_;
}

void SummaryJob::PrintProgrammes() {
    SectionHeading("建议疗程");
    std::vector<std::string> user;
    for (const ReportProgramme& p : summary_.report.programmes) user.push_back(p.name);
    const int x = Mm(40);
    const auto print = [&](const std::string& label, const std::vector<std::string>& names) {
        UseFont(kBodySize, colours::kBlack);
        Text(left_ + Mm(2), y_, label);
        const std::string text = Joined(names);
        if (text.empty()) {
            Text(x, y_, "无");
            y_ += lh_;
            return;
        }
        for (const std::string& line : Lines(text, kBodySize, right_ - x, 2)) {
            UseFont(kBodySize, colours::kBlack);
            Text(x, y_, line);
            y_ += lh_;
        }
    };
    print("本院疗程:", user);
    print("专家疗程:", summary_.makerProgrammes);
}

int SummaryJob::PreviousHeight() {
    return summary_.previous ? SectionHeadingHeight() + 3 * lh_ : 0;
}

void SummaryJob::PrintChange(int y, const std::string& label, double before, double now) {
    UseFont(kBodySize, colours::kBlack);
    Text(left_ + Mm(2), y, label);
    const std::string from = Trimmed(FormatFixed(before, 5, 1));
    const std::string to = Trimmed(FormatFixed(now, 5, 1));
    Text(Mm(40), y, "前次 " + from + "  →  本次 " + to);
    // The change as it reads after rounding to one decimal.
    const double change = std::round(now * 10) / 10 - std::round(before * 10) / 10;
    const int x = Mm(100);
    const int size = Mm(3);
    const int top = y + (lh_ - Mm(1) - size) / 2;
    Canvas().SetPen(Pen{colours::kBlack, Mm(0.15), PenStyle::kSolid});
    Canvas().SetBrush(Brush{colours::kBlack, BrushStyle::kSolid});
    std::string word;
    if (std::abs(change) < 0.05) {
        Canvas().Rectangle(x, top + size / 2 - Mm(0.4), x + size, top + size / 2 + Mm(0.4));
        word = "持平";
    } else if (change > 0) {
        Canvas().Polygon({{x + size / 2, top}, {x + size, top + size}, {x, top + size}});
        word = "上升 " + Trimmed(FormatFixed(change, 5, 1));
    } else {
        Canvas().Polygon({{x, top}, {x + size, top}, {x + size / 2, top + size}});
        word = "下降 " + Trimmed(FormatFixed(-change, 5, 1));
    }
    UseFont(kBodySize, colours::kBlack);
    Text(x + size + Mm(2), y, word);
}

void SummaryJob::PrintPrevious() {
    if (!summary_.previous) return;
    const SummaryPrevious& p = *summary_.previous;
    const ReportContent& c = summary_.report;
    SectionHeading("与前次测量比较");
    UseFont(kBodySize, colours::kBlack);
    TextTo(left_ + Mm(2), right_, y_,
           "前次测量: " + ShortDate(p.date) + "  " + LongTime(p.date) + "（" +
               (c.record.MeVota ? "高电位" : "标准电位") + "）");
    y_ += lh_;
    PrintChange(y_, "体能平均值:", p.average, c.indices.Average);
    y_ += lh_;
    PrintChange(y_, "E.C.I.:", p.eci, c.indices.Eci);
    y_ += lh_;
}

void SummaryJob::PrintFooter() {
    Canvas().SetPen(Pen{colours::kGrey, Mm(0.2), PenStyle::kSolid});
    Canvas().MoveTo(left_, footerTop_);
    Canvas().LineTo(right_, footerTop_);
    UseFont(kSmallSize, colours::kBlack);
    Centred(footerTop_ + Mm(2), std::string(AnalysisDisclaimer()));
}

}  // namespace olva

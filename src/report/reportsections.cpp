// The first-page header, the subject block, the value table and the index page.

#include <algorithm>
#include <cmath>

#include "display/analysisdisplay.h"
#include "charts/chartformat.h"
#include "model/pointindex.h"
#include "records/subjectrecord.h"
#include "report/reportjob.h"

namespace olva {

namespace {

std::string Trimmed(const std::string& text) { return records::TrimBlanks(text); }

// A birth date of 4000 days or less counts as none.
bool HasBirth(double birth) { return birth > 4000; }

std::string AgeText(double from, double birth) {
    if (!HasBirth(birth)) return "N.A.";
    return Trimmed(FormatFixed((from - birth) / 365, 3, 1));
}

}  // namespace

void ReportJob::PrintHeader() {
    const double size = layout_.fontSize;
    UseFont(size, colours::kBlack);
    WritePageNumber(ShortDate(content_.today) + " Printed.  ");

    if (options_.headerSpace) layout_.y += Mm(options_.headerSpaceMm);

    if (options_.reportTitle) {
        const std::string own = Trimmed(content_.reportTitle);
        UseFont(size + 4, colours::kBlack);
        const std::string title = Fitted(
            own.empty() ? std::string(kFallbackReportTitle) : content_.reportTitle, layout_.w - Mm(20));
        const int half = layout_.w / 2;
        Text(half - Canvas().TextWidth(title) / 2, layout_.y, title);
        layout_.y += Mm(4) + layout_.lh;
        UseFont(size + 2, colours::kBlue);
        for (const std::string* line : {&content_.organisationLine1, &content_.organisationLine2}) {
            const std::string text = Fitted(*line, layout_.w - Mm(20));
            Text(half - Canvas().TextWidth(text) / 2, layout_.y, text);
            layout_.y += layout_.lh;
        }
    }

    UseFont(size, colours::kBlack);
    const double date = content_.record.MeDate;
    const std::string measured = "测量日期: " + ShortDate(date) + " : " + LongTime(date);
    Text(layout_.w - Mm(10) - Canvas().TextWidth(measured), layout_.y, measured);
    UseFont(size, colours::kRed);
    Text(Mm(20), layout_.y, std::string(kReportProductLine) + " Version: 6");
    layout_.y += layout_.lh;

    Canvas().SetPen(Pen{colours::kBlack, Mm(1) / 5, PenStyle::kSolid});
    Canvas().MoveTo(Mm(10), layout_.y);
    Canvas().LineTo(layout_.w - Mm(2), layout_.y);
    layout_.y += Mm(3);
}

void ReportJob::PrintSubjectBlock() {
    const ReportSubject& s = content_.subject;
    const double size = layout_.fontSize;
    const int y = layout_.y;
    // Each field keeps to its column so that a long name or address never runs into the
    // next one.
    auto field = [&](double fromMm, double toMm, int atY, const std::string& text) {
        Text(Mm(fromMm), atY, Fitted(text, Mm(toMm - fromMm) - Mm(2)));
    };
    auto sex = [&](double atMm, int atY) {
        UseFont(size, colours::kBlack);
        const std::string label = "性别:";
        Text(Mm(atMm), atY, label);
        const int x = Mm(atMm) + Canvas().TextWidth(label + " ");
        UseFont(size, s.male ? colours::kGreen : colours::kRed);
        Text(x, atY, s.male ? "男 性" : "女 性");
        UseFont(size, colours::kBlack);
    };
    const double right = static_cast<double>(layout_.w) * 25.4 / page_.dpi;
    const std::string measuredAge = "受测时年龄:  " + AgeText(content_.record.MeDate, s.birth);

    UseFont(size, colours::kBlack);
    if (options_.fullSubjectBlock) {
        field(20, 70, y, "编号:  " + Trimmed(s.number));
        field(70, 115, y, "姓名:  " + Trimmed(s.name));
        sex(115, y);
        const std::string birth =
            HasBirth(s.birth) ? ShortDate(s.birth) + " (" + AgeText(content_.today, s.birth) + ")"
                              : std::string("N.A.");
        field(160, right, y, "生日:  " + birth);
        layout_.y += layout_.lh;
        field(20, 115, layout_.y, "地址:  " + Trimmed(s.address));
        field(115, 160, layout_.y, "电话:  " + Trimmed(s.telephone));
        field(160, right, layout_.y, measuredAge);
    } else {
        field(20, 70, y, "编号:  " + Trimmed(s.number));
        sex(70, y);
        field(115, right, y, measuredAge);
    }
    layout_.y += Mm(3) + layout_.lh;
}

void ReportJob::PrintValueTable() {
    const double size = layout_.fontSize;
    const int lh = layout_.lh;
    const int y = layout_.y;
    const bool compensated = options_.compensatedValues;
    ChartCanvas& canvas = Canvas();

    UseFont(size, colours::kBlack);
    const std::string method = "测量方式:";
    Text(Mm(20), y, method);
    const int after = Mm(20) + canvas.TextWidth(method + " ");
    if (content_.record.MeVota) {
        UseFont(size, colours::kRed);
        Text(after, y, "高电位量测值 (扩大测量法)");
    } else {
        UseFont(size, colours::kGreen);
        Text(after, y, "标准电位测值 (一般测量法)");
    }
    UseFont(size, colours::kBlack);
    Text(Mm(173), y, "单位: uA");
    layout_.y += lh;

    const int top = layout_.y;
    const int a = Mm(160) / 12;
    const int left = Mm(28);
    const int boxBottom = top + static_cast<int>(std::lround(1.6 * lh));
    canvas.SetPen(Pen{colours::kBlack, Mm(0.3), PenStyle::kSolid});
    canvas.SetBrush(Brush{colours::kWhite, BrushStyle::kNone});
    canvas.Rectangle(left, top + Mm(1), Mm(188), boxBottom);
    for (int k = 2; k <= 12; ++k) {
        canvas.SetPen(Pen{colours::kBlack, k == 7 ? Mm(0.4) : Mm(0.2), PenStyle::kSolid});
        const int x = left + a * (k - 1);
        canvas.MoveTo(x, top + Mm(1));
        canvas.LineTo(x, boxBottom);
    }

    auto rowY = [&](double lines) { return top + static_cast<int>(std::lround(lines * lh)); };
    UseFont(size, colours::kGreen);
    Text(Mm(20), rowY(compensated ? 2.5 : 2), "左侧");
    Text(Mm(20), rowY(compensated ? 5.5 : 4), "右侧");
    canvas.SetPen(Pen{colours::kBlack, Mm(0.2), PenStyle::kSolid});
    canvas.MoveTo(left, rowY(compensated ? 4.5 : 3.5));
    canvas.LineTo(Mm(188), rowY(compensated ? 4.5 : 3.5));

    auto centred = [&](int k, int atY, const std::string& text) {
        const int x = left + a * (k - 1) + std::max(0, (a - canvas.TextWidth(text)) / 2);
        Text(x, atY, text);
    };
    auto number = [](double v) { return records::TrimBlanks(FormatFixed(v, 5, 1)); };
    const double measuredRows[2] = {2, compensated ? 5.0 : 4.0};
    for (int k = 1; k <= 12; ++k) {
        const int m = content_.order[k - 1];
        UseFont(size, colours::kBlue);
        centred(k, top + lh / 2, std::string(Meridian(m).shortName));
        const int points[2] = {LeftPoint(m), RightPoint(m)};
        for (int side = 0; side < 2; ++side) {
            const int p = points[side];
            UseFont(size, colours::kBlack);
            centred(k, rowY(measuredRows[side]), number(content_.record.ME[p - 1]));
            if (compensated) {
                UseFont(size, colours::kMaroon);
                centred(k, rowY(measuredRows[side] + 1),
                        "[" + number(content_.indices.Compensated[p - 1]) + "]");
            }
        }
    }
    UseFont(size, colours::kGreen);
    for (double row : measuredRows) Text(Mm(188), rowY(row), "org.");
    if (compensated) {
        UseFont(size, colours::kRed);
        for (double row : measuredRows) Text(Mm(188), rowY(row + 1), "cmp.");
    }
    layout_.y += Mm(3) + (compensated ? 6 : 4) * lh;
}

void ReportJob::PrintIndexPage() {
    const EnergyIndices& e = content_.indices;
    const double size = layout_.fontSize;
    const bool male = content_.subject.male;
    auto label = [&](const std::string& text) {
        UseFont(size, colours::kBlack);
        Text(Mm(40) - Canvas().TextWidth(text), layout_.y, text);
    };
    auto rest = [&](const std::string& value, Rgb valueColour, Assessment assessment,
                    std::string_view text) {
        UseFont(size, valueColour);
        Text(Mm(79), layout_.y, value);
        UseFont(size, colours::kBlue);
        Text(Mm(89), layout_.y, std::string(NormalRangeText(assessment, male)));
        UseFont(size, colours::kBlack);
        Text(Mm(109), layout_.y, Fitted(std::string(text), layout_.w - Mm(109)));
    };
    auto ratio = [&](const char* name, const char* first, double a, const char* second, double b,
                     double value, Rgb colour, Assessment assessment, std::string_view text) {
        if (aborted_) return;
        label(name);
        UseFont(size, colours::kBlue);
        Text(Mm(42), layout_.y,
             std::string(first) + FormatFixed(a, 6, 1) + " / " + second + FormatFixed(b, 6, 1) + " =");
        rest(FormatFixed(value, 5, 2), colour, assessment, text);
        LineBreak(2);
    };

    LineBreak(2);
    if (aborted_) return;
    label("能量组成(E.C.I.):");
    UseFont(size + 2, colours::kHighlightOrange, true, "Times New Roman");
    Text(Mm(79), layout_.y, FormatFixed(e.Eci, 5, 1));
    LineBreak(2);
    LineBreak(2);
    if (aborted_) return;
    label("身体能量:");
    rest(FormatFixed(e.Average, 5, 1), LevelBarColour(e.EnergyLevel), Assessment::kBodyEnergy,
         e.EnergyText);
    LineBreak(2);
    ratio("精神状态比值:", "上", e.UpperMean, "下", e.LowerMean, e.UpperLowerRatio,
          LevelBarColour(e.UpperLowerLevel), Assessment::kMentalStress,
          e.UpperLowerText);
    ratio("左右肌骨系统:", "左", e.LeftMean, "右", e.RightMean, e.LeftRightRatio,
          LevelBarColour(e.LeftRightLevel), Assessment::kMusculoskeletal, e.LeftRightText);
    ratio("新陈代谢功能:", "阴", e.YinMean, "阳", e.YangMean, e.YinYangRatio,
          LevelBarColour(e.YinYangLevel), Assessment::kMetabolism, e.YinYangText);
    ratio("自律神经平衡度:", "高", e.GroupMax, "低", e.GroupMin, e.AutonomicRatio,
          AutonomicBarColour(e.AutonomicLevel), Assessment::kAutonomic, e.AutonomicText);
}

}  // namespace olva

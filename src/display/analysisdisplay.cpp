#include "display/analysisdisplay.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "analysis/assessmenttexts.h"
#include "charts/chartformat.h"

namespace olva {
namespace {

constexpr std::array<std::string_view, 8> kCaptions{
    "体能状况", "分析图表", "经络分析", "医方资料", "养生建议", "专家疗程", "处置记录", "资料打印",
};

constexpr std::array<std::string_view, 8> kGuidance{
    "【性别】会影响部份辨证,请留意其正确性。",
    "【平均体能】为基准中线的数据,每一受测者均不相同。",
    "请至【辨证项目】中点选需要详细说明的单经络辨证项目。",
    "请至【辨证项目】中点选需要详细说明的医方建议数据。",
    "请至【食疗项目】中点选需要详细说明的食疗数据。",
    "请至【辨证项目】中点选需要详细说明的专家疗程数据。",
    "请将症状与处置数据详细纪录.",
    "当您选择【开始打印】,系统将会把您在[打印数据选项]中勾选的数据打印出来.",
};

constexpr int kEnergyBarMaximum = 100;
constexpr int kRatioBarMaximum = 20;

// Bars show whole numbers; a wild value is held inside the bar.
int BarValue(double value, int maximum) {
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(std::lround(std::clamp(value, 0.0, static_cast<double>(maximum))));
}

std::string MeanPair(std::string_view first, double a, std::string_view second, double b) {
    return std::string(first) + Fixed(a, 6, 1) + " / " + std::string(second) + Fixed(b, 6, 1) +
           " =";
}

}  // namespace

std::string Fixed(double value, int width, int precision) {
    return FormatFixed(value, width, precision);
}

std::string_view AnalysisPageCaption(int page) {
    return page >= 0 && page < 8 ? kCaptions[page] : std::string_view{};
}

std::string_view AnalysisPageGuidance(int page) {
    return page >= 0 && page < 8 ? kGuidance[page] : std::string_view{};
}

std::string_view AnalysisDisclaimer() {
    return "本功能所有数据仅供研究参考，身体不适仍应洽询专业医师。";
}

bool ProgrammeListFloatsOver(int page) { return page >= 2 && page <= 4; }

std::string AnalysisStatusGuidance(int page, bool makerProgrammeChosen) {
    std::string text(AnalysisPageGuidance(page));
    const bool adviceWaits = page == kPrescriptionPage || page == kAdvicePage;
    if (adviceWaits && !makerProgrammeChosen) text += kAdviceWaitsHint;
    return text;
}

std::string MakerAdviceCaption(std::string_view button, std::string_view programme) {
    std::string topic;
    for (char c : button) {
        if (c != ' ') topic += c;
    }
    return topic + " — " + std::string(programme);
}

bool HasBirthDate(double dBirth) { return dBirth > records::kNoBirthDateLimit; }

SubjectBlock MakeSubjectBlock(const MeasurementRecord& record, const SubjectData& subject,
                              double now, const records::DateTimeFormat& format) {
    SubjectBlock b;
    b.number = subject.CustNo;
    b.name = subject.Name;
    b.phone = subject.Tel;
    if (HasBirthDate(subject.DBirth)) {
        b.birth = format.shortDate ? format.shortDate(subject.DBirth) : std::string();
        b.age = Fixed((now - subject.DBirth) / 365.0, 3, 1);
    }
    b.sex = std::string(SexText(subject.Sex));
    b.sexColour = subject.Sex ? colours::kGreen : colours::kRed;
    const PotentialMode mode = PotentialModeOf(record.MeVota);
    b.potential = std::string(PotentialModeText(mode));
    b.potentialColour = record.MeVota ? colours::kRed : colours::kGreen;
    b.highPotentialNote = record.MeVota;
    return b;
}

MeasuringTimeTexts MakeMeasuringTimeTexts(const MeasurementRecord& record,
                                          const SubjectData& subject,
                                          const records::DateTimeFormat& format) {
    MeasuringTimeTexts t;
    if (record.MeDate != 0) {
        if (format.shortDate) t.date = format.shortDate(record.MeDate);
        if (format.longTime) t.time = format.longTime(record.MeDate);
    }
    if (HasBirthDate(subject.DBirth) && record.MeDate != 0) {
        t.age = Fixed((record.MeDate - subject.DBirth) / 365.0, 3, 1);
    }
    return t;
}

Rgb LevelBarColour(int level) {
    if (level == 0) return colours::kGreen;
    if (level <= -3 || level >= 3) return colours::kRed;
    return colours::kAmber;
}

Rgb AutonomicBarColour(int level) {
    if (level <= 0) return colours::kGreen;
    if (level >= 3) return colours::kRed;
    return colours::kAmber;
}

std::array<AssessmentLine, 5> MakeAssessmentLines(const EnergyIndices& e, bool male) {
    std::array<AssessmentLine, 5> lines;

    AssessmentLine& energy = lines[0];
    energy.label = "身体能量:";
    energy.values = Fixed(e.Average, 5, 1);
    energy.range = std::string(NormalRangeText(Assessment::kBodyEnergy, male));
    energy.text = std::string(LevelText(Assessment::kBodyEnergy, e.EnergyLevel));
    energy.barMaximum = kEnergyBarMaximum;
    energy.bar = BarValue(e.Average, kEnergyBarMaximum);
    energy.barColour = LevelBarColour(e.EnergyLevel);

    struct RatioLine {
        const char* label;
        const char* first;
        double a;
        const char* second;
        double b;
        double ratio;
        Assessment assessment;
        int level;
    };
    const RatioLine ratioLines[4] = {
        {"精神状态比值:", "上", e.UpperMean, "下", e.LowerMean, e.UpperLowerRatio,
         Assessment::kMentalStress, e.UpperLowerLevel},
        {"左右肌骨系统:", "左", e.LeftMean, "右", e.RightMean, e.LeftRightRatio,
         Assessment::kMusculoskeletal, e.LeftRightLevel},
        {"新陈代谢功能:", "阴", e.YinMean, "阳", e.YangMean, e.YinYangRatio,
         Assessment::kMetabolism, e.YinYangLevel},
        {"自律神经平衡度:", "高", e.GroupMax, "低", e.GroupMin, e.AutonomicRatio,
         Assessment::kAutonomic, e.AutonomicLevel},
    };
    for (int i = 0; i < 4; ++i) {
        const RatioLine& r = ratioLines[i];
        AssessmentLine& line = lines[i + 1];
        line.label = r.label;
        line.values = MeanPair(r.first, r.a, r.second, r.b);
        line.ratio = Fixed(r.ratio, 5, 2);
        line.range = std::string(NormalRangeText(r.assessment, male));
        line.text = std::string(LevelText(r.assessment, r.level));
        line.barMaximum = kRatioBarMaximum;
        line.bar = BarValue(r.ratio * 10, kRatioBarMaximum);
        line.barColour = r.assessment == Assessment::kAutonomic ? AutonomicBarColour(r.level)
                                                                : LevelBarColour(r.level);
    }
    return lines;
}

std::string_view BalanceFigureChoice(int mode) {
    switch (mode) {
        case 0:
            return " Disable";
        case 1:
            return "  E.C.I.";
        case 2:
            return "Average";
        default:
            return {};
    }
}

std::string_view BalanceFigureLabel(int mode) {
    switch (mode) {
        case 1:
            return "整体平衡指标";
        case 2:
            return "经络平衡指标";
        default:
            return {};
    }
}

std::string BalanceFigureValue(const EnergyIndices& e, int mode) {
    switch (mode) {
        case 1:
            return Fixed(e.Eci, 3, 1);
        case 2:
            return Fixed(e.MeridianBalance, 3, 1);
        default:
            return {};
    }
}

int ValidBalanceFigureMode(int mode) {
    return mode >= 0 && mode < kBalanceFigureModeCount ? mode : 1;
}

std::string_view ValueTableTitle(ValueTableMode mode) {
    return mode == ValueTableMode::kValues ? "经络能量测定值" : "测量检定值";
}

std::string_view ValueTableSubtitle(ValueTableMode mode) {
    return mode == ValueTableMode::kValues ? "Meridian Energy Values" : "Data Quality Score";
}

Rgb PointStateTextColour(int state) {
    switch (StateOf(state)) {
        case MeridianState::kNormal:
            return colours::kGreen;
        case MeridianState::kAttention:
            return colours::kOlive;
        case MeridianState::kWarning:
            break;
    }
    return colours::kRed;
}

Rgb QualityTextColour(double score) {
    if (score >= 80) return colours::kGreen;
    if (score >= 60) return colours::kOlive;
    return colours::kRed;
}

TableCell ValueTableCell(const MeasurementRecord& record, const EnergyIndices& indices,
                         const DisplayPositions& positions, int k, ValueTableMode mode) {
    const int p = positions[k - 1].point;
    TableCell cell;
    if (mode == ValueTableMode::kValues) {
        const double v = record.ME[p - 1];
        cell.text = v == 0 ? std::string() : Fixed(v, 3, 1);
        cell.colour = PointStateTextColour(indices.PointState[p - 1]);
    } else {
        const double q = record.Quality[p - 1];
        cell.text = q > 0 ? Fixed(q, 3, 1) : "0.0";
        cell.colour = QualityTextColour(q);
    }
    return cell;
}

std::string ValueTableAverage(const EnergyIndices& indices, ValueTableMode mode) {
    return Fixed(mode == ValueTableMode::kValues ? indices.Average : indices.QualityAverage, 3, 1);
}

TableCell BalanceCellOf(std::string text) {
    TableCell cell;
    if (text == "10.0") {
        cell.text = "[10.0]";
        cell.colour = colours::kBlue;
        return cell;
    }
    // The shown text decides, so a cell and its colour always agree. Read as a number:
    // balances end at 10.0, but a text such as "10.5" must not sort below "7.0".
    double shown = 0;
    const std::size_t start = std::min(text.find_first_not_of(' '), text.size());
    std::from_chars(text.data() + start, text.data() + text.size(), shown);
    if (shown < 7.0) {
        cell.colour = colours::kRed;
    } else if (shown < 8.0) {
        cell.colour = colours::kOlive;
    } else {
        cell.colour = colours::kGreen;
    }
    cell.text = std::move(text);
    return cell;
}

TableCell BalanceTableCell(const EnergyIndices& e, const DisplayOrder& order, int row, int column) {
    double left = 0;
    double right = 0;
    double both = 0;
    if (row >= 1 && row <= kMeridianCount) {
        const int m = order[row - 1];
        left = e.PointBalance[LeftPoint(m) - 1];
        right = e.PointBalance[RightPoint(m) - 1];
        both = (left + right) / 2;
    } else {
        for (int m = 1; m <= kMeridianCount; ++m) {
            left += e.PointBalance[LeftPoint(m) - 1];
            right += e.PointBalance[RightPoint(m) - 1];
        }
        left /= kMeridianCount;
        right /= kMeridianCount;
        both = e.MeridianBalance;
    }
    const double value = column == 0 ? left : column == 1 ? right : both;
    TableCell cell = BalanceCellOf(Fixed(value, 3, 1));
    cell.bold = row == kBalanceTableRows;
    return cell;
}

}  // namespace olva

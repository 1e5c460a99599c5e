#include "display/printoptions.h"

#include <algorithm>
#include <cmath>

#include "charts/chartformat.h"

namespace olva {
namespace {

constexpr std::array<std::string_view, kPrintOptionBoxCount> kBoxLabels{
    "经络测量数据资料",
    "经络虚实分析图-长条",
    "身体能量状态分析",
    "单经络能量辨证",
    "养生食疗建议",
    "专家疗程建议",
    "经络虚实分析图-斜率曲线",
    "经络阴阳平衡图(A)",
    "经络气血平衡图(A)",
    "处置记录",
    "经络阴阳平衡图(B)",
    "经络气血平衡图(B)",
    "医方建议-经络配穴",
    "良导络辨证",
    "单方/复方建议",
    "良导络分析图",
    "自律神经平衡图",
    "能量平衡分析图",
    "能量循环分析图(B) - 子午流注",
    "气血虚实分析图(B)",
    "阴阳虚实分析图(B)",
    "能量循环分析图(A) - 子午流注",
    "气血虚实分析图(A)",
    "阴阳虚实分析图(A)",
    "能量组成指标分析图  - E.C.I.",
    "测量品质分析图",
    "五行分析图 (整合)",
    "五行分析图 (阴脏)",
    "五行分析图 (阳腑)",
};

constexpr int kMaxHeaderSpaceMm = 102;
constexpr int kMaxHeaderSpaceTenthsInch = 40;
constexpr double kMmPerTenthInch = 2.54;

// Character n (1-based) is "1".
bool On(std::string_view text, int n) {
    return static_cast<int>(text.size()) >= n && text[n - 1] == '1';
}

char Flag(bool on) { return on ? '1' : '0'; }

}  // namespace

std::string_view PrintBoxLabel(int box) {
    if (box < 0 || box >= kPrintOptionBoxCount) return {};
    return kBoxLabels[box];
}

PrintOptions ParsePrintOptions(std::string_view text) {
    PrintOptions o;
    o.detailedData = On(text, 1);
    for (int b = 0; b < kPrintOptionBoxCount; ++b) o.boxes[b] = On(text, 2 + b);
    o.colour = On(text, 31);
    o.smallFont = On(text, 32);
    o.headerSpace = On(text, 33);
    o.headerFirstPageOnly = On(text, 34);
    o.unit = On(text, 35) ? HeaderSpaceUnit::kInches : HeaderSpaceUnit::kCentimetres;
    o.headerSpaceMm = kDefaultHeaderSpaceMm;
    if (text.size() >= 38) {
        std::string_view digits = text.substr(35, 3);
        if (std::all_of(digits.begin(), digits.end(),
                        [](char c) { return c >= '0' && c <= '9'; })) {
            int mm = (digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0');
            o.headerSpaceMm = std::min(mm, kMaxHeaderSpaceMm);
        }
    }
    o.reportTitle = On(text, 39);
    o.subjectData = On(text, 40);
    o.compensatedValues = On(text, 41);
    o.fullSubjectBlock = On(text, 42);
    return o;
}

std::string PrintOptionsText(const PrintOptions& o) {
    std::string text;
    text.reserve(kPrintOptionsLength);
    text += Flag(o.detailedData);
    for (bool box : o.boxes) text += Flag(box);
    text += Flag(o.colour);
    text += Flag(o.smallFont);
    text += Flag(o.headerSpace);
    text += Flag(o.headerFirstPageOnly);
    text += o.unit == HeaderSpaceUnit::kInches ? '1' : '0';
    const long mm = std::lround(std::clamp(o.headerSpaceMm, 0.0, 999.0));
    text += static_cast<char>('0' + mm / 100);
    text += static_cast<char>('0' + mm / 10 % 10);
    text += static_cast<char>('0' + mm % 10);
    text += Flag(o.reportTitle);
    text += Flag(o.subjectData);
    text += Flag(o.compensatedValues);
    text += Flag(o.fullSubjectBlock);
    return text;
}

PrintOptionEnables EnablesOf(const PrintOptions& o) {
    PrintOptionEnables e;
    e.ryodorakuTexts = o.boxes[kBoxMeridianTexts];
    e.compoundPrescriptions = o.boxes[kBoxPrescriptions];
    e.compensatedValues = o.boxes[kBoxValueTable];
    e.subjectBlockKind = o.subjectData;
    e.headerSpaceControls = o.headerSpace;
    return e;
}

int HeaderSpaceSpinMaximum(HeaderSpaceUnit unit) {
    return unit == HeaderSpaceUnit::kInches ? kMaxHeaderSpaceTenthsInch : kMaxHeaderSpaceMm;
}

int HeaderSpaceSpinPosition(double millimetres, HeaderSpaceUnit unit) {
    const double position =
        unit == HeaderSpaceUnit::kInches ? millimetres / kMmPerTenthInch : millimetres;
    return std::clamp(static_cast<int>(std::lround(position)), 0, HeaderSpaceSpinMaximum(unit));
}

double HeaderSpaceMillimetres(int position, HeaderSpaceUnit unit) {
    position = std::clamp(position, 0, HeaderSpaceSpinMaximum(unit));
    return unit == HeaderSpaceUnit::kInches ? position * kMmPerTenthInch : position;
}

std::string HeaderSpaceDisplay(double millimetres, HeaderSpaceUnit unit) {
    return FormatFixed(unit == HeaderSpaceUnit::kInches ? millimetres / 25.4 : millimetres / 10, 3,
                       1);
}

std::string_view HeaderSpaceUnitName(HeaderSpaceUnit unit) {
    return unit == HeaderSpaceUnit::kInches ? "英吋" : "公分";
}

}  // namespace olva

/*
 * Maps each chart kind to its texts and to the group and button that choose it, all through one
 * table indexed by the enum value. The five-element kind takes its screen title, status text and
 * print option from a separate three-row table picked by variant. ChartAt and ChartButtonOf
 * translate between button positions and choices, with group 5's buttons standing for the three
 * variants.
 */
#include "charts/chartkind.h"

#include <array>

namespace olva {

namespace {

// One row per chart. Group and button are 1-based positions in the analysis window, and the four
// texts go to the caption, the status bar, the print options and the paper.
struct KindTexts {
    ChartKind kind;
    int group;
    int button;
    const char* screenTitle;
    const char* statusText;
    const char* printOption;
    const char* printedTitle;
};

// Shared status texts: several kinds point at one string, e.g. the bar, slope-curve and ryodoraku
// charts all use kValueStatus.
const char* const kValueStatus = "【平均体能】为基准中线的数据,每一受测者均不相同";
const char* const kYinYangBalanceStatus =
    "本图为比较阴脏与阳腑间的气血平衡状态，两点之间差距越小越好";
const char* const kYinYangExcessStatus = "本图为比较阴脏与阳腑间的气血平衡状态";
const char* const kQiBloodBalanceStatus =
    "本图为比较身体左侧与右侧表里经络的气血平衡状态，两点之间差距越小越好";
const char* const kQiBloodExcessStatus = "本图为比较身体左侧与右侧表里经络的气血平衡状态";
const char* const kClockStatus = "依照子午流注时间分析经络状态";

// The five-element row carries the whole variant; the other two are below.
const std::array<KindTexts, kChartKindCount> kTexts{{
    {ChartKind::kBar, 2, 1, "经络虚实分析图-长条", kValueStatus, "经络虚实分析图-长条",
     "经络虚实分析图 - 长条"},
    {ChartKind::kSlopeCurve, 2, 2, "经络虚实分析图-斜率曲线", kValueStatus,
     "经络虚实分析图-斜率曲线", "经络虚实分析图 - 斜率曲线"},
    {ChartKind::kRyodoraku, 2, 3, "良导络分析图", kValueStatus, "良导络分析图", "良导络分析图"},
    {ChartKind::kQuality, 1, 4, "测量质量分析图", "检测质量分析", "测量品质分析图",
     "测量质量分析图"},
    {ChartKind::kYinYangBalanceA, 3, 1, "经络阴阳平衡图(A)", kYinYangBalanceStatus,
     "经络阴阳平衡图(A)", "经络阴阳平衡图(A)"},
    {ChartKind::kYinYangBalanceB, 3, 2, "经络阴阳平衡图(B)", kYinYangBalanceStatus,
     "经络阴阳平衡图(B)", "经络阴阳平衡图(B)"},
    {ChartKind::kYinYangDeficiencyExcessA, 3, 3, "阴阳虚实分析图(A)", kYinYangExcessStatus,
     "阴阳虚实分析图(A)", "阴阳虚实分析图(A)"},
    {ChartKind::kYinYangDeficiencyExcessB, 3, 4, "阴阳虚实分析图(B)", kYinYangExcessStatus,
     "阴阳虚实分析图(B)", "阴阳虚实分析图(B)"},
    {ChartKind::kQiBloodBalanceA, 4, 1, "经络气血平衡图(A)", kQiBloodBalanceStatus,
     "经络气血平衡图(A)", "经络气血平衡图(A)"},
    {ChartKind::kQiBloodBalanceB, 4, 2, "经络气血平衡图(B)", kQiBloodBalanceStatus,
     "经络气血平衡图(B)", "经络气血平衡图(B)"},
    {ChartKind::kQiBloodDeficiencyExcessA, 4, 3, "气血虚实分析图(A)", kQiBloodExcessStatus,
     "气血虚实分析图(A)", "气血虚实分析图(A)"},
    {ChartKind::kQiBloodDeficiencyExcessB, 4, 4, "气血虚实分析图(B)", kQiBloodExcessStatus,
     "气血虚实分析图(B)", "气血虚实分析图(B)"},
    {ChartKind::kEnergyBalance, 1, 1, "能量平衡分析图", "五大辨证系数的平衡状态分析",
     "能量平衡分析图", "能量平衡分析图"},
    {ChartKind::kEci, 1, 2, "能量组成分析图 - E.C.I.", "身体能量评分系统",
     "能量组成指标分析图  - E.C.I.", "能量组成分析图 - E.C.I."},
    {ChartKind::kAutonomicBalance, 1, 3, "自律神经平衡图", "本图比较身体自律神经平衡度",
     "自律神经平衡图", "自律神经平衡图"},
    {ChartKind::kFiveElement, 5, 1, "五行分析图 - 整合", "本图为比较十二经络之五行能量状态",
     "五行分析图 (整合)", "五行分析图 (整合)"},
    {ChartKind::kMeridianClockA, 6, 1, "能量循环图(A) - 子午流注", kClockStatus,
     "能量循环分析图(A) - 子午流注", "能量循环图(A) - 子午流注"},
    {ChartKind::kMeridianClockB, 6, 2, "能量循环图(B) - 子午流注", kClockStatus,
     "能量循环分析图(B) - 子午流注", "能量循环图(B) - 子午流注"},
}};

struct VariantTexts {
    const char* screenTitle;
    const char* statusText;
    const char* printOption;
};

const std::array<VariantTexts, 3> kFiveElementTexts{{
    {"五行分析图 - 整合", "本图为比较十二经络之五行能量状态", "五行分析图 (整合)"},
    {"五行分析图 - 阴脏", "本图为比较阴脏之五行能量状态", "五行分析图 (阴脏)"},
    {"五行分析图 - 阳腑", "本图为比较阳腑之五行能量状态", "五行分析图 (阳腑)"},
}};

// Relies on kTexts standing in enum order, so that row i holds the kind whose value is i. If a
// kind is added to the enum without its row at the same place, every later kind gets another
// chart's texts.
const KindTexts& TextsOf(ChartKind kind) { return kTexts[static_cast<int>(kind)]; }

const VariantTexts& FiveElementTexts(int variant) {
    // A variant outside 1 … 3, such as 0 or 7, falls back to the whole (整合) texts instead of
    // indexing past the table.
    if (variant < 1 || variant > 3) variant = 1;
    return kFiveElementTexts[variant - 1];
}

}  // namespace

std::string ChartScreenTitle(ChartKind kind, int variant) {
    if (kind == ChartKind::kFiveElement) return FiveElementTexts(variant).screenTitle;
    return TextsOf(kind).screenTitle;
}

std::string ChartStatusText(ChartKind kind, int variant) {
    if (kind == ChartKind::kFiveElement) return FiveElementTexts(variant).statusText;
    return TextsOf(kind).statusText;
}

std::string ChartPrintOption(ChartKind kind, int variant) {
    if (kind == ChartKind::kFiveElement) return FiveElementTexts(variant).printOption;
    return TextsOf(kind).printOption;
}

std::string ChartPrintedTitle(ChartKind kind, int variant) {
    // The variant table has no printed title of its own, so the five-element chart prints its
    // print-option label. For variant 2 that is "五行分析图 (阴脏)".
    if (kind == ChartKind::kFiveElement) return FiveElementTexts(variant).printOption;
    return TextsOf(kind).printedTitle;
}

std::string ChartGroupHint(int group) {
    static const std::array<const char*, kChartGroupCount> kHints{
        "整合分析图", "经络分析图", "阴阳分析图", "气血分析图", "五行分析图", "循环分析图"};
    // Groups outside 1 … 6 get an empty hint.
    if (group < 1 || group > kChartGroupCount) return {};
    return kHints[group - 1];
}

std::optional<ChartChoice> ChartAt(int group, int button) {
    // Group 5 is handled before the table scan, so buttons 1 … 3 become variants 1 … 3 and button
    // 4 gives none.
    if (group == 5) {
        if (button < 1 || button > 3) return std::nullopt;
        return ChartChoice{ChartKind::kFiveElement, button};
    }
    // Linear scan. A pair with no row, such as group 6 button 3, gives nullopt, and every other
    // kind carries the whole variant so equal choices compare equal.
    for (const KindTexts& t : kTexts) {
        if (t.group == group && t.button == button) return ChartChoice{t.kind, kFiveElementWhole};
    }
    return std::nullopt;
}

// Both pointers are dereferenced without a check. A five-element choice maps to group 5 with its
// variant as button, and an out-of-range variant maps to button 1.
void ChartButtonOf(ChartChoice choice, int* group, int* button) {
    const KindTexts& t = TextsOf(choice.kind);
    *group = t.group;
    *button = choice.kind == ChartKind::kFiveElement
                  ? (choice.variant >= 1 && choice.variant <= 3 ? choice.variant : 1)
                  : t.button;
}

// The result feeds the roundChart flag of PlacePrintedChart: a 10 mm left edge and 160 mm width
// instead of 30 mm and 150 mm.
bool IsRoundChart(ChartKind kind) {
    return kind == ChartKind::kEci || kind == ChartKind::kAutonomicBalance ||
           kind == ChartKind::kFiveElement;
}

}  // namespace olva

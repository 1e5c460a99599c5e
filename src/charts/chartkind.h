#pragma once
// The eighteen charts: their titles on screen and on paper, the group and button that
// choose them in the analysis window, the status-bar explanation and the print option.

#include <optional>
#include <string>

namespace olva {

enum class ChartKind {
    kBar,
    kSlopeCurve,
    kRyodoraku,
    kQuality,
    kYinYangBalanceA,
    kYinYangBalanceB,
    kYinYangDeficiencyExcessA,
    kYinYangDeficiencyExcessB,
    kQiBloodBalanceA,
    kQiBloodBalanceB,
    kQiBloodDeficiencyExcessA,
    kQiBloodDeficiencyExcessB,
    kEnergyBalance,
    kEci,
    kAutonomicBalance,
    kFiveElement,
    kMeridianClockA,
    kMeridianClockB,
};

inline constexpr int kChartKindCount = 18;

// Five-element variants: 1 整合 (whole), 2 阴脏 (yin organs), 3 阳腑 (yang organs). Other
// kinds ignore the variant.
enum FiveElementVariant : int { kFiveElementWhole = 1, kFiveElementYin = 2, kFiveElementYang = 3 };

struct ChartChoice {
    ChartKind kind = ChartKind::kBar;
    int variant = kFiveElementWhole;
    friend bool operator==(const ChartChoice&, const ChartChoice&) = default;
};

// Caption label above the panel.
std::string ChartScreenTitle(ChartKind kind, int variant = kFiveElementWhole);
// First panel of the status bar while the chart is shown.
std::string ChartStatusText(ChartKind kind, int variant = kFiveElementWhole);
// Label of the chart's box among the print options.
std::string ChartPrintOption(ChartKind kind, int variant = kFiveElementWhole);
// Title written above the chart on paper.
std::string ChartPrintedTitle(ChartKind kind, int variant = kFiveElementWhole);

// Group buttons 1 ... 6 and their hints.
inline constexpr int kChartGroupCount = 6;
std::string ChartGroupHint(int group);
// The chart behind chart button 1 ... 4 of a group; none where the button is hidden.
std::optional<ChartChoice> ChartAt(int group, int button);
// Group and button that choose a chart (the inverse of ChartAt).
void ChartButtonOf(ChartChoice choice, int* group, int* button);

// The three charts drawn as circles use the wider printed frame.
bool IsRoundChart(ChartKind kind);

}  // namespace olva

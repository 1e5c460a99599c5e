#pragma once
// What the analysis window remembers for the whole program run: the page it opens on and
// the chosen chart group with the chart chosen in each group.

#include <array>

#include "charts/chartkind.h"

namespace olva {

inline constexpr int kAnalysisPageCount = 8;

struct AnalysisChoices {
    int page = 0;        // 0 ... 7, the page to open on
    int chartGroup = 1;  // 1 ... 6
    // Chart button 1 ... 4 chosen in group g, at index g - 1.
    std::array<int, kChartGroupCount> chartButton{1, 1, 1, 1, 1, 1};

    // A new measurement was started, or a record was loaded or entered: the window opens
    // on its first page again. The charts stay as chosen.
    void ResetForNewMeasurement() { page = 0; }
};

// The chart of the chosen group and button; a value out of range (or a hidden button)
// falls back to the group's first chart, or to group 1.
ChartChoice ChosenChart(const AnalysisChoices& choices);
// Remembers a chart as the chosen one of its group and makes that group current.
void ChooseChart(AnalysisChoices& choices, int group, int button);

}  // namespace olva

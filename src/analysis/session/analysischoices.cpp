#include "analysis/session/analysischoices.h"

namespace olva {

ChartChoice ChosenChart(const AnalysisChoices& choices) {
    int group = choices.chartGroup;
    if (group < 1 || group > kChartGroupCount) group = 1;
    if (auto chart = ChartAt(group, choices.chartButton[group - 1])) return *chart;
    return *ChartAt(group, 1);
}

void ChooseChart(AnalysisChoices& choices, int group, int button) {
    if (group < 1 || group > kChartGroupCount || !ChartAt(group, button)) return;
    choices.chartGroup = group;
    choices.chartButton[group - 1] = button;
}

}  // namespace olva

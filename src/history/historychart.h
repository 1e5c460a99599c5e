#pragma once
// The two history charts, drawn on screen and on paper alike against a ChartCanvas:
// the chosen figures over time (one strip each, the measuring date spaced by date, the
// normal range shaded, points coloured by level, standard and high-potential measurements
// marked apart and never joined), and the twelve meridians' states per visit as a heat
// table with their mean compensated values.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "analysis/grades.h"
#include "charts/chartcanvas.h"
#include "history/subjecthistory.h"
#include "model/meridianmodel.h"

namespace olva::history {

using FigureChoice = std::array<bool, kHistoryFigureCount>;
inline constexpr FigureChoice kAllFigures{true, true, true, true, true, true};

struct HistoryChartBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    double unit = 1;  // device units per screen pixel (printer dots on paper)
    double fontPointSize = 9;
};

// The range graded normal; none for E.C.I., which has no level.
std::optional<NormalRange> FigureNormalRange(HistoryFigure figure, bool male);

// The normal range as the analysis window prints it ("(30 - 64)"); empty for E.C.I.
std::string FigureRangeText(HistoryFigure figure, bool male);

// The vertical scale of one strip: from `low` to `high`, labelled every `step`.
struct FigureAxis {
    double low = 0;
    double high = 1;
    double step = 1;
};
// The smallest span of the E.C.I. axis, which has no normal range to set one.
inline constexpr double kEciMinimumSpan = 10;
// Holds every value and the normal range, so that its span is never narrower than the
// range (E.C.I.: kEciMinimumSpan), with a little room, its ends on whole steps; at most
// `maxLabels` labelled values.
FigureAxis MakeFigureAxis(const std::vector<double>& values, std::optional<NormalRange> normal,
                          double minimumSpan, int maxLabels);

// Horizontal positions of visits (dates oldest first) between left and right: spaced by
// date, and at least `gap` apart, so that visits of one day stand side by side; evenly
// spaced when the width holds no such gaps.
std::vector<int> VisitPositions(const std::vector<double>& dates, int left, int right, int gap);

// Screen pixels the chart of `figures` shown figures needs for strips that read.
inline constexpr int kStripMinimumPixels = 130;
int HistoryChartMinimumPixels(int figures);

// What stands instead of a chart: a text for no visit or one, empty from two visits on.
std::string HistoryEmptyText(std::size_t visits);

// Horizontal position of a date between the first and the last visit's date (the middle
// when they fall together).
int DateX(double date, double first, double last, int left, int right);

// Mean compensated value of meridian m (its left and right point) of a visit.
double MeridianMeanValue(const EnergyIndices& indices, int meridian);

void DrawHistoryChart(ChartCanvas& canvas, const SubjectHistory& history,
                      const FigureChoice& figures, const HistoryChartBox& box);

// Rows in the display order given (meridian numbers 1 ... 12).
void DrawMeridianHistoryChart(ChartCanvas& canvas, const SubjectHistory& history,
                              const DisplayOrder& order, const HistoryChartBox& box);

}  // namespace olva::history

// The autonomic balance chart: the eight point-group means as a rose whose highest group
// reaches the circle, the highest and lowest groups coloured and named, the ratio of the
// two in the centre.
#include <algorithm>
#include <cmath>
#include <string>

#include "charts/chartformat.h"
#include "charts/fullframe.h"
#include "charts/indexcharts.h"
#include "charts/marks.h"
#include "charts/rose.h"
#include "charts/roselabels.h"
#include "model/pointindex.h"

namespace olva {

namespace {

// Right side on the right half, hands at the top.
constexpr int kSectorGroups[8] = {3, 4, 7, 8, 6, 5, 2, 1};

Rose GroupRose(const FullFrame& f) {
    RoseBox box;
    box.x1 = f.ox + RoundPos(f.W / 12 * 2.5) + f.Dx(30);
    box.x2 = f.ox + RoundPos(f.W / 12 * 9.5) - f.Dx(30);
    box.y1 = f.oy + f.Dy(30);
    box.y2 = f.oy + RoundPos(f.H - f.Dy(30));
    return MakeRose(box);
}

// The highest group mean reaches the circle, a mean of 0 three fourteenths of it.
double GroupRadiusFactor(double mean, double groupMax) {
    if (!(groupMax > 0)) return 0;
    return (mean + 3 * groupMax / 14) / (groupMax + 3 * groupMax / 14);
}

Rgb RatioColour(int level) {
    if (level == 0) return colours::kGreen;
    if (level >= 3) return colours::kRed;
    return colours::kAmber;
}

}  // namespace

int AutonomicSectorGroup(int sector) { return kSectorGroups[sector - 1]; }

ChartResult DrawAutonomicBalanceChart(ChartCanvas& canvas, const ChartInput& input,
                                      const ChartParams& params) {
    const FullFrame f(params);
    const EnergyIndices& e = input.indices;
    const Rose rose = GroupRose(f);

    // Equality is exact: the extremes are copies of group means. When groups tie, the
    // last one in drawing order is named.
    std::string highest, lowest;
    for (int i = 1; i <= 8; ++i) {
        const int g = AutonomicSectorGroup(i);
        const double mean = e.GroupMean[g - 1];
        Rgb colour = colours::kNormal;
        if (mean == e.GroupMax) {
            colour = colours::kHighestGroup;
            highest = GroupName(g);
        } else if (mean == e.GroupMin) {
            colour = colours::kLowestGroup;
            lowest = GroupName(g);
        }
        DrawRoseSector(canvas, rose, 45.0 * (i - 1) + 90, 45.0 * i + 90,
                       GroupRadiusFactor(mean, e.GroupMax), colour, f.PenWidth(2));
    }
    for (int i = 1; i <= 8; ++i) {
        const int g = AutonomicSectorGroup(i);
        const double a = 45.0 * (i - 1) + 112;
        SetFrameFont(canvas, f, colours::kNavy);
        const std::string name(GroupName(g));
        const int w = canvas.TextWidth(name);
        RoseLabelOut(canvas, rose, RoseNameX(rose, a, w, i <= 4 ? 0 : 1),
                     RoseNameY(rose, a, f.Py(5)), name, f.paper ? f.Mm(0.5) : 0);
        SetFrameFont(canvas, f, colours::kBlack);
        RoseTextAtHalfRadius(canvas, rose, a, FormatFixed(e.GroupMean[g - 1], 3, 1), 0);
    }

    DrawRoseRing(canvas, rose, GroupRadiusFactor(e.Average, e.GroupMax),
                 Pen{colours::kRed, f.PenWidth(1), PenStyle::kDotted});
    DrawRoseOuterCircle(canvas, rose, f.PenWidth(3));
    DrawRoseInnerDisc(canvas, rose, 3.0 / 14, f.PenWidth(1));

    SetFrameFont(canvas, f, RatioColour(e.AutonomicLevel), true, 23, f.fontPointSize + 4,
                 "Times New Roman");
    TextCentred(canvas, rose.cx, rose.cy - f.Py(20), FormatFixed(e.AutonomicRatio, 1, 2));
    SetFrameFont(canvas, f, colours::kBlack);
    TextCentred(canvas, rose.cx, rose.cy + f.Py(25), "Avg: " + FormatFixed(e.Average, 3, 1));

    const std::string lines[4] = {
        "平均: " + FormatFixed(e.Average, 3, 1),
        "最高: " + highest + " " + FormatFixed(e.GroupMax, 3, 1),
        "最低: " + lowest + " " + FormatFixed(e.GroupMin, 3, 1),
        "比值: " + FormatFixed(e.AutonomicRatio, 1, 2) + (f.paper ? " (1~1.5)" : "  (1~1.5)"),
    };
    SetFrameFont(canvas, f, colours::kBlue);
    double x = RoundPos(f.W - f.W / 8), y = RoundPos(f.H - f.H / 5), step = 20;
    if (f.paper) {
        // The report font is larger than the panel's in proportion: the block keeps its
        // lines apart and stays inside the frame.
        int widest = 0;
        for (const std::string& line : lines) widest = std::max(widest, canvas.TextWidth(line));
        step = std::max(f.Dy(20), static_cast<double>(canvas.TextHeight("X")));
        x = std::min(f.W - f.W / 8, f.W - widest);
        y = std::min(f.H - f.H / 5, f.H - 4 * step);
    }
    for (int i = 0; i < 4; ++i)
        canvas.TextOut(f.X(x), f.Y(y + step * i), lines[i]);
    return {};
}

}  // namespace olva

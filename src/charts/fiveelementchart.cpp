// The five-element chart: six sectors (fire split into sovereign and minister fire) whose
// radius shows the element mean against the average, with the ring of the average, the
// five arrows of the generating cycle round the centre and five arrows along the circle.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "charts/chartformat.h"
#include "charts/elementclockcharts.h"
#include "charts/fullframe.h"
#include "charts/marks.h"
#include "charts/rose.h"
#include "charts/roselabels.h"

namespace olva {

namespace {

enum class Anchor { kCentred, kStart, kEnd };

struct ElementSector {
    const char* labels[3];  // 整合, 阴脏, 阳腑
    int row;                // element row of the five-element table
    double from, to;        // directions
    double labelAngle;
    Anchor anchor;
};

const ElementSector kSectors[6] = {
    {{"木 - 肝经/胆经", "木 - 肝经", "木 - 胆经"}, 0, 54, 126, 90, Anchor::kCentred},
    {{"君火 - 心脏/小肠", "君火 - 心脏", "君火 - 小肠"}, 1, 126, 162, 144, Anchor::kStart},
    {{"土 - 脾经/胃经", "土 - 脾经", "土 - 胃经"}, 3, 198, 270, 234, Anchor::kStart},
    {{"金 - 肺经/大肠", "金 - 肺经", "金 - 大肠"}, 4, 270, 342, 306, Anchor::kEnd},
    {{"水 - 肾经/膀胱", "水 - 肾经", "水 - 膀胱"}, 5, 342, 414, 378, Anchor::kEnd},
    {{"相火 - 心包/三焦", "相火 - 心包", "相火 - 三焦"}, 2, 162, 198, 180, Anchor::kStart},
};

Rose ElementRose(const FullFrame& f) {
    RoseBox box;
    box.x1 = f.ox + RoundPos(f.W / 12 * 2.5) + f.Dx(30);
    box.x2 = f.ox + RoundPos(f.W / 12 * 9.5) - f.Dx(30);
    box.y1 = f.oy + f.Dy(30);
    box.y2 = f.oy + RoundPos(f.H - f.Dy(30));
    return MakeRose(box);
}

struct ArrowPoint {
    double a, b;
};

// An arrow's points turned by theta about the centre.
std::vector<CanvasPoint> Turned(const Rose& rose, const std::vector<ArrowPoint>& points,
                                double thetaDegrees) {
    const double t = thetaDegrees * std::numbers::pi / 180.0;
    std::vector<CanvasPoint> out;
    for (const ArrowPoint& p : points)
        out.push_back({RoundPos(rose.cx + p.a * std::cos(t) - p.b * std::sin(t)),
                       RoundPos(rose.cy + p.a * std::sin(t) + p.b * std::cos(t))});
    return out;
}

void DrawArrows(ChartCanvas& canvas, const FullFrame& f, const Rose& rose) {
    auto d = [&](double pixels) { return f.Dx(pixels); };
    const double r3 = rose.rx / 3, r34 = 3 * rose.rx / 4;
    // Along a chord 25 pixels from the centre: together a ring round the centre.
    const std::vector<ArrowPoint> ring{{r3 - d(20), -d(25)}, {r3 - d(34), -d(35)},
                                       {r3 - d(34), -d(29)}, {d(22) - r3, -d(29)},
                                       {d(22) - r3, -d(21)}, {r3 - d(34), -d(21)},
                                       {r3 - d(34), -d(15)}};
    // Short arrows at three quarters of the radius on the borders between sectors.
    const std::vector<ArrowPoint> border{{-r34, -d(20)},        {d(15) - r34, 0},
                                         {d(8) - r34, 0},       {d(8) - r34, d(10)},
                                         {-d(8) - r34, d(10)},  {-d(8) - r34, 0},
                                         {-d(15) - r34, 0}};
    canvas.SetPen(Pen{colours::kSilver, f.PenWidth(1), PenStyle::kSolid});
    canvas.SetBrush(Brush{colours::kArrowPink, BrushStyle::kSolid});
    for (int n = 1; n <= 5; ++n) canvas.Polygon(Turned(rose, ring, 72.0 * (n - 1)));
    canvas.SetBrush(Brush{colours::kBlue, BrushStyle::kSolid});
    for (int n = 6; n <= 10; ++n) canvas.Polygon(Turned(rose, border, 72.0 * n - 378));
}

// 1 attention, 2 warning, anything else normal, whatever the sign.
Rgb ElementColour(int state) {
    const int size = std::abs(state);
    if (size == 1) return colours::kAttention;
    if (size == 2) return colours::kWarning;
    return colours::kNormal;
}

}  // namespace

double ElementRadiusFactor(double value, double average) {
    if (!(average > 0)) return 0;
    // A mean of twice the average or more fills its sector to the circle and no further: it
    // would otherwise run into its own label and, far above the average, over the rest of
    // the panel or the printed page. Its value is written in the sector.
    return std::min((average + value) / (3 * average), kElementHeldFactor);
}

ChartResult DrawFiveElementChart(ChartCanvas& canvas, const ChartInput& input,
                                 const ChartParams& params) {
    const FullFrame f(params);
    const EnergyIndices& e = input.indices;
    const int variant = params.variant >= 1 && params.variant <= 3 ? params.variant : 1;
    const int c = variant - 1;  // 0 both organs, 1 yin organs, 2 yang organs
    const Rose rose = ElementRose(f);

    for (const ElementSector& s : kSectors) {
        DrawRoseSector(canvas, rose, s.from, s.to,
                       ElementRadiusFactor(e.ElementMean[s.row][c], e.Average),
                       ElementColour(e.ElementState[s.row][c]), f.PenWidth(2));
    }
    for (const ElementSector& s : kSectors) {
        const std::string label = s.labels[c];
        SetFrameFont(canvas, f, colours::kBlue);
        const int w = canvas.TextWidth(label);
        const int y = RoseNameY(rose, s.labelAngle, f.Py(5));
        const int x = s.anchor == Anchor::kCentred
                          ? rose.cx - w / 2
                          : RoseNameX(rose, s.labelAngle, w, s.anchor == Anchor::kStart ? 0 : 1);
        RoseLabelOut(canvas, rose, x, y, label, f.paper ? f.Mm(0.5) : 0);
        SetFrameFont(canvas, f, colours::kBlack);
        RoseTextAtHalfRadius(canvas, rose, s.labelAngle, FormatFixed(e.ElementMean[s.row][c], 3, 1),
                             0);
    }

    DrawRoseRing(canvas, rose, 2.0 / 3, Pen{colours::kRed, f.PenWidth(1), PenStyle::kDotted});
    DrawRoseOuterCircle(canvas, rose, f.PenWidth(3));
    DrawRoseInnerDisc(canvas, rose, 1.0 / 3, f.PenWidth(1));
    DrawArrows(canvas, f, rose);

    SetFrameFont(canvas, f, colours::kRed, true);
    // On paper the report font may be taller than the 15 pixels in proportion.
    const int above = f.paper ? std::max(f.Py(15), canvas.TextHeight("Avg")) : 15;
    TextCentred(canvas, rose.cx, rose.cy - above, "Avg");
    TextCentred(canvas, rose.cx, rose.cy, FormatFixed(e.Average, 3, 1));
    return {};
}

}  // namespace olva

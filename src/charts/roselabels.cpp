#include "charts/roselabels.h"

#include <cmath>
#include <numbers>

#include "charts/fullframe.h"

namespace olva {

namespace {

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

}  // namespace

int RoseNameX(const Rose& rose, double angleDegrees, int textWidth, double widthShare) {
    return RoundPos(rose.cx - (1.1 * rose.rx + widthShare * textWidth) * std::cos(Radians(angleDegrees)));
}

int RoseNameY(const Rose& rose, double angleDegrees, int raise) {
    return RoundPos(rose.cy - std::sin(Radians(angleDegrees)) * 1.1 * rose.ry) - raise;
}

void RoseTextAtHalfRadius(ChartCanvas& canvas, const Rose& rose, double angleDegrees,
                          const std::string& text, int raise) {
    const double a = Radians(angleDegrees);
    const int w = canvas.TextWidth(text);
    canvas.TextOut(RoundPos(rose.cx - (std::cos(a) * rose.rx / 2 + w / 2.0)),
                   RoundPos(rose.cy - std::sin(a) * rose.ry / 2) - raise, text);
}

void DrawRoseRing(ChartCanvas& canvas, const Rose& rose, double radiusFactor, const Pen& pen) {
    const RoseRect r = RoseRectAt(rose, radiusFactor);
    canvas.SetPen(pen);
    canvas.SetBrush(Brush{pen.colour, BrushStyle::kNone});
    canvas.Ellipse(r.x1, r.y1, r.x2, r.y2);
}

}  // namespace olva

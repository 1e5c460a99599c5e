#include "charts/roselabels.h"

#include <algorithm>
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

CanvasPoint ClearOfRose(const Rose& rose, int x, int y, int width, int height, int clearance) {
    const double rx = rose.rx + clearance, ry = rose.ry + clearance;
    if (!(rx > 0 && ry > 0)) return {x, y};
    // The point of the box nearest to the centre.
    const int nx = std::clamp(rose.cx, x, x + width);
    const int ny = std::clamp(rose.cy, y, y + height);
    const double u = (nx - rose.cx) / rx, v = (ny - rose.cy) / ry;
    if (u * u + v * v >= 1) return {x, y};
    if (nx == rose.cx) {
        // Over or under the centre: up or down.
        const double reach = ry * std::sqrt(std::max(0.0, 1 - u * u));
        if (ny < rose.cy) return {x, static_cast<int>(std::floor(rose.cy - reach)) - height};
        return {x, static_cast<int>(std::ceil(rose.cy + reach))};
    }
    const double reach = rx * std::sqrt(std::max(0.0, 1 - v * v));
    if (nx > rose.cx) return {static_cast<int>(std::ceil(rose.cx + reach)), y};
    return {static_cast<int>(std::floor(rose.cx - reach)) - width, y};
}

void RoseLabelOut(ChartCanvas& canvas, const Rose& rose, int x, int y, const std::string& text,
                  int clearance) {
    if (clearance > 0) {
        const CanvasPoint at =
            ClearOfRose(rose, x, y, canvas.TextWidth(text), canvas.TextHeight(text), clearance);
        x = at.x;
        y = at.y;
    }
    canvas.TextOut(x, y, text);
}

void DrawRoseRing(ChartCanvas& canvas, const Rose& rose, double radiusFactor, const Pen& pen) {
    const RoseRect r = RoseRectAt(rose, radiusFactor);
    canvas.SetPen(pen);
    canvas.SetBrush(Brush{pen.colour, BrushStyle::kNone});
    canvas.Ellipse(r.x1, r.y1, r.x2, r.y2);
}

}  // namespace olva

#include "charts/rose.h"

#include <cmath>
#include <numbers>

#include "charts/chartkit.h"

namespace olva {

Rose MakeRose(const RoseBox& box) {
    Rose r;
    r.rx = (box.x2 - box.x1) / 2;
    r.ry = (box.y2 - box.y1) / 2;
    r.cx = Round(box.x1 + r.rx);
    r.cy = Round(box.y1 + r.ry);
    return r;
}

CanvasPoint RosePoint(const Rose& rose, double angleDegrees, double radiusFactor) {
    const double a = angleDegrees * std::numbers::pi / 180.0;
    return CanvasPoint{Round(rose.cx - std::cos(a) * radiusFactor * rose.rx),
                       Round(rose.cy - std::sin(a) * radiusFactor * rose.ry)};
}

RoseRect RoseRectAt(const Rose& rose, double radiusFactor) {
    return RoseRect{Round(rose.cx - radiusFactor * rose.rx), Round(rose.cy - radiusFactor * rose.ry),
                    Round(rose.cx + radiusFactor * rose.rx), Round(rose.cy + radiusFactor * rose.ry)};
}

void DrawRoseSector(ChartCanvas& canvas, const Rose& rose, double a1, double a2,
                    double radiusFactor, Rgb colour, int gridWidth) {
    if (!(a2 > a1)) return;
    const CanvasPoint start = RosePoint(rose, a2, 1.0);
    const CanvasPoint end = RosePoint(rose, a1, 1.0);
    const bool whole = a2 - a1 >= 360.0;
    if (radiusFactor > 0) {
        const RoseRect r = RoseRectAt(rose, radiusFactor);
        canvas.SetPen(Pen{colour, 0, PenStyle::kSolid});
        canvas.SetBrush(Brush{colour, BrushStyle::kSolid});
        if (whole)
            canvas.Ellipse(r.x1, r.y1, r.x2, r.y2);
        else
            canvas.Pie(r.x1, r.y1, r.x2, r.y2, start.x, start.y, end.x, end.y);
    }
    const RoseRect full = RoseRectAt(rose, 1.0);
    canvas.SetPen(Pen{colours::kLightGrey, gridWidth, PenStyle::kSolid});
    canvas.SetBrush(Brush{colours::kLightGrey, BrushStyle::kNone});
    if (whole)
        canvas.Ellipse(full.x1, full.y1, full.x2, full.y2);
    else
        canvas.Pie(full.x1, full.y1, full.x2, full.y2, start.x, start.y, end.x, end.y);
}

void DrawRoseOuterCircle(ChartCanvas& canvas, const Rose& rose, int width) {
    const RoseRect r = RoseRectAt(rose, 1.0);
    canvas.SetPen(Pen{colours::kGrey, width, PenStyle::kSolid});
    canvas.SetBrush(Brush{colours::kGrey, BrushStyle::kNone});
    canvas.Ellipse(r.x1, r.y1, r.x2, r.y2);
}

void DrawRoseInnerDisc(ChartCanvas& canvas, const Rose& rose, double radiusFactor,
                       int outlineWidth) {
    const RoseRect r = RoseRectAt(rose, radiusFactor);
    canvas.SetPen(Pen{colours::kLightGrey, outlineWidth, PenStyle::kSolid});
    canvas.SetBrush(Brush{colours::kDiscBlue, BrushStyle::kSolid});
    canvas.Ellipse(r.x1, r.y1, r.x2, r.y2);
}

}  // namespace olva

#pragma once
// Geometry of the round charts: a circle (an ellipse in general) divided into sectors.
// A direction is an angle a in degrees with the point (cx - cos a * R, cy - sin a * R):
// a = 0 is nine o'clock, 90 twelve o'clock, and a grows clockwise.

#include "charts/chartcanvas.h"

namespace olva {

// The circle's box X1..X2 x Y1..Y2 in device units.
struct RoseBox {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
};

struct Rose {
    double rx = 0;  // (X2 - X1) / 2
    double ry = 0;  // (Y2 - Y1) / 2
    int cx = 0;     // round(X1 + rx)
    int cy = 0;     // round(Y1 + ry)
};

Rose MakeRose(const RoseBox& box);

// The point in direction a at radius factor f (f = 1: on the circle).
CanvasPoint RosePoint(const Rose& rose, double angleDegrees, double radiusFactor);

// Box of the ellipse with radii f * rx and f * ry around the centre.
struct RoseRect {
    int x1, y1, x2, y2;
};
RoseRect RoseRectAt(const Rose& rose, double radiusFactor);

// One sector covering the directions a1 ... a2 (a1 < a2, at most 360 degrees apart): the
// slice with radius factor f filled and outlined in the colour with a thinnest pen, then
// the same slice at full radius outlined in light grey (gridWidth), unfilled. The slice
// starts at direction a2 and runs counter-clockwise to a1. Nothing is drawn for an empty
// range; f <= 0 draws only the grey outline.
void DrawRoseSector(ChartCanvas& canvas, const Rose& rose, double a1, double a2,
                    double radiusFactor, Rgb colour, int gridWidth = 2);

// The outer circle, grey, drawn last.
void DrawRoseOuterCircle(ChartCanvas& canvas, const Rose& rose, int width = 3);

// The inner disc in disc blue with a light grey outline, radius factor f.
void DrawRoseInnerDisc(ChartCanvas& canvas, const Rose& rose, double radiusFactor,
                       int outlineWidth = 1);

}  // namespace olva

#pragma once
// Texts around and inside the round charts: names just outside the circle (at 1.1 times
// the radius) and values at half the radius, in the direction convention of the rose.

#include <string>

#include "charts/chartcanvas.h"
#include "charts/rose.h"

namespace olva {

// x of a name in direction a: round(cx - (1.1 rx + share * w) cos a), where w is the
// text's width; share 0 starts the text there on the right half, 1 ends it there on the
// left half, +-1/2 centre it on a shifted point.
int RoseNameX(const Rose& rose, double angleDegrees, int textWidth, double widthShare);
// y of a name: round(cy - sin a * 1.1 ry) - raise.
int RoseNameY(const Rose& rose, double angleDegrees, int raise);

// A text centred at half the radius in direction a: x = round(cx - (cos a * rx/2 + w/2)),
// y = round(cy - sin a * ry/2) - raise.
void RoseTextAtHalfRadius(ChartCanvas& canvas, const Rose& rose, double angleDegrees,
                          const std::string& text, int raise);

// Writes a label whose top-left corner the chart placed at (x, y). With a clearance above
// 0 (paper, where the report font is larger than the panel's in proportion) a label whose
// box would reach the circle is first moved away from it until that clearance separates
// them: sideways when it stands beside the circle, up or down when it stands over or under
// the centre.
void RoseLabelOut(ChartCanvas& canvas, const Rose& rose, int x, int y, const std::string& text,
                  int clearance);
// The top-left corner such a label is moved to.
CanvasPoint ClearOfRose(const Rose& rose, int x, int y, int width, int height, int clearance);

// A circle at radius factor f, unfilled, in the pen given.
void DrawRoseRing(ChartCanvas& canvas, const Rose& rose, double radiusFactor, const Pen& pen);

}  // namespace olva

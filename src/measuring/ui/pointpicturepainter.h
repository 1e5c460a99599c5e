#pragma once
// Draws a point picture from its description in one of the three kinds: a photo-like
// picture of the skin, a line drawing, and the photo with the drawing, the meridian's
// course and the point's code over it.

#include <QImage>
#include <QPainterPath>
#include <vector>

#include "measuring/measuringparameters.h"
#include "measuring/pointpictures.h"

namespace olva::measuring {

inline constexpr int kPointPictureSize = 256;

QImage PaintPointPicture(const PointPicture& picture, PictureKind kind,
                         int size = kPointPictureSize);

// A smooth curve through the points (Catmull-Rom turned into cubic curves), in a box of
// `size` pixels for 100 units.
QPainterPath SmoothPath(const std::vector<FigurePoint>& points, bool closed, double size);

}  // namespace olva::measuring

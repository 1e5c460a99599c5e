#pragma once
// Draws a meridian picture of the knowledge base from its description: the figure, the
// meridian's course in the colour of its element, the measuring point marked and labelled
// with its name and code, and the first and last points' codes.

#include <QImage>

#include "analysis/meridianpictures.h"

namespace olva {

inline constexpr int kMeridianPictureWidth = 500;
inline constexpr int kMeridianPictureHeight = 640;

QImage PaintMeridianPicture(const MeridianPicture& picture);

}  // namespace olva

#pragma once
// The picture of a maker's programme, drawn by this project: a body outline seen from the
// front with the twelve meridians as simple paths, those of the programme drawn strong in
// the colour of their element and named below the figure.

#include <string>
#include <vector>

#include "charts/bitmap.h"

namespace olva::tools {

inline constexpr int kProgrammePictureWidth = 240;
inline constexpr int kProgrammePictureHeight = 320;

// Codes such as "LR", "GB"; unknown codes are left out.
Bitmap DrawProgrammePicture(const std::vector<std::string>& meridianCodes);

}  // namespace olva::tools

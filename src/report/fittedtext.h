#pragma once
// A text shortened to a width on a canvas: whole characters dropped from its end and "…"
// put in their place, so that a long name or sentence never runs past its column.

#include <string>

#include "charts/chartcanvas.h"

namespace olva {

// The text itself when it fits `width` device units in the canvas's current font.
std::string FittedText(ChartCanvas& canvas, const std::string& text, int width);

}  // namespace olva

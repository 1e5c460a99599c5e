/*
 * Builds the drawing area from the chart parameters and scales lengths for it. On paper it uses
 * the print frame's corner and size, with kx and ky as frame size over the panel constants. On
 * screen the corner is 0 and both factors are 1. The functions here round those scaled lengths to
 * device units, turn pen widths into tenths of a millimetre on paper and set fonts.
 */
#include "charts/fullframe.h"

#include <algorithm>
#include <cmath>

namespace olva {

// kx and ky read W and H, which the struct declares before them, so both are already set when the
// factors are computed.
FullFrame::FullFrame(const ChartParams& params)
    : paper(params.paper),
      dpi(params.dpi),
      ox(params.paper ? params.paperFrame.left : 0),
      oy(params.paper ? params.paperFrame.top : 0),
      W(params.paper ? params.paperFrame.width : params.panelWidth),
      H(params.paper ? params.paperFrame.height : params.panelHeight),
      kx(params.paper ? W / kPanelWidth : 1.0),
      ky(params.paper ? H / kPanelHeight : 1.0),
      fontName(params.fontName),
      fontPointSize(params.fontPointSize) {}

int RoundPos(double value) {
    // NaN has no integer to round to and becomes 0.
    if (std::isnan(value)) return 0;
    // Clamping to ±1e6 keeps lround's result inside int; lround rounds half away from zero, so 2.5
    // gives 3 and -2.5 gives -3.
    return static_cast<int>(std::lround(std::clamp(value, -1.0e6, 1.0e6)));
}

int FullFrame::Px(double pixels) const { return RoundPos(Dx(pixels)); }
int FullFrame::Py(double pixels) const { return RoundPos(Dy(pixels)); }
int FullFrame::X(double relative) const { return ox + RoundPos(relative); }
int FullFrame::Y(double relative) const { return oy + RoundPos(relative); }

int FullFrame::PenWidth(int pixels) const {
    if (!paper || pixels <= 0) return pixels;
    // 3 pixels become Mm(0.3) on paper; the floor of 1 keeps thin pens visible, while zero or
    // negative widths pass through unchanged.
    return std::max(1, Mm(pixels * 0.1));
}

void SetFrameFont(ChartCanvas& canvas, const FullFrame& frame, Rgb colour, bool bold,
                  double screenPointSize, double paperPointSize, const std::string& name) {
    Font font;
    font.name = name.empty() ? frame.fontName : name;
    font.pointSize = frame.fontPointSize;
    // A paper size applies only on paper and a screen size only on screen; 0 keeps the chart
    // font's size.
    if (frame.paper && paperPointSize > 0) font.pointSize = paperPointSize;
    if (!frame.paper && screenPointSize > 0) font.pointSize = screenPointSize;
    font.colour = colour;
    font.bold = bold;
    canvas.SetFont(font);
}

}  // namespace olva

#pragma once
// The drawing area of the charts that use the whole panel rather than the common frame
// (energy balance, E.C.I., autonomic balance, five-element): the panel itself on screen,
// the print frame on paper. Pixel offsets of the screen layout are carried to paper in
// proportion to the frame (965 x 554 pixels become the frame's width and height).

#include <string>

#include "charts/chartcanvas.h"
#include "charts/chartframe.h"

namespace olva {

struct FullFrame {
    explicit FullFrame(const ChartParams& params);

    bool paper;
    int dpi;
    int ox;    // left edge: 0 on screen, x0 on paper
    int oy;    // top: 0 on screen, y0 on paper
    double W;  // panel or frame width
    double H;  // panel or frame height
    double kx; // device units per screen pixel, horizontally (1 on screen)
    double ky; // likewise vertically
    std::string fontName;
    double fontPointSize;

    int Mm(double millimetres) const { return olva::Mm(millimetres, dpi); }
    // A horizontal / vertical length given in screen pixels, in device units.
    double Dx(double pixels) const { return pixels * kx; }
    double Dy(double pixels) const { return pixels * ky; }
    int Px(double pixels) const;
    int Py(double pixels) const;
    // Absolute device coordinates of a position measured from the area's top-left corner.
    int X(double relative) const;
    int Y(double relative) const;
    // Pen width: screen pixels on screen, tenths of a millimetre each on paper (3 pixels
    // become the 0.3 mm of frames and axes, 1 pixel the 0.1 mm of grid lines).
    int PenWidth(int pixels) const;
    // Outlines of markers: 1 pixel on screen, mm(1) div 5 on paper.
    int OutlineWidth() const { return paper ? Mm(1) / 5 : 1; }
    // Paper: the size of the dense texts (scales, tables, value blocks) whose screen
    // offsets, carried over in proportion, leave room for no more than 7 points.
    double DenseTextSize() const { return fontPointSize < 7 ? fontPointSize : 7; }
};

// Sets a font: the chart font (panel or report) unless a size or name is given; a named
// screen size has its own paper size (the report size plus a step).
void SetFrameFont(ChartCanvas& canvas, const FullFrame& frame, Rgb colour, bool bold = false,
                  double screenPointSize = 0, double paperPointSize = 0,
                  const std::string& name = "");

// Rounds half away from zero like the screen layout's round(), keeping absurd values
// inside the int range.
int RoundPos(double value);

}  // namespace olva

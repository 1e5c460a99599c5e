#include "charts/chartcanvas.h"

namespace olva {

void MonochromeCanvas::SetPen(const Pen& pen) {
    Pen grey = pen;
    grey.colour = MonochromeOf(pen.colour);
    target_.SetPen(grey);
}

void MonochromeCanvas::SetBrush(const Brush& brush) {
    Brush grey = brush;
    grey.colour = MonochromeOf(brush.colour);
    target_.SetBrush(grey);
}

void MonochromeCanvas::SetFont(const Font& font) {
    Font grey = font;
    grey.colour = MonochromeOf(font.colour);
    target_.SetFont(grey);
}

// Printed charts draw no picture; a picture sent here anyway is left out rather than
// printed in colour.
void MonochromeCanvas::DrawBitmap(int, int, const Bitmap&) {}

}  // namespace olva

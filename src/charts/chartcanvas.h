#pragma once
// The drawing surface every chart draws on: the screen panel, a printed page or, in tests,
// a recorder of the calls. Coordinates are integer device units (pixels on screen, printer
// dots on paper) with y growing downwards.

#include <string>
#include <vector>

#include "charts/colour.h"

namespace olva {

struct Bitmap;

// Dashed and dash-dot-dot lines tell the curves of the multiple comparison apart.
enum class PenStyle { kSolid, kDotted, kDashed, kDashDotDot, kNone };
enum class BrushStyle { kSolid, kNone };

struct Pen {
    Rgb colour{};
    int width = 0;  // 0 = the thinnest line the surface draws
    PenStyle style = PenStyle::kSolid;
};

struct Brush {
    Rgb colour{};
    BrushStyle style = BrushStyle::kSolid;
};

struct Font {
    std::string name = "Tahoma";
    double pointSize = 8;
    Rgb colour{};
    bool bold = false;
};

struct CanvasPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(CanvasPoint a, CanvasPoint b) { return a.x == b.x && a.y == b.y; }
};

class ChartCanvas {
public:
    virtual ~ChartCanvas() = default;

    virtual void SetPen(const Pen& pen) = 0;
    virtual void SetBrush(const Brush& brush) = 0;
    virtual void SetFont(const Font& font) = 0;

    virtual void MoveTo(int x, int y) = 0;
    // Draws with the pen from the current position to (x, y), which becomes current.
    virtual void LineTo(int x, int y) = 0;
    // Outlined with the pen and filled with the brush; (x2, y2) is exclusive like a GDI box.
    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
    virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
    // Slice of the ellipse in the box, from the ray through (startX, startY) counter-clockwise
    // (as seen on the surface) to the ray through (endX, endY).
    virtual void Pie(int x1, int y1, int x2, int y2, int startX, int startY, int endX,
                     int endY) = 0;
    virtual void Polygon(const std::vector<CanvasPoint>& points) = 0;
    // Text with its top-left corner at (x, y), transparent background, in the current font.
    virtual void TextOut(int x, int y, const std::string& utf8) = 0;
    virtual int TextWidth(const std::string& utf8) = 0;
    virtual int TextHeight(const std::string& utf8) = 0;
    // The bitmap at its own pixel size, pixels of its background colour left out.
    virtual void DrawBitmap(int x, int y, const Bitmap& bitmap) = 0;
};

// Passes every call on, replacing each pen, brush and font colour by its monochrome grey:
// the printed report in monochrome mode draws through it.
class MonochromeCanvas final : public ChartCanvas {
public:
    explicit MonochromeCanvas(ChartCanvas& target) : target_(target) {}

    void SetPen(const Pen& pen) override;
    void SetBrush(const Brush& brush) override;
    void SetFont(const Font& font) override;
    void MoveTo(int x, int y) override { target_.MoveTo(x, y); }
    void LineTo(int x, int y) override { target_.LineTo(x, y); }
    void Rectangle(int x1, int y1, int x2, int y2) override { target_.Rectangle(x1, y1, x2, y2); }
    void Ellipse(int x1, int y1, int x2, int y2) override { target_.Ellipse(x1, y1, x2, y2); }
    void Pie(int x1, int y1, int x2, int y2, int sx, int sy, int ex, int ey) override {
        target_.Pie(x1, y1, x2, y2, sx, sy, ex, ey);
    }
    void Polygon(const std::vector<CanvasPoint>& points) override { target_.Polygon(points); }
    void TextOut(int x, int y, const std::string& utf8) override { target_.TextOut(x, y, utf8); }
    int TextWidth(const std::string& utf8) override { return target_.TextWidth(utf8); }
    int TextHeight(const std::string& utf8) override { return target_.TextHeight(utf8); }
    void DrawBitmap(int x, int y, const Bitmap& bitmap) override;

private:
    ChartCanvas& target_;
};

}  // namespace olva

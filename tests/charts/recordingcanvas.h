#pragma once
// A ChartCanvas that records every call with the pen, brush and font in force, so tests
// can ask what a chart drew and where. Text widths are fixed: 6 units per character below
// U+0800 and 12 for wider ones (Chinese), height 13. A paper test sets sizedByFont: texts
// are then as large as at 600 dpi, 7 times those sizes at 10 points, in proportion to the
// font's size.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charts/bitmap.h"
#include "charts/chartcanvas.h"
#include "charts/drawchart.h"

namespace olva::test {

enum class Op { kLine, kRectangle, kEllipse, kPie, kPolygon, kText, kBitmap };

struct Call {
    Op op;
    std::vector<int> args;  // line x1 y1 x2 y2; boxes x1 y1 x2 y2 (+ pie points); text x y
    std::vector<CanvasPoint> points;  // polygon
    std::string text;
    Pen pen;
    Brush brush;
    Font font;
};

inline int Utf8Width(const std::string& s) {
    int width = 0;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            width += 6;
            i += 1;
        } else if (c < 0xE0) {
            width += 6;
            i += 2;
        } else {
            width += 12;
            i += (c < 0xF0 ? 3 : 4);
        }
    }
    return width;
}

class RecordingCanvas : public ChartCanvas {
public:
    void SetPen(const Pen& pen) override { pen_ = pen; }
    void SetBrush(const Brush& brush) override { brush_ = brush; }
    void SetFont(const Font& font) override { font_ = font; }
    void MoveTo(int x, int y) override { x_ = x, y_ = y; }
    void LineTo(int x, int y) override {
        Add(Op::kLine, {x_, y_, x, y});
        x_ = x, y_ = y;
    }
    void Rectangle(int x1, int y1, int x2, int y2) override { Add(Op::kRectangle, {x1, y1, x2, y2}); }
    void Ellipse(int x1, int y1, int x2, int y2) override { Add(Op::kEllipse, {x1, y1, x2, y2}); }
    void Pie(int x1, int y1, int x2, int y2, int sx, int sy, int ex, int ey) override {
        Add(Op::kPie, {x1, y1, x2, y2, sx, sy, ex, ey});
    }
    void Polygon(const std::vector<CanvasPoint>& points) override {
        Add(Op::kPolygon, {}).points = points;
    }
    void TextOut(int x, int y, const std::string& utf8) override { Add(Op::kText, {x, y}).text = utf8; }
    int TextWidth(const std::string& utf8) override { return Scaled(Utf8Width(utf8), font_); }
    int TextHeight(const std::string&) override { return Scaled(13, font_); }
    void DrawBitmap(int x, int y, const Bitmap& bitmap) override {
        Add(Op::kBitmap, {x, y, bitmap.width, bitmap.height});
    }

    bool sizedByFont = false;
    std::vector<Call> calls;

    // Width and height of a recorded text as the canvas measured them.
    int WidthOf(const Call& text) const { return Scaled(Utf8Width(text.text), text.font); }
    int HeightOf(const Call& text) const { return Scaled(13, text.font); }

    std::vector<Call> Of(Op op) const {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.op == op) out.push_back(c);
        return out;
    }
    // Texts equal to the given one, in drawing order.
    std::vector<Call> Texts(const std::string& text) const {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.op == Op::kText && c.text == text) out.push_back(c);
        return out;
    }
    // Rectangles filled (solid brush) with the colour.
    std::vector<Call> FilledRectangles(Rgb colour) const {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.op == Op::kRectangle && c.brush.style == BrushStyle::kSolid &&
                c.brush.colour == colour)
                out.push_back(c);
        return out;
    }
    std::vector<Call> LinesIn(Rgb colour) const {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.op == Op::kLine && c.pen.colour == colour && c.pen.style != PenStyle::kNone)
                out.push_back(c);
        return out;
    }

private:
    int Scaled(int units, const Font& font) const {
        if (!sizedByFont) return units;
        return static_cast<int>(units * font.pointSize * 0.7 + 0.5);
    }

    Call& Add(Op op, std::vector<int> args) {
        calls.push_back(Call{op, std::move(args), {}, {}, pen_, brush_, font_});
        return calls.back();
    }

    Pen pen_;
    Brush brush_;
    Font font_;
    int x_ = 0;
    int y_ = 0;
};

// Passes every call to two canvases (a real one and a recorder).
class TeeCanvas : public ChartCanvas {
public:
    TeeCanvas(ChartCanvas& a, ChartCanvas& b) : a_(a), b_(b) {}
    void SetPen(const Pen& p) override { a_.SetPen(p), b_.SetPen(p); }
    void SetBrush(const Brush& b) override { a_.SetBrush(b), b_.SetBrush(b); }
    void SetFont(const Font& f) override { a_.SetFont(f), b_.SetFont(f); }
    void MoveTo(int x, int y) override { a_.MoveTo(x, y), b_.MoveTo(x, y); }
    void LineTo(int x, int y) override { a_.LineTo(x, y), b_.LineTo(x, y); }
    void Rectangle(int x1, int y1, int x2, int y2) override {
        a_.Rectangle(x1, y1, x2, y2), b_.Rectangle(x1, y1, x2, y2);
    }
    void Ellipse(int x1, int y1, int x2, int y2) override {
        a_.Ellipse(x1, y1, x2, y2), b_.Ellipse(x1, y1, x2, y2);
    }
    void Pie(int x1, int y1, int x2, int y2, int sx, int sy, int ex, int ey) override {
        a_.Pie(x1, y1, x2, y2, sx, sy, ex, ey), b_.Pie(x1, y1, x2, y2, sx, sy, ex, ey);
    }
    void Polygon(const std::vector<CanvasPoint>& p) override { a_.Polygon(p), b_.Polygon(p); }
    void TextOut(int x, int y, const std::string& t) override { a_.TextOut(x, y, t), b_.TextOut(x, y, t); }
    int TextWidth(const std::string& t) override { return a_.TextWidth(t); }
    int TextHeight(const std::string& t) override { return a_.TextHeight(t); }
    void DrawBitmap(int x, int y, const Bitmap& b) override { a_.DrawBitmap(x, y, b), b_.DrawBitmap(x, y, b); }

private:
    ChartCanvas& a_;
    ChartCanvas& b_;
};

// The chart drawn into a recording canvas; the test fails when the chart draws nothing.
inline RecordingCanvas Draw(ChartChoice choice, const ChartInput& input,
                            const ChartParams& params = ScreenChartParams()) {
    RecordingCanvas canvas;
    EXPECT_TRUE(DrawChart(canvas, choice, input, params).drawn);
    return canvas;
}
inline RecordingCanvas Draw(ChartKind kind, const ChartInput& input,
                            const ChartParams& params = ScreenChartParams()) {
    return Draw(ChartChoice{kind, 1}, input, params);
}

}  // namespace olva::test

#include "report/recordedpages.h"

namespace olva {

RecordedPages::RecordedPages(TextMeasure& measure) : measure_(measure) { pages_.emplace_back(); }

CanvasCall& RecordedPages::Add(CanvasOp op, std::vector<int> args) {
    RecordedPage& page = pages_.back();
    page.push_back(CanvasCall{op, std::move(args), {}, {}, pen_, brush_, font_, nullptr});
    return page.back();
}

void RecordedPages::SetPen(const Pen& pen) {
    pen_ = pen;
    Add(CanvasOp::kPen);
}

void RecordedPages::SetBrush(const Brush& brush) {
    brush_ = brush;
    Add(CanvasOp::kBrush);
}

void RecordedPages::SetFont(const Font& font) {
    font_ = font;
    Add(CanvasOp::kFont);
}

void RecordedPages::MoveTo(int x, int y) { Add(CanvasOp::kMoveTo, {x, y}); }
void RecordedPages::LineTo(int x, int y) { Add(CanvasOp::kLineTo, {x, y}); }
void RecordedPages::Rectangle(int x1, int y1, int x2, int y2) {
    Add(CanvasOp::kRectangle, {x1, y1, x2, y2});
}
void RecordedPages::Ellipse(int x1, int y1, int x2, int y2) {
    Add(CanvasOp::kEllipse, {x1, y1, x2, y2});
}
void RecordedPages::Pie(int x1, int y1, int x2, int y2, int sx, int sy, int ex, int ey) {
    Add(CanvasOp::kPie, {x1, y1, x2, y2, sx, sy, ex, ey});
}
void RecordedPages::Polygon(const std::vector<CanvasPoint>& points) {
    Add(CanvasOp::kPolygon).points = points;
}
void RecordedPages::TextOut(int x, int y, const std::string& utf8) {
    Add(CanvasOp::kText, {x, y}).text = utf8;
}
int RecordedPages::TextWidth(const std::string& utf8) { return measure_.TextWidth(font_, utf8); }
int RecordedPages::TextHeight(const std::string&) { return measure_.TextHeight(font_); }
void RecordedPages::DrawBitmap(int x, int y, const Bitmap& bitmap) {
    Add(CanvasOp::kBitmap, {x, y}).bitmap = std::make_shared<const Bitmap>(bitmap);
}

void RecordedPages::NewPage() { pages_.emplace_back(); }

void ReplayPage(const RecordedPage& page, ChartCanvas& canvas) {
    for (const CanvasCall& c : page) {
        const std::vector<int>& a = c.args;
        switch (c.op) {
            case CanvasOp::kPen: canvas.SetPen(c.pen); break;
            case CanvasOp::kBrush: canvas.SetBrush(c.brush); break;
            case CanvasOp::kFont: canvas.SetFont(c.font); break;
            case CanvasOp::kMoveTo: canvas.MoveTo(a[0], a[1]); break;
            case CanvasOp::kLineTo: canvas.LineTo(a[0], a[1]); break;
            case CanvasOp::kRectangle: canvas.Rectangle(a[0], a[1], a[2], a[3]); break;
            case CanvasOp::kEllipse: canvas.Ellipse(a[0], a[1], a[2], a[3]); break;
            case CanvasOp::kPie:
                canvas.Pie(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
                break;
            case CanvasOp::kPolygon: canvas.Polygon(c.points); break;
            case CanvasOp::kText: canvas.TextOut(a[0], a[1], c.text); break;
            case CanvasOp::kBitmap:
                if (c.bitmap) canvas.DrawBitmap(a[0], a[1], *c.bitmap);
                break;
        }
    }
}

}  // namespace olva

#include "charts/ui/qpaintercanvas.h"

#include <QFontMetrics>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "charts/bitmap.h"
#include "widgets/qtformat.h"

namespace olva {

namespace {

QColor ToQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

}  // namespace

QPainterCanvas::QPainterCanvas(QPainter& painter) : painter_(painter) {
    shapePen_ = QPen(Qt::black, 0);
    painter_.setPen(shapePen_);
    painter_.setBrush(Qt::NoBrush);
}

void QPainterCanvas::SetPen(const Pen& pen) {
    if (pen.style == PenStyle::kNone) {
        shapePen_ = QPen(Qt::NoPen);
    } else {
        shapePen_ = QPen(ToQColor(pen.colour), pen.width);
        switch (pen.style) {
            case PenStyle::kDotted: shapePen_.setStyle(Qt::DotLine); break;
            case PenStyle::kDashed: shapePen_.setStyle(Qt::DashLine); break;
            case PenStyle::kDashDotDot: shapePen_.setStyle(Qt::DashDotDotLine); break;
            default: shapePen_.setStyle(Qt::SolidLine); break;
        }
        shapePen_.setCapStyle(Qt::FlatCap);
        shapePen_.setJoinStyle(Qt::MiterJoin);
    }
    painter_.setPen(shapePen_);
}

void QPainterCanvas::SetBrush(const Brush& brush) {
    if (brush.style == BrushStyle::kNone)
        painter_.setBrush(Qt::NoBrush);
    else
        painter_.setBrush(ToQColor(brush.colour));
}

void QPainterCanvas::SetFont(const Font& font) {
    QFont f(QString::fromStdString(font.name));
    f.setPointSizeF(font.pointSize > 0 ? font.pointSize : 8);
    f.setBold(font.bold);
    painter_.setFont(f);
    textColour_ = ToQColor(font.colour);
}

void QPainterCanvas::MoveTo(int x, int y) { position_ = QPoint(x, y); }

void QPainterCanvas::LineTo(int x, int y) {
    const QPoint to(x, y);
    if (shapePen_.style() != Qt::NoPen) painter_.drawLine(position_, to);
    position_ = to;
}

// A box whose right and bottom edges are exclusive, as the charts give it.
QRect QPainterCanvas::BoxOf(int x1, int y1, int x2, int y2) const {
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    return QRect(left, top, std::max(right - left, 1), std::max(bottom - top, 1));
}

void QPainterCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    const QRect box = BoxOf(x1, y1, x2, y2);
    if (shapePen_.style() == Qt::NoPen) {
        painter_.fillRect(box, painter_.brush());
        return;
    }
    // The outline lies inside the box like a thin GDI pen.
    painter_.drawRect(box.adjusted(0, 0, -1, -1));
}

void QPainterCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    painter_.drawEllipse(BoxOf(x1, y1, x2, y2).adjusted(0, 0, -1, -1));
}

void QPainterCanvas::Pie(int x1, int y1, int x2, int y2, int startX, int startY, int endX,
                         int endY) {
    const QRect box = BoxOf(x1, y1, x2, y2);
    const double cx = box.left() + box.width() / 2.0, cy = box.top() + box.height() / 2.0;
    const double rx = box.width() / 2.0, ry = box.height() / 2.0;
    // Angles of the rays through the two points on the ellipse's parameter circle, counted
    // counter-clockwise from three o'clock as Qt counts them.
    auto angleOf = [&](int px, int py) {
        return std::atan2(-(py - cy) / ry, (px - cx) / rx) * 180.0 / std::numbers::pi;
    };
    const double start = angleOf(startX, startY);
    double span = angleOf(endX, endY) - start;
    while (span <= 0) span += 360.0;
    painter_.drawPie(QRectF(box).adjusted(0, 0, -1, -1), static_cast<int>(std::lround(start * 16)),
                     static_cast<int>(std::lround(span * 16)));
}

void QPainterCanvas::Polygon(const std::vector<CanvasPoint>& points) {
    QPolygon polygon;
    for (const CanvasPoint& p : points) polygon << QPoint(p.x, p.y);
    painter_.drawPolygon(polygon);
}

void QPainterCanvas::TextOut(int x, int y, const std::string& utf8) {
    painter_.setPen(textColour_);
    painter_.drawText(QPoint(x, y + painter_.fontMetrics().ascent()), Q(utf8));
    painter_.setPen(shapePen_);
}

int QPainterCanvas::TextWidth(const std::string& utf8) {
    return painter_.fontMetrics().horizontalAdvance(Q(utf8));
}

int QPainterCanvas::TextHeight(const std::string&) { return painter_.fontMetrics().height(); }

QImage QPainterCanvas::ToImage(const Bitmap& bitmap) {
    QImage image(bitmap.width, bitmap.height, QImage::Format_ARGB32);
    for (int y = 0; y < bitmap.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < bitmap.width; ++x) {
            const Rgb c = bitmap.At(x, y);
            line[x] = c == bitmap.background ? qRgba(0, 0, 0, 0) : qRgb(c.r, c.g, c.b);
        }
    }
    return image;
}

void QPainterCanvas::DrawBitmap(int x, int y, const Bitmap& bitmap) {
    if (bitmap.width <= 0 || bitmap.height <= 0) return;
    const void* key = bitmap.pixels.data();
    if (key != imageKey_ || image_.width() != bitmap.width || image_.height() != bitmap.height) {
        image_ = ToImage(bitmap);
        imageKey_ = key;
    }
    painter_.drawImage(QPoint(x, y), image_);
}

}  // namespace olva

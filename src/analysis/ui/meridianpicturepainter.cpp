#include "analysis/ui/meridianpicturepainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "model/meridiantable.h"

namespace olva {
namespace {

// The figure's box of 100 x 200 units on the picture.
constexpr double kScale = 2.7;
constexpr double kLeft = 90;
constexpr double kTop = 62;

QPointF At(BodyPoint p) { return {kLeft + p.x * kScale, kTop + p.y * kScale}; }

// A smooth curve through the points (Catmull-Rom turned into cubic curves).
QPainterPath Smooth(const std::vector<BodyPoint>& points, bool closed) {
    QPainterPath path;
    const int n = static_cast<int>(points.size());
    if (n == 0) return path;
    auto pt = [&](int i) {
        if (closed) return At(points[static_cast<std::size_t>((i % n + n) % n)]);
        return At(points[static_cast<std::size_t>(std::clamp(i, 0, n - 1))]);
    };
    path.moveTo(pt(0));
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const QPointF p0 = pt(i - 1), p1 = pt(i), p2 = pt(i + 1), p3 = pt(i + 2);
        path.cubicTo(p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0, p2);
    }
    if (closed) path.closeSubpath();
    return path;
}

QColor ElementColour(std::string_view element) {
    if (element == "木") return {20, 135, 60};
    if (element == "土") return {190, 120, 0};
    if (element == "金") return {95, 95, 120};
    if (element == "水") return {25, 80, 205};
    return {205, 35, 35};  // the two fires
}

QString ViewName(BodyView view) {
    switch (view) {
        case BodyView::kBack:
            return QStringLiteral("背面");
        case BodyView::kSide:
            return QStringLiteral("侧面");
        default:
            return QStringLiteral("正面");
    }
}

QFont Font(int pixels, bool bold) {
    QFont font(QStringLiteral("Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void PaintFigure(QPainter& p, const BodyFigure& figure) {
    for (const BodyStroke& s : figure.strokes) {
        const QPainterPath path = Smooth(s.points, s.closed);
        switch (s.kind) {
            case BodyStroke::Kind::kOutline:
                p.fillPath(path, QColor(250, 238, 226));
                p.strokePath(path, QPen(QColor(120, 96, 80), 1.6));
                break;
            case BodyStroke::Kind::kLimb:
                p.fillPath(path, QColor(244, 226, 210, 150));
                p.strokePath(path, QPen(QColor(150, 120, 100), 1.2, Qt::DashLine));
                break;
            case BodyStroke::Kind::kDetail:
                p.strokePath(path, QPen(QColor(160, 130, 110), 1.0, Qt::SolidLine, Qt::RoundCap));
                break;
        }
    }
}

// A text with a white box behind it so it stays readable over lines.
void PaintBoxedText(QPainter& p, const QRectF& box, const QString& text, const QColor& frame,
                    const QColor& ink) {
    p.setPen(QPen(frame, 1.2));
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRoundedRect(box, 4, 4);
    p.setPen(ink);
    p.drawText(box, Qt::AlignCenter, text);
}

void PaintEndCode(QPainter& p, const CoursePoint& point, const QColor& colour) {
    if (point.code.empty()) return;
    const QPointF at = At(point.at);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(at, 2.6, 2.6);
    const QFont font = Font(12, false);
    p.setFont(font);
    const QString code = QString::fromStdString(point.code);
    const double w = QFontMetricsF(font).horizontalAdvance(code) + 6;
    // Away from the figure's middle, so the code does not sit on the course.
    const double x = at.x() >= kLeft + 50 * kScale ? at.x() + 5 : at.x() - 5 - w;
    PaintBoxedText(p, QRectF(x, at.y() - 8, w, 16), code, QColor(200, 200, 200),
                   colour.darker(130));
}

void PaintMeasuringPoint(QPainter& p, const MeridianPicture& picture) {
    const QPointF at = At(picture.point);
    const QFont font = Font(17, true);
    p.setFont(font);
    const QString label = QString::fromStdString(picture.label);
    const double w = QFontMetricsF(font).horizontalAdvance(label) + 14;
    const double h = 28;
    // The label stands in the column right of the figure, at the point's height.
    const double x = kLeft + 100 * kScale + 8;
    const double y = std::clamp(at.y() - h / 2 - 26, kTop, kTop + 200 * kScale - h);
    const QRectF box(x, y, w, h);
    p.setPen(QPen(QColor(200, 0, 0), 1.4));
    p.drawLine(at, QPointF(box.left(), box.center().y()));
    PaintBoxedText(p, box, label, QColor(200, 0, 0), QColor(150, 0, 0));

    p.setPen(QPen(Qt::white, 2));
    p.setBrush(QColor(225, 0, 0));
    p.drawEllipse(at, 6, 6);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(225, 0, 0), 1.6));
    p.drawEllipse(at, 10, 10);
}

}  // namespace

QImage PaintMeridianPicture(const MeridianPicture& picture) {
    QImage image(kMeridianPictureWidth, kMeridianPictureHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const MeridianRow& row = Meridian(picture.meridian);
    const QColor colour = ElementColour(row.element);

    p.setFont(Font(22, true));
    p.setPen(QColor(20, 40, 110));
    p.drawText(QRectF(0, 8, kMeridianPictureWidth, 30), Qt::AlignCenter,
               QString::fromStdString(picture.title));
    p.setFont(Font(14, false));
    p.setPen(QColor(80, 80, 80));
    p.drawText(QRectF(0, 38, kMeridianPictureWidth, 20), Qt::AlignCenter,
               ViewName(picture.view) + QStringLiteral("  ·  五行属") +
                   QString::fromUtf8(row.element.data(), static_cast<int>(row.element.size())));

    PaintFigure(p, BodyFigureOf(picture.view));
    QPen course(colour, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    for (const auto& line : picture.course) p.strokePath(Smooth(line, false), course);
    PaintEndCode(p, picture.first, colour);
    PaintEndCode(p, picture.last, colour);
    PaintMeasuringPoint(p, picture);

    // Legend.
    const double y = kMeridianPictureHeight - 16;
    p.setPen(course);
    p.drawLine(QPointF(120, y), QPointF(160, y));
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(QColor(225, 0, 0));
    p.drawEllipse(QPointF(300, y), 6, 6);
    p.setFont(Font(13, false));
    p.setPen(QColor(60, 60, 60));
    p.drawText(QRectF(166, y - 10, 120, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("经脉体表循行"));
    p.drawText(QRectF(312, y - 10, 160, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("测定点（原穴）"));
    p.end();
    return image;
}

}  // namespace olva

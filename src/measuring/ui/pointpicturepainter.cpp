#include "measuring/ui/pointpicturepainter.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace olva::measuring {
namespace {

using Kind = FigureStroke::Kind;

QPointF At(const FigurePoint& p, double size) { return {p.x * size / 100.0, p.y * size / 100.0}; }

const FigureStroke& Outline(const PointPicture& picture) { return picture.figure.strokes.front(); }

void PaintBackdrop(QPainter& p, int size, bool photo) {
    if (!photo) {
        p.fillRect(0, 0, size, size, Qt::white);
        return;
    }
    QLinearGradient cloth(0, 0, size * 0.3, size);
    cloth.setColorAt(0, QColor(104, 118, 128));
    cloth.setColorAt(1, QColor(54, 62, 72));
    p.fillRect(0, 0, size, size, cloth);
}

// A soft shadow: the outline drawn small and blurred by scaling it up again.
void PaintShadow(QPainter& p, const QPainterPath& outline, int size) {
    const int small = size / 8;
    QImage shadow(small, small, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter s(&shadow);
        s.setRenderHint(QPainter::Antialiasing);
        s.scale(static_cast<double>(small) / size, static_cast<double>(small) / size);
        s.translate(size * 0.025, size * 0.035);
        s.fillPath(outline, QColor(0, 0, 0, 130));
    }
    p.drawImage(QRect(0, 0, size, size), shadow.scaled(size, size, Qt::IgnoreAspectRatio,
                                                       Qt::SmoothTransformation));
}

void PaintSkin(QPainter& p, const PointPicture& picture, const QPainterPath& outline, int size) {
    const QRectF box = outline.boundingRect();
    QLinearGradient skin(box.left(), box.top(), box.right(), box.bottom());
    skin.setColorAt(0, QColor(241, 204, 176));
    skin.setColorAt(0.55, QColor(226, 178, 146));
    skin.setColorAt(1, QColor(196, 142, 112));
    p.fillPath(outline, skin);
    // Light from the upper left.
    QRadialGradient light(box.left() + box.width() * 0.38, box.top() + box.height() * 0.3,
                          box.width() * 0.7);
    light.setColorAt(0, QColor(255, 236, 220, 90));
    light.setColorAt(1, QColor(255, 236, 220, 0));
    p.fillPath(outline, light);

    for (const FigureStroke& s : picture.figure.strokes) {
        if (&s == &Outline(picture)) continue;
        const QPainterPath path = SmoothPath(s.points, s.closed, size);
        switch (s.kind) {
            case Kind::kNail: {
                QLinearGradient nail(path.boundingRect().topLeft(), path.boundingRect().bottomRight());
                nail.setColorAt(0, QColor(252, 228, 222));
                nail.setColorAt(1, QColor(232, 190, 180));
                p.fillPath(path, nail);
                p.strokePath(path, QPen(QColor(176, 120, 100), 0.9));
                break;
            }
            case Kind::kBone:
                p.fillPath(path, QColor(255, 226, 200, 80));
                p.strokePath(path, QPen(QColor(170, 116, 92, 90), 1.0));
                break;
            case Kind::kCrease:
                p.strokePath(path, QPen(QColor(150, 94, 74, 190), 1.1, Qt::SolidLine, Qt::RoundCap));
                break;
            case Kind::kShade:
                p.strokePath(path, QPen(QColor(176, 122, 98, 110), 1.8, Qt::SolidLine, Qt::RoundCap));
                break;
            case Kind::kOutline:
                break;
        }
    }
    p.strokePath(outline, QPen(QColor(150, 98, 76), 1.3));
}

void PaintLines(QPainter& p, const PointPicture& picture, const QPainterPath& outline, int size,
                bool overPhoto) {
    if (!overPhoto) p.fillPath(outline, QColor(253, 250, 244));
    for (const FigureStroke& s : picture.figure.strokes) {
        if (&s == &Outline(picture)) continue;
        const QPainterPath path = SmoothPath(s.points, s.closed, size);
        switch (s.kind) {
            case Kind::kNail:
                p.strokePath(path, QPen(overPhoto ? QColor(90, 50, 36) : QColor(40, 40, 40), 1.0));
                break;
            case Kind::kBone:
                p.strokePath(path, QPen(QColor(120, 120, 120), 1.0, Qt::DashLine));
                break;
            case Kind::kCrease:
                p.strokePath(path, QPen(overPhoto ? QColor(100, 60, 44) : QColor(70, 70, 70), 1.0,
                                        Qt::SolidLine, Qt::RoundCap));
                break;
            case Kind::kShade:
                if (!overPhoto) {
                    p.strokePath(path, QPen(QColor(160, 160, 160), 1.0, Qt::DotLine, Qt::RoundCap));
                }
                break;
            case Kind::kOutline:
                break;
        }
    }
    p.strokePath(outline, QPen(overPhoto ? QColor(80, 44, 30) : Qt::black, overPhoto ? 1.6 : 2.2,
                               Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void PaintCourse(QPainter& p, const PointPicture& picture, int size) {
    QPen pen(QColor(24, 96, 230), 2.4, Qt::DashLine, Qt::RoundCap);
    pen.setDashPattern({3.0, 2.0});
    p.strokePath(SmoothPath(picture.course, false, size), pen);
}

void PaintGlowMark(QPainter& p, QPointF at, int size) {
    const double r = size * 0.055;
    QRadialGradient glow(at, r);
    glow.setColorAt(0, QColor(255, 40, 30, 230));
    glow.setColorAt(0.45, QColor(255, 60, 40, 120));
    glow.setColorAt(1, QColor(255, 60, 40, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(at, r, r);
    p.setBrush(QColor(230, 0, 0));
    p.setPen(QPen(Qt::white, 1.6));
    p.drawEllipse(at, size * 0.017, size * 0.017);
}

void PaintTargetMark(QPainter& p, QPointF at, int size) {
    const double r = size * 0.026;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(220, 0, 0), 2.0));
    p.drawEllipse(at, r, r);
    p.drawLine(at + QPointF(-r * 1.9, 0), at + QPointF(-r * 0.5, 0));
    p.drawLine(at + QPointF(r * 0.5, 0), at + QPointF(r * 1.9, 0));
    p.drawLine(at + QPointF(0, -r * 1.9), at + QPointF(0, -r * 0.5));
    p.drawLine(at + QPointF(0, r * 0.5), at + QPointF(0, r * 1.9));
    p.setBrush(QColor(220, 0, 0));
    p.setPen(Qt::NoPen);
    p.drawEllipse(at, r * 0.35, r * 0.35);
}

// The point's code beside it, towards the middle of the picture so it stays on the picture.
void PaintCode(QPainter& p, const PointPicture& picture, QPointF at, int size, bool boxed) {
    QFont font(QStringLiteral("Sans"));
    font.setPixelSize(size / 14);
    font.setBold(true);
    p.setFont(font);
    const QString code = QString::fromStdString(picture.code);
    const QFontMetricsF metrics(font);
    const double w = metrics.horizontalAdvance(code) + size * 0.03;
    const double h = metrics.height() + size * 0.01;
    const double gap = size * 0.06;
    double x = at.x() < size / 2.0 ? at.x() + gap : at.x() - gap - w;
    double y = at.y() - h - gap * 0.6;
    if (y < 2) y = at.y() + gap * 0.6;
    const QRectF box(x, y, w, h);
    if (boxed) {
        p.setPen(QPen(QColor(24, 96, 230), 1.2));
        p.setBrush(QColor(255, 255, 255, 225));
        p.drawRoundedRect(box, 3, 3);
    }
    p.setPen(boxed ? QColor(20, 40, 120) : QColor(200, 0, 0));
    p.drawText(box, Qt::AlignCenter, code);
}

}  // namespace

QPainterPath SmoothPath(const std::vector<FigurePoint>& points, bool closed, double size) {
    QPainterPath path;
    const int n = static_cast<int>(points.size());
    if (n == 0) return path;
    auto pt = [&](int i) {
        if (closed) return At(points[static_cast<std::size_t>((i % n + n) % n)], size);
        return At(points[static_cast<std::size_t>(std::clamp(i, 0, n - 1))], size);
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

QImage PaintPointPicture(const PointPicture& picture, PictureKind kind, int size) {
    QImage image(size, size, QImage::Format_RGB888);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const bool photo = kind != PictureKind::kDrawing;
    const QPainterPath outline = SmoothPath(Outline(picture).points, true, size);
    const QPointF at = At(picture.point, size);
    PaintBackdrop(p, size, photo);
    switch (kind) {
        case PictureKind::kPhoto:
            PaintShadow(p, outline, size);
            PaintSkin(p, picture, outline, size);
            PaintGlowMark(p, at, size);
            break;
        case PictureKind::kDrawing:
            PaintLines(p, picture, outline, size, false);
            PaintTargetMark(p, at, size);
            PaintCode(p, picture, at, size, false);
            break;
        case PictureKind::kComposite:
            PaintShadow(p, outline, size);
            PaintSkin(p, picture, outline, size);
            PaintLines(p, picture, outline, size, true);
            PaintCourse(p, picture, size);
            PaintGlowMark(p, at, size);
            PaintCode(p, picture, at, size, true);
            break;
    }
    p.end();
    return image;
}

}  // namespace olva::measuring

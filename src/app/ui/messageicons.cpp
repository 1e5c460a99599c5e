#include "app/ui/messageicons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace olva {
namespace {

// An exclamation mark as a tapered bar and a dot, centred on x, in a box of height h.
void DrawExclamation(QPainter& p, qreal cx, qreal top, qreal h, const QColor& color) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    const qreal barTop = top;
    const qreal barBottom = top + h * 0.66;
    QPainterPath bar;
    bar.moveTo(cx - h * 0.10, barTop);
    bar.lineTo(cx + h * 0.10, barTop);
    bar.lineTo(cx + h * 0.055, barBottom);
    bar.lineTo(cx - h * 0.055, barBottom);
    bar.closeSubpath();
    p.drawPath(bar);
    const qreal r = h * 0.09;
    p.drawEllipse(QPointF(cx, top + h - r), r, r);
}

// A question mark drawn as a thick arc with a stem and a dot.
void DrawQuestion(QPainter& p, qreal cx, qreal top, qreal h, const QColor& color) {
    QPen pen(color, h * 0.15, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const qreal r = h * 0.22;
    const QRectF arcBox(cx - r, top + pen.widthF() / 2, 2 * r, 2 * r);
    QPainterPath hook;
    hook.arcMoveTo(arcBox, 160);
    hook.arcTo(arcBox, 160, -250);
    hook.quadTo(QPointF(cx, top + 2 * r + h * 0.08), QPointF(cx, top + h * 0.64));
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    const qreal dot = h * 0.09;
    p.drawEllipse(QPointF(cx, top + h - dot), dot, dot);
}

}  // namespace

MessageIconGroup IconGroupForKind(int kind) {
    switch (kind) {
        case 1:
        case 4:
            return MessageIconGroup::kInquiry;
        case 2:
        case 5:
            return MessageIconGroup::kAttention;
        default:
            return MessageIconGroup::kImportant;
    }
}

QPixmap DrawMessageIcon(MessageIconGroup group, int sizePx, qreal devicePixelRatio) {
    QPixmap pixmap(QSize(sizePx, sizePx) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = sizePx;
    const QPointF centre(s / 2, s / 2);
    switch (group) {
        case MessageIconGroup::kInquiry: {
            QRadialGradient fill(centre * 0.8, s * 0.6);
            fill.setColorAt(0, QColor(110, 170, 240));
            fill.setColorAt(1, QColor(20, 80, 170));
            p.setPen(QPen(QColor(15, 55, 120), s * 0.03));
            p.setBrush(fill);
            p.drawEllipse(centre, s * 0.46, s * 0.46);
            DrawQuestion(p, s / 2, s * 0.2, s * 0.6, Qt::white);
            break;
        }
        case MessageIconGroup::kAttention: {
            QLinearGradient fill(0, 0, 0, s);
            fill.setColorAt(0, QColor(255, 225, 90));
            fill.setColorAt(1, QColor(235, 160, 20));
            QPainterPath triangle;
            triangle.moveTo(s * 0.5, s * 0.05);
            triangle.lineTo(s * 0.96, s * 0.9);
            triangle.lineTo(s * 0.04, s * 0.9);
            triangle.closeSubpath();
            p.setPen(
                QPen(QColor(150, 95, 0), s * 0.04, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(fill);
            p.drawPath(triangle);
            DrawExclamation(p, s / 2, s * 0.32, s * 0.5, QColor(40, 30, 10));
            break;
        }
        case MessageIconGroup::kImportant: {
            // A blue badge with an exclamation mark: something to read, not a failure (the
            // messages of this kind also report a finished export, import or restore). The
            // warning look stays with the attention kinds.
            const qreal a = s * 0.05;
            const QRectF badge(a, a, s - 2 * a, s - 2 * a);
            QLinearGradient fill(0, 0, 0, s);
            fill.setColorAt(0, QColor(70, 130, 215));
            fill.setColorAt(1, QColor(25, 60, 150));
            p.setPen(QPen(QColor(15, 40, 105), s * 0.03));
            p.setBrush(fill);
            p.drawRoundedRect(badge, s * 0.2, s * 0.2);
            DrawExclamation(p, s / 2, s * 0.18, s * 0.64, Qt::white);
            break;
        }
    }
    return pixmap;
}

}  // namespace olva

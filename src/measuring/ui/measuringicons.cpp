#include "measuring/ui/measuringicons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace olva::measuring {
namespace {

constexpr int kSide = 32;

void Probe(QPainter& p) {
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    p.setBrush(QColor(60, 120, 200));
    p.drawRoundedRect(QRectF(17, 3, 8, 18), 3, 3);
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(19.5, 21, 3, 6));
    p.setPen(QPen(QColor(230, 30, 30), 2.2));
    p.drawArc(QRectF(4, 18, 12, 12), 30 * 16, 300 * 16);
    p.drawLine(QPointF(10, 22), QPointF(10, 26));
}

void Bars(QPainter& p, const QColor& a, const QColor& b) {
    p.setPen(Qt::NoPen);
    const int heights[] = {12, 20, 8, 16};
    for (int i = 0; i < 4; ++i) {
        p.setBrush(i % 2 ? a : b);
        p.drawRect(QRectF(4 + i * 6.5, 28 - heights[i], 5, heights[i]));
    }
    p.setPen(QPen(QColor(50, 50, 50), 1.4));
    p.drawLine(3, 28.5, 30, 28.5);
}

}  // namespace

QIcon MakeToolIcon(ToolIcon icon) {
    QPixmap pixmap(kSide, kSide);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (icon) {
        case ToolIcon::kMeasure:
            Probe(p);
            break;
        case ToolIcon::kStop:
            p.setPen(QPen(QColor(120, 0, 0), 1.4));
            p.setBrush(QColor(220, 30, 30));
            p.drawRoundedRect(QRectF(7, 7, 18, 18), 3, 3);
            break;
        case ToolIcon::kStart: {
            p.setPen(QPen(QColor(0, 90, 0), 1.4));
            p.setBrush(QColor(40, 180, 60));
            p.drawEllipse(QRectF(4, 4, 24, 24));
            QPainterPath play;
            play.moveTo(13, 10);
            play.lineTo(22, 16);
            play.lineTo(13, 22);
            play.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawPath(play);
            break;
        }
        case ToolIcon::kAnalysis:
            Bars(p, QColor(60, 120, 220), QColor(240, 160, 40));
            break;
        case ToolIcon::kSave:
            p.setPen(QPen(QColor(30, 50, 90), 1.3));
            p.setBrush(QColor(70, 110, 190));
            p.drawRoundedRect(QRectF(5, 5, 22, 22), 2, 2);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(9, 5, 14, 8));
            p.setBrush(QColor(200, 210, 230));
            p.drawRect(QRectF(9, 17, 14, 10));
            break;
        case ToolIcon::kRead:
            p.setPen(QPen(QColor(140, 100, 20), 1.3));
            p.setBrush(QColor(250, 210, 90));
            p.drawRect(QRectF(4, 9, 24, 17));
            p.drawRect(QRectF(4, 6, 10, 4));
            p.setBrush(QColor(255, 230, 140));
            p.drawRect(QRectF(6, 13, 24, 13));
            break;
        case ToolIcon::kClear:
            p.setPen(QPen(QColor(90, 90, 90), 1.2));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(5, 6, 18, 20));
            p.setPen(QPen(QColor(220, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(17, 14, 27, 24);
            p.drawLine(27, 14, 17, 24);
            break;
        case ToolIcon::kEntry:
            p.setPen(QPen(QColor(90, 90, 90), 1.2));
            p.setBrush(QColor(235, 235, 235));
            p.drawRoundedRect(QRectF(3, 14, 26, 13), 2, 2);
            p.setBrush(Qt::white);
            for (int i = 0; i < 5; ++i) p.drawRect(QRectF(5.5 + i * 4.6, 16.5, 3.4, 3.4));
            p.drawRect(QRectF(8, 22, 16, 3));
            p.setPen(QPen(QColor(200, 120, 0), 2.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(12, 11, 24, 3);
            break;
        case ToolIcon::kCompare:
            Bars(p, QColor(60, 160, 90), QColor(150, 150, 150));
            break;
        case ToolIcon::kExit: {
            p.setPen(QPen(QColor(90, 60, 30), 1.3));
            p.setBrush(QColor(170, 120, 70));
            p.drawRect(QRectF(5, 4, 14, 24));
            p.setPen(QPen(QColor(30, 110, 200), 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(14, 16, 28, 16);
            p.drawLine(23, 11, 28, 16);
            p.drawLine(23, 21, 28, 16);
            break;
        }
    }
    p.end();
    return QIcon(pixmap);
}

}  // namespace olva::measuring

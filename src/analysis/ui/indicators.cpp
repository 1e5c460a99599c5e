#include "analysis/ui/indicators.h"

#include <QPainter>
#include <algorithm>

namespace olva {

LevelBar::LevelBar(QWidget* parent) : QWidget(parent) {
    setMinimumSize(60, 12);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LevelBar::SetValue(int value, int maximum, const QColor& colour) {
    maximum_ = std::max(1, maximum);
    value_ = std::clamp(value, 0, maximum_);
    colour_ = colour;
    update();
}

void LevelBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect frame = rect().adjusted(0, 2, -1, -3);
    p.fillRect(frame, QColor(238, 238, 238));
    QRect filled = frame;
    filled.setWidth(frame.width() * value_ / maximum_);
    p.fillRect(filled, colour_);
    p.setPen(QColor(128, 128, 128));
    p.drawRect(frame);
}

Lamp::Lamp(QWidget* parent) : QWidget(parent) { setFixedSize(20, 20); }

void Lamp::SetLit(bool lit) {
    lit_ = lit;
    update();
}

void Lamp::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(QPointF(8, 8), 10);
    glow.setColorAt(0, lit_ ? QColor(255, 160, 160) : QColor(150, 150, 150));
    glow.setColorAt(1, lit_ ? QColor(255, 0, 0) : QColor(70, 70, 70));
    p.setBrush(glow);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.drawEllipse(QRectF(1.5, 1.5, 17, 17));
}

}  // namespace olva

#include "widgets/lamp.h"

#include <QPainter>
#include <QRadialGradient>
#include <algorithm>

namespace olva {

Lamp::Lamp(int diameter, const QString& caption, QWidget* parent)
    : QWidget(parent), diameter_(diameter), caption_(caption) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&blink_, &QTimer::timeout, this, [this] {
        dark_ = !dark_;
        update();
    });
}

void Lamp::SetColour(const QColor& colour) {
    if (colour == colour_) return;
    colour_ = colour;
    update();
}

void Lamp::SetBlinking(bool blinking, int intervalMs) {
    if (blinking) {
        blink_.setInterval(intervalMs);
        if (!blink_.isActive()) blink_.start();
        return;
    }
    blink_.stop();
    dark_ = false;
    update();
}

QSize Lamp::sizeHint() const {
    if (caption_.isEmpty()) return {diameter_ + 4, diameter_ + 4};
    const int width = std::max(diameter_ + 4, fontMetrics().horizontalAdvance(caption_) + 4);
    return {width, diameter_ + 6 + fontMetrics().height()};
}

void Lamp::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box((width() - diameter_) / 2.0, 2, diameter_, diameter_);
    QColor base = Lit() ? colour_ : QColor(150, 150, 150);
    if (dark_ && !blinkDarkUnlit_ && colour_.isValid()) base = base.darker(220);
    QRadialGradient glass(box.left() + diameter_ * 0.35, box.top() + diameter_ * 0.3,
                          diameter_ * 0.7);
    glass.setColorAt(0, base.lighter(170));
    glass.setColorAt(0.6, base);
    glass.setColorAt(1, base.darker(150));
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(glass);
    p.drawEllipse(box);
    if (!caption_.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRect(0, diameter_ + 4, width(), height() - diameter_ - 4),
                   Qt::AlignHCenter | Qt::AlignTop, caption_);
    }
}

}  // namespace olva

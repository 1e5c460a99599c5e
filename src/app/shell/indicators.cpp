/*
 * Draws round, glass-like indicator lamps. RoundLamp paints a shaded circle in its colour and can
 * be shown dimmed. StatusLed adds a timer that switches the dim state to make the lamp blink.
 */
#include "app/shell/indicators.h"

#include <QPainter>
#include <QRadialGradient>

namespace olva {

RoundLamp::RoundLamp(int diameter, QWidget* parent) : QWidget(parent), diameter_(diameter) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void RoundLamp::SetColour(const QColor& colour) {
    // An unchanged colour does not trigger a repaint.
    if (colour == colour_) return;
    colour_ = colour;
    update();
}

// The 2-pixel margin on each side matches the box drawn at (2, 2), leaving room for the outline.
QSize RoundLamp::sizeHint() const { return {diameter_ + 4, diameter_ + 4}; }

void RoundLamp::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(2, 2, diameter_, diameter_);
    // A lamp with no colour set (an invalid QColor) is drawn grey.
    QColor base = colour_.isValid() ? colour_ : QColor(150, 150, 150);
    if (dimmed_) base = base.darker(220);
    QRadialGradient glass(box.left() + diameter_ * 0.35, box.top() + diameter_ * 0.3, diameter_ * 0.7);
    glass.setColorAt(0, base.lighter(170));
    glass.setColorAt(0.6, base);
    glass.setColorAt(1, base.darker(150));
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(glass);
    p.drawEllipse(box);
}

StatusLed::StatusLed(QWidget* parent) : RoundLamp(16, parent) {
    blink_.setInterval(250);
    // Every 250 ms the lamp switches between normal and dimmed.
    connect(&blink_, &QTimer::timeout, this, [this] {
        dimmed_ = !dimmed_;
        update();
    });
}

void StatusLed::SetBlinking(bool blinking) {
    if (blinking) {
        blink_.start();
    } else {
        blink_.stop();
        // Stopping the blink clears the dim state, so the LED always ends lit rather than stuck
        // half-way through a blink.
        dimmed_ = false;
        update();
    }
}

}  // namespace olva

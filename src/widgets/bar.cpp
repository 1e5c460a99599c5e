#include "widgets/bar.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

namespace olva {

Bar::Bar(Look look, const QColor& colour, QWidget* parent)
    : QWidget(parent), look_(look), colour_(colour) {
    if (look_ == Look::kMeter) {
        setMinimumHeight(12);
    } else {
        setMinimumSize(60, 12);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Bar::SetValue(int value, int maximum) {
    maximum = std::max(1, maximum);
    value = std::clamp(value, 0, maximum);
    if (value == value_ && maximum == maximum_) return;
    value_ = value;
    maximum_ = maximum;
    update();
}

void Bar::SetColour(const QColor& colour) {
    if (colour == colour_) return;
    colour_ = colour;
    update();
}

QSize Bar::sizeHint() const { return look_ == Look::kMeter ? QSize(200, 14) : QSize(120, 16); }

void Bar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (look_ == Look::kLevel) {
        const QRect frame = rect().adjusted(0, 2, -1, -3);
        p.fillRect(frame, QColor(238, 238, 238));
        QRect filled = frame;
        filled.setWidth(frame.width() * value_ / maximum_);
        p.fillRect(filled, colour_);
        p.setPen(QColor(128, 128, 128));
        p.drawRect(frame);
        return;
    }
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    p.fillRect(frame, QColor(28, 32, 38));
    const int w = (frame.width() - 2) * value_ / maximum_;
    if (w > 0) {
        QLinearGradient fill(0, 0, 0, height());
        fill.setColorAt(0, colour_.lighter(135));
        fill.setColorAt(1, colour_);
        p.fillRect(QRect(frame.left() + 1, frame.top() + 1, w, frame.height() - 1), fill);
    }
    p.setPen(QColor(110, 118, 128));
    p.drawRect(frame);
}

}  // namespace olva

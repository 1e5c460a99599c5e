#include "measuring/ui/signallamp.h"

#include <QPainter>
#include <QRadialGradient>

namespace olva::measuring {

QColor LampQColour(LampColour colour) {
    switch (colour) {
        case LampColour::kOff:
            return QColor(96, 100, 104);
        case LampColour::kBlack:
            return QColor(20, 20, 20);
        case LampColour::kGreen:
            return QColor(0, 220, 0);
        case LampColour::kRed:
            return QColor(235, 0, 0);
        case LampColour::kYellow:
            return QColor(255, 220, 0);
        case LampColour::kCyan:
            return QColor(0, 230, 230);
        case LampColour::kBlue:
            return QColor(20, 80, 255);
    }
    return QColor(96, 100, 104);
}

SignalLamp::SignalLamp(const QString& caption, int diameter, QWidget* parent)
    : QWidget(parent), caption_(caption), diameter_(diameter) {
    blink_.setInterval(250);
    connect(&blink_, &QTimer::timeout, this, [this] {
        phase_ = !phase_;
        update();
    });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SignalLamp::sizeHint() const {
    const int captionHeight = caption_.isEmpty() ? 0 : fontMetrics().height() + 2;
    const int width = std::max(diameter_ + 4, fontMetrics().horizontalAdvance(caption_) + 4);
    return {width, diameter_ + 4 + captionHeight};
}

void SignalLamp::SetLook(LampLook look) {
    if (look == look_) return;
    look_ = look;
    phase_ = true;
    if (look_.blinking && look_.colour != LampColour::kOff) {
        blink_.start();
    } else {
        blink_.stop();
    }
    update();
}

void SignalLamp::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = LampQColour(Lit() ? look_.colour : LampColour::kOff);
    const QRectF r((width() - diameter_) / 2.0, 2, diameter_, diameter_);
    QRadialGradient glass(r.center() - QPointF(r.width() * 0.2, r.height() * 0.2),
                          r.width() * 0.7);
    glass.setColorAt(0, colour.lighter(Lit() ? 170 : 120));
    glass.setColorAt(1, colour);
    p.setBrush(glass);
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    p.drawEllipse(r);
    if (!caption_.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRect(0, diameter_ + 4, width(), height() - diameter_ - 4),
                   Qt::AlignHCenter | Qt::AlignTop, caption_);
    }
}

}  // namespace olva::measuring

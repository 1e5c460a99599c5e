#include "measuring/ui/calibrationgauge.h"

#include <QPainter>
#include <algorithm>

namespace olva::measuring {

CalibrationGauge::CalibrationGauge(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CalibrationGauge::Reset() {
    pieces_.clear();
    update();
}

void CalibrationGauge::DrawTrace(GaugePoint from, GaugePoint to) {
    pieces_.push_back(Piece{from, to});
    update();
}

void CalibrationGauge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(8, 20, 12));
    const int h = height() - 15;
    const int w = width();
    auto yOf = [h](double deviation) { return static_cast<int>((300 - deviation * 10) * h / 600.0); };
    QFont font = p.font();
    font.setPointSize(7);
    p.setFont(font);
    static const char* const kLabels[] = {"+30", "+20", "+10", " 200 uA", "-10", "-20", "-30"};
    for (int i = 0; i < 7; ++i) {
        const double deviation = 30 - i * 10;
        const int y = yOf(deviation);
        if (i == 3) {
            p.setPen(QPen(QColor(26, 204, 0), 1, Qt::SolidLine));
        } else {
            p.setPen(QPen(QColor(26, 150, 0), 1, Qt::DotLine));
        }
        p.drawLine(40, y, w - 3, y);
        p.setPen(QColor(57, 255, 20));
        // Kept inside the frame: the top and bottom labels sit against its edges.
        const int top = std::clamp(y - 7, 2, h - 14);
        const QRect box(4, top, 40, 14);
        p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(kLabels[i]).trimmed());
    }
    p.setPen(QPen(QColor(26, 150, 0), 1, Qt::DotLine));
    for (int i = 1; i <= 5; ++i) {
        const int x = 40 + (w - 40) * i / 6;
        p.drawLine(x, 2, x, h);
    }
    p.setPen(QColor(57, 255, 20));
    p.drawText(QRect(40, h, 60, 15), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("0 Sec"));
    p.drawText(QRect(w - 64, h, 60, 15), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("1.5 Sec"));
    p.setPen(QPen(QColor(194, 206, 255), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(1, 1, -1, -1));

    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 81, 0), 2, Qt::DotLine));
    for (const Piece& piece : pieces_) {
        if (piece.from == piece.to) {
            p.drawPoint(piece.to.x, piece.to.y);
        } else {
            p.drawLine(piece.from.x, piece.from.y, piece.to.x, piece.to.y);
        }
    }
}

CalibrationMeter::CalibrationMeter(const QString& caption, QWidget* parent)
    : QWidget(parent), caption_(caption) {
    setMinimumSize(80, 150);
}

void CalibrationMeter::SetValue(int value) {
    if (value == value_) return;
    value_ = value;
    update();
}

void CalibrationMeter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int top = 6;
    const int bottom = height() - fontMetrics().height() - 6;
    const QRect column(width() / 2 - 12, top, 24, bottom - top);
    p.fillRect(column, QColor(28, 32, 38));
    const double share = std::clamp(value_ / 2800.0, 0.0, 1.0);
    const int filled = static_cast<int>(column.height() * share);
    QLinearGradient fill(column.left(), 0, column.right(), 0);
    fill.setColorAt(0, QColor(40, 200, 255));
    fill.setColorAt(1, QColor(0, 110, 200));
    p.fillRect(QRect(column.left(), column.bottom() - filled + 1, column.width(), filled), fill);
    p.setPen(QColor(110, 118, 128));
    p.drawRect(column);
    QFont font = p.font();
    font.setPointSize(7);
    p.setFont(font);
    for (int v = 0; v <= 2800; v += 700) {
        const int y = column.bottom() - static_cast<int>(column.height() * v / 2800.0);
        p.drawLine(column.right() + 1, y, column.right() + 5, y);
        p.drawText(QRect(column.right() + 7, y - 7, 40, 14), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::number(v));
    }
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRect(0, bottom + 4, width(), fontMetrics().height()), Qt::AlignHCenter, caption_);
}

}  // namespace olva::measuring

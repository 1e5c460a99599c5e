#include "measuring/ui/gaugewidget.h"

#include <QPainter>

namespace olva::measuring {
namespace {

QColor ToQColor(Colour c) { return QColor(c.r, c.g, c.b); }

}  // namespace

namespace {

constexpr qint64 kFrameMs = 40;

}  // namespace

GaugeWidget::GaugeWidget(QWidget* parent) : QWidget(parent) {
    setMinimumSize(260, 150);
    setAttribute(Qt::WA_OpaquePaintEvent);
    repaint_.setSingleShot(true);
    connect(&repaint_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void GaugeWidget::Reset(int pointMs) {
    pointMs_ = pointMs;
    tracePieces_ = 0;
    pending_.clear();
    trace_ = QPixmap(size());
    trace_.fill(Qt::transparent);
    update();
}

void GaugeWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    pending_.clear();
    trace_ = QPixmap(size());
    trace_.fill(Qt::transparent);
}

void GaugeWidget::DrawTrace(GaugePoint from, GaugePoint to) {
    pending_.push_back({from, to});
    ++tracePieces_;
    if (!sincePaint_.isValid() || sincePaint_.elapsed() >= kFrameMs) {
        update();
    } else if (!repaint_.isActive()) {
        repaint_.start(static_cast<int>(kFrameMs - sincePaint_.elapsed()));
    }
}

void GaugeWidget::DrawPending() {
    if (pending_.empty()) return;
    if (trace_.size() != size()) {
        trace_ = QPixmap(size());
        trace_.fill(Qt::transparent);
    }
    QPainter p(&trace_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 81, 0), 2, Qt::DotLine, Qt::RoundCap));
    for (const Piece& piece : pending_) {
        if (piece.from == piece.to) {
            p.drawPoint(QPoint(piece.to.x, piece.to.y));
        } else {
            p.drawLine(QPoint(piece.from.x, piece.from.y), QPoint(piece.to.x, piece.to.y));
        }
    }
    pending_.clear();
}

void GaugeWidget::paintEvent(QPaintEvent*) {
    sincePaint_.restart();
    DrawPending();
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    const GaugeFrame frame = MakeGaugeFrame(width(), height(), pointMs_);
    for (const GaugeLine& line : frame.lines) {
        QPen pen(ToQColor(line.colour), line.width);
        pen.setStyle(line.style == GaugeLine::Style::kDotted ? Qt::DotLine : Qt::SolidLine);
        if (line.style == GaugeLine::Style::kFrame) {
            pen.setJoinStyle(Qt::MiterJoin);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRect(QPoint(line.x1, line.y1), QPoint(line.x2, line.y2)));
            continue;
        }
        p.setPen(pen);
        p.drawLine(line.x1, line.y1, line.x2, line.y2);
    }
    QFont font = p.font();
    font.setPointSize(8);
    p.setFont(font);
    p.setPen(QColor(0, 255, 0));
    const QFontMetrics metrics(font);
    for (const GaugeLabel& label : frame.labels) {
        const QString text = QString::fromStdString(label.text);
        const int textWidth = metrics.horizontalAdvance(text);
        int x = label.x;
        int y = label.y;
        if (label.anchor == GaugeLabel::Anchor::kTopCentre) x -= textWidth / 2;
        if (label.anchor == GaugeLabel::Anchor::kLeftMiddle) y -= metrics.height() / 2;
        x = std::clamp(x, 0, std::max(0, width() - textWidth));
        y = std::clamp(y, 0, std::max(0, height() - metrics.height()));
        p.drawText(x, y + metrics.ascent(), text);
    }
    p.drawPixmap(0, 0, trace_);
}

}  // namespace olva::measuring

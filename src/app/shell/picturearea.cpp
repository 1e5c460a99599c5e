#include "app/shell/picturearea.h"

#include <QPainter>

#include "app/shell/artwork.h"

namespace olva {

PictureArea::PictureArea(QWidget* parent) : QWidget(parent) {
    setMinimumSize(320, 240);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PictureArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF area = rect();
    PaintBodyPicture(p, area);
    // The title beside the figure, large and quiet.
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont title = font();
    title.setPixelSize(std::max(18, height() / 14));
    // Regular weight: the CJK fonts here have no bold face, and synthetic emboldening
    // breaks glyphs with overlapping strokes (量).
    p.setFont(title);
    p.setPen(QColor(44, 124, 122));
    const QRectF left(area.left() + 24, area.top() + 24, area.width() / 3, area.height() / 2);
    p.drawText(left, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("经络能量\n分析系统"));
    QFont sub = font();
    sub.setPixelSize(std::max(12, height() / 32));
    p.setFont(sub);
    p.setPen(QColor(72, 98, 98));
    p.drawText(QRectF(area.right() - area.width() / 3 - 24, area.bottom() - 60, area.width() / 3, 40),
               Qt::AlignRight | Qt::AlignBottom,
               QStringLiteral("十二经络 · 二十四原穴 · 能量平衡"));
}

}  // namespace olva

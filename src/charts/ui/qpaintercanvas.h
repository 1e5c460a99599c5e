#pragma once
// ChartCanvas drawn with a QPainter: the chart panel on screen, a printer's page, a PDF or
// an image.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>

#include "charts/chartcanvas.h"

namespace olva {

class QPainterCanvas final : public ChartCanvas {
public:
    // The painter must stay active while the canvas is used.
    explicit QPainterCanvas(QPainter& painter);

    void SetPen(const Pen& pen) override;
    void SetBrush(const Brush& brush) override;
    void SetFont(const Font& font) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void Pie(int x1, int y1, int x2, int y2, int startX, int startY, int endX, int endY) override;
    void Polygon(const std::vector<CanvasPoint>& points) override;
    void TextOut(int x, int y, const std::string& utf8) override;
    int TextWidth(const std::string& utf8) override;
    int TextHeight(const std::string& utf8) override;
    void DrawBitmap(int x, int y, const Bitmap& bitmap) override;

    // The bitmap as an image whose background pixels are transparent.
    static QImage ToImage(const Bitmap& bitmap);

private:
    QRect BoxOf(int x1, int y1, int x2, int y2) const;

    QPainter& painter_;
    QPen shapePen_;
    QColor textColour_;
    QPoint position_;
    const void* imageKey_ = nullptr;
    QImage image_;
};

}  // namespace olva

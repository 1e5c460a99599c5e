#include "compare/ui/comparechartpanel.h"

#include <QPainter>

#include "charts/qpaintercanvas.h"

namespace olva::compare {

CompareChartPanel::CompareChartPanel(Drawing drawing, QWidget* parent)
    : QWidget(parent), drawing_(std::move(drawing)) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void CompareChartPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    QPainterCanvas canvas(painter);
    ChartParams params = ScreenChartParams(width(), height());
    drawing_(canvas, params);
}

}  // namespace olva::compare

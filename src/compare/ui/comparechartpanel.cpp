#include "compare/ui/comparechartpanel.h"

#include <QPainter>
#include <algorithm>

#include "charts/qpaintercanvas.h"

namespace olva::compare {

CompareChartPanel::CompareChartPanel(Drawing drawing, QWidget* parent)
    : QWidget(parent), drawing_(std::move(drawing)) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void CompareChartPanel::SetDesignSize(QSize size) {
    design_ = size;
    setMinimumSize(size / 2);
    updateGeometry();
}

double CompareChartPanel::Scale() const {
    return std::min({1.0, static_cast<double>(width()) / design_.width(),
                     static_cast<double>(height()) / design_.height()});
}

void CompareChartPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const double scale = Scale();
    if (scale < 1.0) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.scale(scale, scale);
    }
    QPainterCanvas canvas(painter);
    ChartParams params = ScreenChartParams(static_cast<int>(width() / scale),
                                           static_cast<int>(height() / scale));
    drawing_(canvas, params);
}

}  // namespace olva::compare

/*
 * Hosts a drawing function on a white, auto-filled widget and calls it at each repaint with a
 * canvas over the widget's painter.
 */
#include "history/ui/historychartpanel.h"

#include <QPainter>

#include "charts/ui/qpaintercanvas.h"

namespace olva::history {

HistoryChartPanel::HistoryChartPanel(Drawing drawing, QWidget* parent)
    : QWidget(parent), drawing_(std::move(drawing)) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void HistoryChartPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    QPainterCanvas canvas(painter);
    HistoryChartBox box;
    box.width = width();
    // The box carries only the widget's current width and height; its other fields keep their
    // defaults.
    box.height = height();
    drawing_(canvas, box);
}

}  // namespace olva::history

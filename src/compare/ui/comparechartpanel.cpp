#include "compare/ui/comparechartpanel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "charts/qpaintercanvas.h"

namespace olva::compare {

CompareChartPanel::CompareChartPanel(Drawing drawing, QWidget* parent)
    : QWidget(parent), drawing_(std::move(drawing)) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

bool CompareChartPanel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = TipAt(help->pos().x(), help->pos().y());
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, this);
        }
        return true;
    }
    return QWidget::event(event);
}

void CompareChartPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    QPainterCanvas canvas(painter);
    ChartParams params = ScreenChartParams(width(), height());
    drawing_(canvas, params);
}

}  // namespace olva::compare

#include "compare/ui/comparechartpanel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

#include "charts/ui/qpaintercanvas.h"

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
        // The tip is asked in the chart's own units, also where it is drawn scaled down.
        const double scale = Scale();
        const QString tip = TipAt(static_cast<int>(help->pos().x() / scale),
                                  static_cast<int>(help->pos().y() / scale));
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

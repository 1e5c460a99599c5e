#pragma once
// A panel that draws one of the history charts at every repaint, at its own size.

#include <QWidget>
#include <functional>

#include "charts/chartcanvas.h"
#include "history/historychart.h"

namespace olva::history {

class HistoryChartPanel : public QWidget {
    Q_OBJECT
public:
    using Drawing = std::function<void(ChartCanvas& canvas, const HistoryChartBox& box)>;

    explicit HistoryChartPanel(Drawing drawing, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Drawing drawing_;
};

}  // namespace olva::history

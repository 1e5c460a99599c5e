#pragma once
// A chart panel that draws a comparison chart at every repaint, at its own size.

#include <QWidget>
#include <functional>

#include "charts/chartcanvas.h"
#include "charts/chartframe.h"

namespace olva::compare {

class CompareChartPanel : public QWidget {
    Q_OBJECT
public:
    using Drawing = std::function<void(ChartCanvas& canvas, const ChartParams& params)>;

    CompareChartPanel(Drawing drawing, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Drawing drawing_;
};

}  // namespace olva::compare

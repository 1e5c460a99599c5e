#pragma once
// A chart panel that draws a comparison chart at every repaint, at its own size, or, where
// the window leaves it less than the size the chart is laid out for, at that size scaled
// down to fit.

#include <QWidget>
#include <functional>

#include "charts/chartcanvas.h"
#include "charts/chartframe.h"

namespace olva::compare {

class CompareChartPanel : public QWidget {
    Q_OBJECT
public:
    using Drawing = std::function<void(ChartCanvas& canvas, const ChartParams& params)>;

    // The tip shown over a point of the panel; empty for none.
    using Tip = std::function<QString(int x, int y)>;

    CompareChartPanel(Drawing drawing, QWidget* parent = nullptr);
    void SetTip(Tip tip) { tip_ = std::move(tip); }
    QString TipAt(int x, int y) const { return tip_ ? tip_(x, y) : QString(); }

    // The smallest size the chart is laid out for; the panel itself may become half of it.
    void SetDesignSize(QSize size);
    QSize sizeHint() const override { return design_; }
    // 1 at the design size or larger, less where the chart is drawn scaled down.
    double Scale() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    Drawing drawing_;
    Tip tip_;
    QSize design_{965, 554};
};

}  // namespace olva::compare

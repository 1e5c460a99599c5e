#pragma once
// The gauge "测量平衡图": the frame drawn from its description, and the trace of the point
// being measured kept on a layer of its own so that a repaint does not lose it.

#include <QPixmap>
#include <QWidget>

#include "measuring/gauge.h"

namespace olva::measuring {

class GaugeWidget : public QWidget {
    Q_OBJECT
public:
    explicit GaugeWidget(QWidget* parent = nullptr);

    // The empty gauge; pointMs > 0 adds the time labels of a run.
    void Reset(int pointMs);
    void DrawTrace(GaugePoint from, GaugePoint to);
    int PointMs() const { return pointMs_; }
    // Pieces of trace drawn since the last reset (for tests).
    int TracePieces() const { return tracePieces_; }

    QSize sizeHint() const override { return {480, 190}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPixmap trace_;
    int pointMs_ = 0;
    int tracePieces_ = 0;
};

}  // namespace olva::measuring

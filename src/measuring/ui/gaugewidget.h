#pragma once
// The gauge "测量平衡图": the frame drawn from its description, and the trace of the point
// being measured kept on a layer of its own so that a repaint does not lose it. The trace
// grows with every reading; the widget repaints at most every 40 ms.

#include <QElapsedTimer>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <vector>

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
    void DrawPending();

    struct Piece {
        GaugePoint from, to;
    };
    // Drawn onto the trace layer when the widget next paints.
    std::vector<Piece> pending_;
    QPixmap trace_;
    QElapsedTimer sincePaint_;
    QTimer repaint_;
    int pointMs_ = 0;
    int tracePieces_ = 0;
};

}  // namespace olva::measuring

#pragma once
// The gauge of one calibration phase: 1500 ms across from x = 40, +-30 µA around 200 µA
// up and down, and the trace of the phase's readings.

#include <QWidget>
#include <vector>

#include "measuring/gauge.h"

namespace olva::measuring {

class CalibrationGauge : public QWidget {
    Q_OBJECT
public:
    explicit CalibrationGauge(QWidget* parent = nullptr);
    void Reset();
    void DrawTrace(GaugePoint from, GaugePoint to);
    int TracePieces() const { return static_cast<int>(pieces_.size()); }
    QSize sizeHint() const override { return {440, 160}; }
    QSize minimumSizeHint() const override { return {300, 120}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Piece {
        GaugePoint from, to;
    };
    std::vector<Piece> pieces_;
};

// A vertical meter of the settings calibration, 0 ... 2800, with its scale.
class CalibrationMeter : public QWidget {
    Q_OBJECT
public:
    explicit CalibrationMeter(const QString& caption, QWidget* parent = nullptr);
    void SetValue(int value);
    int Value() const { return value_; }
    QSize sizeHint() const override { return {90, 170}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    int value_ = 0;
};

}  // namespace olva::measuring

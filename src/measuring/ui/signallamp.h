#pragma once
// The round lamps of the calibration and locator windows: a colour (grey when off) that may
// blink, with a short caption beneath.

#include <QColor>
#include <QTimer>
#include <QWidget>

#include "measuring/lamplook.h"

namespace olva::measuring {

QColor LampQColour(LampColour colour);

class SignalLamp : public QWidget {
    Q_OBJECT
public:
    explicit SignalLamp(const QString& caption = {}, int diameter = 18, QWidget* parent = nullptr);
    void SetLook(LampLook look);
    LampLook Look() const { return look_; }
    // Whether the lamp shows its colour at this moment (a blinking lamp is dark half the time).
    bool Lit() const { return look_.colour != LampColour::kOff && (!look_.blinking || phase_); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    int diameter_;
    LampLook look_;
    bool phase_ = true;
    QTimer blink_;
};

}  // namespace olva::measuring

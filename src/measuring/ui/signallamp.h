#pragma once
// The round lamps of the calibration and locator windows: a colour (grey when off) that may
// blink, with a short caption beneath.

#include <QColor>
#include <QString>

#include "measuring/lamplook.h"
#include "widgets/lamp.h"

namespace olva::measuring {

QColor LampQColour(LampColour colour);

// A lamp that shows a look of the rules: its colour, blinking with an unlit dark phase.
class SignalLamp : public Lamp {
    Q_OBJECT
public:
    explicit SignalLamp(const QString& caption = {}, int diameter = 18, QWidget* parent = nullptr);
    void SetLook(LampLook look);
    LampLook Look() const { return look_; }

private:
    LampLook look_;
};

}  // namespace olva::measuring

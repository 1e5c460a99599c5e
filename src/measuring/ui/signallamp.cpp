#include "measuring/ui/signallamp.h"


namespace olva::measuring {

QColor LampQColour(LampColour colour) {
    switch (colour) {
        case LampColour::kOff:
            return QColor(96, 100, 104);
        case LampColour::kBlack:
            return QColor(20, 20, 20);
        case LampColour::kGreen:
            return QColor(0, 220, 0);
        case LampColour::kRed:
            return QColor(235, 0, 0);
        case LampColour::kYellow:
            return QColor(255, 220, 0);
        case LampColour::kCyan:
            return QColor(0, 230, 230);
        case LampColour::kBlue:
            return QColor(20, 80, 255);
    }
    return QColor(96, 100, 104);
}

SignalLamp::SignalLamp(const QString& caption, int diameter, QWidget* parent)
    : Lamp(diameter, caption, parent) {
    SetBlinkDarkUnlit(true);
}

void SignalLamp::SetLook(LampLook look) {
    if (look == look_) return;
    look_ = look;
    SetColour(look_.colour == LampColour::kOff ? QColor() : LampQColour(look_.colour));
    // A new look starts lit.
    SetBlinking(false);
    if (look_.blinking && look_.colour != LampColour::kOff) SetBlinking(true, 250);
}

}  // namespace olva::measuring

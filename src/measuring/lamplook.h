#pragma once
// How a lamp of the calibration and locator windows looks: its colour (off when unlit) and
// whether it blinks. The windows draw it; the rules only say what it shows.

namespace olva::measuring {

enum class LampColour { kOff, kBlack, kGreen, kRed, kYellow, kCyan, kBlue };

struct LampLook {
    LampColour colour = LampColour::kOff;
    bool blinking = false;

    friend bool operator==(const LampLook&, const LampLook&) = default;
};

}  // namespace olva::measuring

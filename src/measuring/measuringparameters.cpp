#include "measuring/measuringparameters.h"

#include <algorithm>
#include <cmath>

namespace olva::measuring {
namespace {

int StepTime(int ms, int minMs, int maxMs, int fallbackMs) {
    if (ms <= 0) return fallbackMs;
    int steps = static_cast<int>(std::lround(ms / 100.0));
    return std::clamp(steps * 100, minMs, maxMs);
}

}  // namespace

MeasuringParameters ParametersFrom(const MeasuringOptions& options, const FullScales& fullScales,
                                   bool highPotential) {
    MeasuringParameters p;
    p.input = std::clamp(options.input, 0, 4);
    p.highPotential = highPotential;
    p.automatic = options.automatic;
    p.userProgramme = options.userProgramme;
    p.ldsMs = StepTime(options.ldsTimeMs, kMinLdsMs, kMaxLdsMs, kPresetLdsMs);
    p.dssMs = StepTime(options.dssTimeMs, kMinDssMs, kMaxDssMs, kPresetDssMs);
    double sensitivity = options.sensitivityMicroAmps;
    if (!std::isfinite(sensitivity)) sensitivity = kDefaultSensitivity;
    p.sensitivityMicroAmps =
        std::clamp(std::round(sensitivity * 10.0) / 10.0, kMinSensitivity, kMaxSensitivity);
    p.sound = options.sound;
    p.pictureKind = options.pictureKind;
    p.fullScale = fullScales;
    return p;
}

MeasuringOptions OptionsFrom(const MeasuringParameters& p) {
    MeasuringOptions options;
    options.input = p.input;
    options.automatic = p.automatic;
    options.userProgramme = p.userProgramme;
    options.ldsTimeMs = p.ldsMs;
    options.dssTimeMs = p.dssMs;
    options.sensitivityMicroAmps = p.sensitivityMicroAmps;
    options.sound = p.sound;
    options.pictureKind = p.pictureKind;
    return options;
}

int ChooseFullScale(const MeasuringParameters& p, const InstrumentFullScale& instrument, int input,
                    bool highPotential) {
    if (instrument.own) return highPotential ? instrument.high : instrument.standard;
    if (input == 0) return highPotential ? p.fullScale.probeHigh : p.fullScale.probeStandard;
    return highPotential ? p.fullScale.channelHigh : p.fullScale.channelStandard;
}

std::string InputConnectCommand(int input) {
    return "K000" + std::to_string(std::clamp(input, 0, 4) + 1);
}

std::string InputIndicatorCommand(int input) { return input == 0 ? "I0000" : "I00FF"; }

int LdsSpinnerFromMs(int ms) { return std::clamp(ms / 100, 5, 100); }
int DssSpinnerFromMs(int ms) { return std::clamp(ms / 100, 1, 100); }
int SensitivitySpinnerFrom(double microAmps) {
    return std::clamp(static_cast<int>(std::lround(microAmps * 10.0)), 1, 50);
}

}  // namespace olva::measuring

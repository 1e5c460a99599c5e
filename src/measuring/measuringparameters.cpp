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

MeasuringParameters ParametersFromSettings(const Settings& settings, bool highPotential) {
    MeasuringParameters p;
    p.input = std::clamp(settings.measuringInput, 0, 4);
    p.highPotential = highPotential;
    p.automatic = settings.measuringMode != 0;
    p.userProgramme = settings.measuringProgramme == 1;
    p.ldsMs = StepTime(settings.ldsTimeMs, kMinLdsMs, kMaxLdsMs, kPresetLdsMs);
    p.dssMs = StepTime(settings.dssTimeMs, kMinDssMs, kMaxDssMs, kPresetDssMs);
    double sensitivity = settings.measuringSensitivityMicroAmps;
    if (!std::isfinite(sensitivity)) sensitivity = kDefaultSensitivity;
    p.sensitivityMicroAmps =
        std::clamp(std::round(sensitivity * 10.0) / 10.0, kMinSensitivity, kMaxSensitivity);
    switch (settings.measuringSound) {
        case 0:
            p.sound = Sound::kMute;
            break;
        case 2:
            p.sound = Sound::kSingle;
            break;
        default:
            p.sound = Sound::kStandard;
    }
    switch (settings.pointPictureKind) {
        case 2:
            p.pictureKind = PictureKind::kDrawing;
            break;
        case 3:
            p.pictureKind = PictureKind::kComposite;
            break;
        default:
            p.pictureKind = PictureKind::kPhoto;
    }
    p.fullScale = {settings.fullScaleProbeStandard, settings.fullScaleProbeHigh,
                   settings.fullScaleChannelStandard, settings.fullScaleChannelHigh};
    return p;
}

void StoreParameters(const MeasuringParameters& p, Settings& settings) {
    settings.measuringInput = p.input;
    settings.measuringMode = p.automatic ? 1 : 0;
    settings.measuringProgramme = p.userProgramme ? 1 : 0;
    settings.ldsTimeMs = p.ldsMs;
    settings.dssTimeMs = p.dssMs;
    settings.measuringSensitivityMicroAmps = p.sensitivityMicroAmps;
    settings.measuringSound = static_cast<int>(p.sound);
    settings.pointPictureKind = static_cast<int>(p.pictureKind);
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

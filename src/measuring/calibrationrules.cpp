#include "measuring/calibrationrules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "device/protocol.h"

namespace olva::measuring {

bool ToneAllowed(Sound sound, ToneRule rule) {
    if (sound == Sound::kStandard) return true;
    return sound == Sound::kSingle && rule == ToneRule::kStandardOrSingle;
}

TrimStep NextTrim(int trim, int targetCounts, int readingCounts, CalibrationPhase phase) {
    const bool standard = phase == CalibrationPhase::kStandard;
    const int g = targetCounts - readingCounts;
    const int magnitude = std::abs(g);
    const int step = static_cast<int>(std::lround(magnitude / (standard ? 6.0 : 4.0)));
    TrimStep next;
    next.send = magnitude > (standard ? 4 : 3);
    next.trim = std::clamp(g > 0 ? trim + step : trim - step, 0, 255);
    return next;
}

TrimRegisters TrimsFromTexts(const std::array<std::string, 4>& texts) {
    static constexpr TrimRegisters kDefaults = {30, 29, 30, 29};
    TrimRegisters values = kDefaults;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (std::optional<uint32_t> v = ParseHex(texts[i]); v && *v <= 0xFF) {
            values[i] = static_cast<int>(*v);
        }
    }
    return values;
}

bool RegisterPhasePasses(int targetCounts, int readingCounts) {
    return std::abs(readingCounts - targetCounts) <= kRegisterPassCounts;
}

bool SettingsPhasePasses(int newFullScale) { return newFullScale >= kSettingsPassCounts; }

std::string FormatCalibrationMicroAmps(double microAmps) {
    return FormatFixed(microAmps, 3, 0) + " uA";
}

std::string DeviationText(int targetCounts) { return std::to_string(targetCounts); }

std::string DeviationText(int targetCounts, int readingCounts) {
    return std::to_string(targetCounts) + ":" + std::to_string(readingCounts);
}

GaugePoint CalibrationGaugeScale::At(uint32_t elapsedMs, double deviationMicroAmps) const {
    const double xPerMs = (width_ - 40) / static_cast<double>(kGaugeSpanMs);
    const uint32_t ms = std::min(elapsedMs, kGaugeSpanMs);
    const double deviation = std::clamp(deviationMicroAmps, -30.0, 30.0);
    GaugePoint p;
    p.x = static_cast<int>(std::lround(40 + ms * xPerMs));
    p.y = static_cast<int>(std::lround((300 - deviation * 10) * (height_ - 15) / 600.0));
    return p;
}

int CalibrationBarPercent(uint32_t elapsedMs) {
    return static_cast<int>(std::min<uint32_t>(elapsedMs * 100 / kGaugeSpanMs, 100));
}

const char* CalibrationSteps(CalibrationInput input) {
    return input == CalibrationInput::kProbe ? kCalibrationStepsProbe : kCalibrationStepsChannel;
}

}  // namespace olva::measuring

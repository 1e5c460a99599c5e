#pragma once
// The small rules of a calibration, as pure functions: the gain trim of one cycle, the
// defaults of unreadable trim registers, the gauge geometry, which sounds allow a tone, the
// pass tests and the texts.

#include <array>
#include <cstdint>
#include <string>

#include "measuring/calibrationview.h"
#include "measuring/gauge.h"
#include "measuring/measuringparameters.h"

namespace olva::measuring {

inline constexpr const char* kCalibrationWaitingProbe =
    "请将探测棒的棉花端接触金属握把后，系统即开始自动校准";
inline constexpr const char* kCalibrationWaitingChannel =
    "请将 Channel 1 导电贴片棉花端接触金属握把后，系统即开始自动校准";
inline constexpr const char* kCalibrationHolding = "系统正在执行校准中，请勿将探测棒分开！";
inline constexpr const char* kCalibrationErrorStatus = "校准错误！";
inline constexpr const char* kCalibrationErrorMessage =
    "自动校准系统发现错误的校准方式！\n请重新校准一次";
inline constexpr const char* kCalibrationPassed =
    "您已正确完成系统的自动校准，现在可以将探测棒移开";
inline constexpr const char* kCalibrationFailed =
    "检测棒的导电度过低，您需要重新校准！校准前请检查：1. 检测棒的导电棉湿润度、2. "
    "食盐水浓度、3. 导电棉安装方式。";
// What the status line says while no calibration runs: the steps before the first run
// (by the input), and the outcome of the last one afterwards.
inline constexpr const char* kCalibrationStepsProbe =
    "校准步骤：1. 用食盐水湿润探测棒的导电棉；2. 按【开始校准】；3. "
    "将棉花端压在金属握把上并保持不动，直到系统提示可以移开。";
inline constexpr const char* kCalibrationStepsChannel =
    "校准步骤：1. 用食盐水湿润 Channel 1 导电贴片的棉花；2. 按【开始校准】；3. "
    "将棉花端压在金属握把上并保持不动，直到系统提示可以移开。";
inline constexpr const char* kCalibrationDonePassed =
    "校准完成：标准电位与高电位均已通过，校准日期已更新，可以开始测量。";
inline constexpr const char* kCalibrationDoneFailed =
    "校准未通过：请检查导电棉湿润度、食盐水浓度与导电棉安装方式，再按【开始校准】重新校准。";
inline constexpr const char* kCalibrationStopped =
    "校准已停止，仪器未校准完成。要重新校准，请再按【开始校准】。";
const char* CalibrationSteps(CalibrationInput input);
// The settings file could not be written at the end of a calibration.
inline constexpr const char* kCalibrationNotStored = "校准值无法储存，请排除问题后重新校准！";
inline constexpr const char* kCalibrationNotStoredMessage =
    "校准值无法储存到设定档：新的校准值只在本次执行期间有效，下次启动时仍使用原有的校准值。";
inline constexpr const char* kCalibrationDateNotStoredMessage =
    "仪器已完成校准，但校准日期无法储存到设定档。";

// A reading above this many counts is contact with the grip.
inline constexpr unsigned kGripContactCounts = 1000;
// From the second cycle of a phase on, a reading of this or less is a calibration error.
inline constexpr unsigned kCalibrationErrorCounts = 1500;
inline constexpr int kHoldSteps = 3;
inline constexpr uint32_t kHoldStepMs = 600;
inline constexpr uint32_t kPhaseToneMs = 300;
inline constexpr uint32_t kStandardPhaseMs = 1600;  // the standard phase ends after more
inline constexpr uint32_t kRegisterHighPhaseMs = 1500;  // register calibration: when reached
inline constexpr uint32_t kSettingsHighPhaseMs = 1600;  // settings calibration: after more
inline constexpr uint32_t kSettingsHighPauseMs = 100;
inline constexpr uint32_t kGaugeSpanMs = 1500;
inline constexpr uint32_t kReleaseWaitMs = 5000;
inline constexpr int kTrimStart = 20;
inline constexpr int kRegisterPassCounts = 30;     // |reading - target| above fails
inline constexpr int kSettingsPassCounts = 2800;   // a new value below fails
inline constexpr int kMeterTop = 3000;             // the meters' animation and phase scale
inline constexpr int kMeterStep = 200;
inline constexpr uint32_t kMeterStepMs = 50;

// Colours of the value displays.
inline constexpr Colour kValueGreen{0, 255, 0};
inline constexpr Colour kValueYellow{255, 255, 0};
inline constexpr Colour kValueRed{255, 0, 0};

// Which sounds play a tone: standard only (sound 1), or standard or single (1 or 2).
enum class ToneRule { kStandardOnly, kStandardOrSingle };
bool ToneAllowed(Sound sound, ToneRule rule);

// One cycle of register calibration: the trim moves by round(|g| / 6) (standard) or
// round(|g| / 4) (high) towards the target, g = target - reading, and is sent in the next
// cycle when |g| > 4 (standard) or > 3 (high). The trim stays within 0 ... 255.
struct TrimStep {
    int trim = kTrimStart;
    bool send = false;
};
TrimStep NextTrim(int trim, int targetCounts, int readingCounts, CalibrationPhase phase);

// The trim registers read as texts (0D, 0E, 0F, 10); a text that is no number reads 30
// (0D, 0F) or 29 (0E, 10).
TrimRegisters TrimsFromTexts(const std::array<std::string, 4>& texts);

// The pass tests at the end of a phase.
bool RegisterPhasePasses(int targetCounts, int readingCounts);
bool SettingsPhasePasses(int newFullScale);

// "%3.0f uA".
std::string FormatCalibrationMicroAmps(double microAmps);
// "4000" or "4000:3940".
std::string DeviationText(int targetCounts);
std::string DeviationText(int targetCounts, int readingCounts);

// The gauge of a phase: 1500 ms from x = 40, +-30 µA around 200 µA; a deviation below -30
// is drawn at -30 (and one above +30 at +30), a time past 1500 ms at the right end.
class CalibrationGaugeScale {
public:
    CalibrationGaugeScale() = default;
    CalibrationGaugeScale(int width, int height) : width_(width), height_(height) {}
    GaugePoint At(uint32_t elapsedMs, double deviationMicroAmps) const;

private:
    int width_ = 440;
    int height_ = 160;
};

// The phase's bar: elapsed / 1500 x 100, at most 100.
int CalibrationBarPercent(uint32_t elapsedMs);

}  // namespace olva::measuring

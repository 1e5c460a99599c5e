#pragma once
// The rules of the acupoint locator: memory mode remembers the highest reading while the
// operator sweeps the probe over a region; locating mode judges every reading against it
// every 350 ms ("不在穴道位置", "接近穴道位置", "正确穴道位置") by text, lamps, the
// instrument's status lamp and tones. A run is a loop on the user-interface thread that lets
// events run through the EventPump; nothing here draws.

#include <functional>
#include <string>

#include "device/clock.h"
#include "device/devicelink.h"
#include "device/eventpump.h"
#include "device/instrumentconnection.h"
#include "measuring/locatorview.h"
#include "model/tonekind.h"
#include "settings/settings.h"

namespace olva::measuring {

inline constexpr const char* kLocatorIdle = "无";
inline constexpr const char* kLocatorMemoryMode = "记忆最高数据模式";
inline constexpr const char* kLocatorLocatingMode = "穴道定位模式";
inline constexpr const char* kLocatorNotAt = "不在穴道位置";
inline constexpr const char* kLocatorNear = "接近穴道位置";
inline constexpr const char* kLocatorAt = "正确穴道位置";

inline constexpr int kLocatorMinSensitivity = 2;
inline constexpr int kLocatorMaxSensitivity = 150;
inline constexpr uint32_t kLocatorEvaluationMs = 350;
inline constexpr int kLocatorBarTop = 2000;
inline constexpr double kBalanceLimit = 20.0;

inline constexpr Colour kLocatorBlack{0, 0, 0};
inline constexpr Colour kLocatorBlue{0, 0, 255};
inline constexpr Colour kLocatorGreen{0, 128, 0};
inline constexpr Colour kLocatorDarkRed{128, 0, 0};
inline constexpr Colour kLocatorOlive{128, 128, 0};
inline constexpr Colour kLocatorRed{255, 0, 0};

enum class LocatorVerdict { kNotAt, kNear, kAt };
// v <= 0.75 M: not at; up to 0.95 M: near; above: at.
LocatorVerdict JudgeReading(double microAmps, double maximumMicroAmps);
// A bar or meter of µA x 10, within 0 ... 2000.
int LocatorTenths(double microAmps);
// v - M within -20 ... +20.
double LocatorBalance(double microAmps, double maximumMicroAmps);
// The bands of the level meter for a maximum: 80 %, 15 % and 5 % of it.
LevelBands BandsFor(double maximumMicroAmps);
// After a run the mode choices and "清除数据" can be used only with a maximum that is not 0
// and above the sensitivity.
bool MaximumUsable(double maximumMicroAmps, int sensitivity);

struct LocatorContext {
    DeviceLink& link;
    const InstrumentConnection& connection;
    Clock& clock;
    EventPump& pump;
    // The options and the maximum kept from the last time.
    LocatorSettings stored;
    // The probe's standard-potential full scale of the settings.
    int fullScaleProbeStandard = kDefaultFullScale;
    // Keeps the options and the maximum when the window closes; the program writes them
    // into the settings file.
    std::function<void(const LocatorSettings&)> store;
};

class LocatorSession {
public:
    LocatorSession(LocatorContext context, LocatorView& view);

    // What the window shows when it opens.
    void Open();
    // "开始定位": runs until "停止定位".
    void Run();
    void RequestStop() { stop_ = true; }
    // "清除数据".
    void Clear();
    void SetMode(LocatorMode mode);
    void SetSound(bool on);
    void SetKeepMaximum(bool keep);
    void SetSensitivity(int microAmps);
    void SetHighPotential(bool high);
    // Closing the window: the options and the maximum are handed to be kept.
    void Closing();

    LocatorMode Mode() const { return mode_; }
    double Maximum() const { return maximum_; }
    const LocatorOptions& Options() const { return options_; }
    const LocatorControls& Controls() const { return controls_; }
    double CountsPerMicroAmp() const { return countsPerMicroAmp_; }
    double Threshold() const { return options_.sensitivity * countsPerMicroAmp_; }
    bool Running() const { return running_; }
    // Evaluations made in locating mode during this session.
    int Evaluations() const { return evaluations_; }

private:
    void ShowModeLook();
    void ShowMaximum();
    void SetControls(const LocatorControls& controls);
    void Evaluate(double microAmps);
    void Tone(ToneKind kind);
    void SetBlinking(bool blinking);
    void End();

    LocatorContext c_;
    LocatorView& view_;
    LocatorOptions options_;
    LocatorControls controls_;
    LocatorMode mode_ = LocatorMode::kMemory;
    double maximum_ = 0;
    double countsPerMicroAmp_ = 20.0;
    bool running_ = false;
    bool stop_ = false;
    bool blinking_ = false;
    int evaluations_ = 0;
};

}  // namespace olva::measuring

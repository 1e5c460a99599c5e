#pragma once
// What the acupoint locator shows. The locator window implements it and only draws what it
// receives; tests record the calls.

#include <string>

#include "measuring/lamplook.h"
#include "measuring/measuringrules.h"

namespace olva::measuring {

// "记忆最高数据模式" (memory: the highest reading is remembered) or "穴道定位模式"
// (locating: readings are judged against it).
enum class LocatorMode { kMemory, kLocating };
enum class LocatorLamp { kRun, kMode, kPotential, kState, kMemory, kLocating };

struct LocatorOptions {
    bool sound = true;           // "音效指示开关"
    bool keepMaximum = false;    // "保存最高数据"
    int sensitivity = 2;         // "定位灵敏度", µA
    bool highPotential = false;  // "使用高电位定位"

    friend bool operator==(const LocatorOptions&, const LocatorOptions&) = default;
};

struct LocatorControls {
    bool start = true;             // "开始定位"
    bool stop = false;             // "停止定位"
    bool clear = false;            // "清除数据"
    bool leave = true;             // "离  开"
    bool modeChoices = false;      // "搜寻最高数据", "开始穴道定位"
    bool highPotentialBox = true;  // "使用高电位定位"

    friend bool operator==(const LocatorControls&, const LocatorControls&) = default;
};

// The level meter's bands, in tenths of a microampere, each after the one before.
struct LevelBands {
    int green = 0;
    int yellow = 0;
    int red = 0;

    friend bool operator==(const LevelBands&, const LevelBands&) = default;
};

class LocatorView {
public:
    virtual ~LocatorView() = default;

    virtual void ShowOptions(const LocatorOptions& options) = 0;
    // The mode choice.
    virtual void ShowMode(LocatorMode mode) = 0;
    virtual void SetControls(const LocatorControls& controls) = 0;
    // "定位状态:".
    virtual void SetStatus(const std::string& text, Colour colour) = 0;
    virtual void SetLamp(LocatorLamp lamp, LampLook look) = 0;
    // "定位数据:" as "%5.1f", and its bar (µA x 10, 0 ... 2000).
    virtual void SetReading(const std::string& text) = 0;
    virtual void SetReadingBar(int tenths) = 0;
    // "最高数据:" as "%5.1f", and its bar.
    virtual void SetMaximum(const std::string& text, int tenths) = 0;
    // The level meter (µA x 10) and its bands; the balance meter "定位平衡度" (-20 ... +20).
    virtual void SetLevelMeter(int tenths) = 0;
    virtual void SetLevelBands(const LevelBands& bands) = 0;
    virtual void SetBalance(double microAmps) = 0;
    // "标准电位定位" in green or "高电位定位" in dark red.
    virtual void ShowPotential(bool high) = 0;
};

}  // namespace olva::measuring

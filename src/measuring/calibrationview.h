#pragma once
// What a calibration shows. The calibration window implements it and only draws what it
// receives; tests record the calls.

#include <array>
#include <optional>
#include <string>

#include "measuring/gauge.h"
#include "measuring/lamplook.h"
#include "measuring/measuringparameters.h"
#include "measuring/measuringrules.h"

namespace olva::measuring {

enum class CalibrationPhase { kStandard, kHigh };
// The probe ("  CPDM 检测棒") or the patch of channel 1 ("  Channel   贴片").
enum class CalibrationInput { kProbe, kChannel };

// Registers 0D, 0E, 0F, 10 in this order ("CRG-H:", "CRG-L:", "MRG-H:", "MRG-L:").
using TrimRegisters = std::array<int, 4>;

struct CalibrationControls {
    bool start = true;  // "开始校准"
    bool stop = false;  // "停止校准"
    bool leave = true;  // "离  开"
    bool mode = true;   // "   校准模式": the input

    friend bool operator==(const CalibrationControls&, const CalibrationControls&) = default;
};

class CalibrationView {
public:
    virtual ~CalibrationView() = default;

    // Register calibration shows the "Previous"/"Current" panel, settings calibration the
    // two meters.
    virtual void ShowKind(bool registerCalibration) = 0;
    virtual void ShowInput(CalibrationInput input) = 0;
    virtual void ShowSound(Sound sound) = 0;
    virtual void SetControls(const CalibrationControls& controls) = 0;
    // "SDV-L:" and "SDV-H:": the target, or the target, a colon and a reading.
    virtual void SetDeviationText(CalibrationPhase phase, const std::string& text) = 0;
    // "前次校准日期:".
    virtual void SetDate(const std::string& text) = 0;
    // The panel; none empties a column.
    virtual void SetPrevious(const std::optional<TrimRegisters>& registers) = 0;
    virtual void SetCurrent(const std::optional<TrimRegisters>& registers) = 0;
    // The two meters of settings calibration (their scale ends at 2800).
    virtual void SetMeters(int standard, int high) = 0;

    // Both gauges empty.
    virtual void ResetGauges() = 0;
    virtual int GaugeWidth() const = 0;
    virtual int GaugeHeight() const = 0;
    // One piece of a phase's trace, in the pen dotted RGB(255,81,0), 2 px.
    virtual void DrawTrace(CalibrationPhase phase, GaugePoint from, GaugePoint to) = 0;
    virtual void SetBar(CalibrationPhase phase, int percent) = 0;
    // The value display of a phase ("off", "0 uA", "200 uA", "pass", "failure").
    virtual void SetValueDisplay(CalibrationPhase phase, const std::string& text,
                                 Colour colour) = 0;
    // "NRM" and "HI".
    virtual void SetPhaseLamp(CalibrationPhase phase, LampLook look) = 0;
    // The four hold lamps: how many are lit (from the last one), and whether they blink.
    virtual void SetHoldLamps(int lit, bool blinking) = 0;
    virtual void SetStatusLine(const std::string& text) = 0;
    // Empty hides the countdown.
    virtual void SetCountdown(const std::string& text) = 0;
};

// A view that shows nothing: headless runs (olva-cli).
class NullCalibrationView : public CalibrationView {
public:
    void ShowKind(bool) override {}
    void ShowInput(CalibrationInput) override {}
    void ShowSound(Sound) override {}
    void SetControls(const CalibrationControls&) override {}
    void SetDeviationText(CalibrationPhase, const std::string&) override {}
    void SetDate(const std::string&) override {}
    void SetPrevious(const std::optional<TrimRegisters>&) override {}
    void SetCurrent(const std::optional<TrimRegisters>&) override {}
    void SetMeters(int, int) override {}
    void ResetGauges() override {}
    int GaugeWidth() const override { return 440; }
    int GaugeHeight() const override { return 160; }
    void DrawTrace(CalibrationPhase, GaugePoint, GaugePoint) override {}
    void SetBar(CalibrationPhase, int) override {}
    void SetValueDisplay(CalibrationPhase, const std::string&, Colour) override {}
    void SetPhaseLamp(CalibrationPhase, LampLook) override {}
    void SetHoldLamps(int, bool) override {}
    void SetStatusLine(const std::string&) override {}
    void SetCountdown(const std::string&) override {}
};

}  // namespace olva::measuring

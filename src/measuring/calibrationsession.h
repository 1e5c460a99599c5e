#pragma once
// The rules of a calibration: the pass (contact with the grip, the hold of three steps),
// the standard and the high phase with their cycles, calibration errors, the pass tests,
// completion and the wait for the probe to come off, stopping at any time.
//
// Instruments that keep their own full scale are calibrated through their gain trim until
// the reference reads their register full scale (register calibration); the others by
// measuring the reference and storing the two means as the full-scale pair of the input in
// the settings (settings calibration). A run is a loop on the user-interface thread that
// lets events run through the EventPump between readings; nothing here draws.

#include <functional>
#include <optional>
#include <string>

#include "device/clock.h"
#include "device/devicelink.h"
#include "device/eventpump.h"
#include "device/instrumentconnection.h"
#include "measuring/calibrationrules.h"
#include "measuring/calibrationview.h"
#include "model/messages.h"
#include "model/tonekind.h"
#include "settings/settings.h"
#include "settings/settingsfile.h"

namespace olva::measuring {

// What a calibration reads and changes of the settings: the full scales it aims at and
// finds, its date and its sound.
struct CalibrationSettings {
    FullScales fullScales;
    CalibrationOptions options;

    bool operator==(const CalibrationSettings&) const = default;
};

CalibrationSettings CalibrationSettingsFrom(const Settings& settings);
// Puts the calibration's values into the program's settings.
void StoreCalibrationSettings(const CalibrationSettings& values, Settings& settings);

struct CalibrationContext {
    DeviceLink& link;
    const InstrumentConnection& connection;
    Clock& clock;
    EventPump& pump;
    MessagePresenter& messages;
    // The values in force when the window opens.
    CalibrationSettings settings;
    // Keeps the session's values (after every completed calibration and when the window
    // closes): the program writes them into the settings file and says whether it could;
    // the session reports a failure.
    std::function<SettingsFileResult(const CalibrationSettings&)> store;
    // Today's date in the short date format; TodayIsoDate when empty.
    std::function<std::string()> today;
};

// What the last completed calibration found.
struct CalibrationOutcome {
    bool registerCalibration = false;
    bool passed = false;
    // Settings calibration: the new values stored; register calibration: the last reading
    // of each phase.
    int standard = 0;
    int high = 0;
    // The targets the calibration aimed at.
    int targetStandard = 0;
    int targetHigh = 0;
    // Register calibration: 0D, 0E, 0F, 10 before and after.
    TrimRegisters previous{};
    TrimRegisters current{};
    // False when the settings file could not be written: the new values (settings
    // calibration) and the date hold only until the program ends.
    bool stored = true;
};

class CalibrationSession {
public:
    CalibrationSession(CalibrationContext context, CalibrationView& view);

    // What the window shows when it opens.
    void Open();
    // "开始校准": runs one calibration to its end (completion or a stop).
    void Run();
    // "停止校准": the run ends at its next step, without storing anything it has not stored.
    void RequestStop() { stop_ = true; }
    void SetInput(CalibrationInput input);
    void SetSound(Sound sound);
    // Closing the window: the values are handed to be kept.
    void Closing();

    bool RegisterCalibration() const;
    bool Running() const { return running_; }
    CalibrationInput Input() const { return input_; }
    Sound CurrentSound() const { return sound_; }
    const CalibrationControls& Controls() const { return controls_; }
    int TargetStandard() const { return targetStandard_; }
    int TargetHigh() const { return targetHigh_; }
    const std::optional<TrimRegisters>& Previous() const { return previous_; }
    const std::optional<TrimRegisters>& Current() const { return current_; }
    // Calibration errors met in the last run.
    int Errors() const { return errors_; }
    // Set when the last run completed (not after a stop).
    const std::optional<CalibrationOutcome>& Outcome() const { return outcome_; }
    // The full scales, date and sound as the session has them now.
    const CalibrationSettings& Values() const { return c_.settings; }

private:
    enum class PassEnd { kCompleted, kRestart, kStopped };
    enum class PhaseEnd { kDone, kError, kStopped };

    PassEnd Pass();
    PassEnd WaitAndHold();
    PhaseEnd Phase(CalibrationPhase phase);
    void CalibrationError();
    void Complete();
    void End(bool stopped);
    void TakeTargets();
    void ShowDateAndTargets();
    TrimRegisters ReadTrims();
    void Tone(ToneKind kind, ToneRule rule);
    void Send(const char* command) { c_.link.SendCommand(command); }
    void SetControls(const CalibrationControls& controls);
    void AnimateMeters();
    uint32_t Since(uint32_t sinceMs) const { return ElapsedMs(sinceMs, c_.clock.NowMs()); }
    int TargetOf(CalibrationPhase phase) const {
        return phase == CalibrationPhase::kStandard ? targetStandard_ : targetHigh_;
    }
    std::string Today() const;

    CalibrationContext c_;
    CalibrationView& view_;
    CalibrationInput input_ = CalibrationInput::kProbe;
    Sound sound_ = Sound::kStandard;
    CalibrationControls controls_;
    CalibrationGaugeScale scale_;

    bool running_ = false;
    bool stop_ = false;
    bool passFlag_ = true;
    int errors_ = 0;
    int targetStandard_ = kDefaultFullScale;
    int targetHigh_ = kDefaultFullScale;
    std::optional<TrimRegisters> previous_;
    std::optional<TrimRegisters> current_;
    // Last reading (register) or new value (settings) of each phase.
    int resultStandard_ = 0;
    int resultHigh_ = 0;
    std::optional<CalibrationOutcome> outcome_;

    // The meters' animation while waiting for contact.
    int meterValue_ = kMeterTop;
    bool meterFalling_ = true;
    uint32_t meterAtMs_ = 0;
};

}  // namespace olva::measuring

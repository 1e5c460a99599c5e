#include "measuring/calibrationsession.h"

#include <algorithm>
#include <cmath>

#include "device/protocol.h"

namespace olva::measuring {
namespace {

constexpr CalibrationPhase kStandard = CalibrationPhase::kStandard;
constexpr CalibrationPhase kHigh = CalibrationPhase::kHigh;

}  // namespace

CalibrationSettings CalibrationSettingsFrom(const Settings& settings) {
    return {settings.fullScales, settings.calibration};
}

void StoreCalibrationSettings(const CalibrationSettings& values, Settings& settings) {
    settings.fullScales = values.fullScales;
    settings.calibration = values.options;
}

CalibrationSession::CalibrationSession(CalibrationContext context, CalibrationView& view)
    : c_(std::move(context)), view_(view) {
    sound_ = c_.settings.options.sound;
    scale_ = CalibrationGaugeScale(view_.GaugeWidth(), view_.GaugeHeight());
}

bool CalibrationSession::RegisterCalibration() const { return c_.connection.Info().ownFullScale; }

std::string CalibrationSession::Today() const { return c_.today ? c_.today() : TodayIsoDate(); }

void CalibrationSession::SetControls(const CalibrationControls& controls) {
    controls_ = controls;
    view_.SetControls(controls_);
}

void CalibrationSession::TakeTargets() {
    if (RegisterCalibration()) {
        targetStandard_ = c_.connection.Info().fullScaleStandard;
        targetHigh_ = c_.connection.Info().fullScaleHigh;
    } else {
        const int input = input_ == CalibrationInput::kProbe ? 0 : 1;
        targetStandard_ = c_.settings.fullScales.For(input, false);
        targetHigh_ = c_.settings.fullScales.For(input, true);
    }
    // A register that reads 0 must not leave the displays without a unit.
    if (targetStandard_ <= 0) targetStandard_ = kDefaultFullScale;
    if (targetHigh_ <= 0) targetHigh_ = kDefaultFullScale;
}

void CalibrationSession::ShowDateAndTargets() {
    view_.SetDate(c_.settings.options.date);
    view_.SetDeviationText(kStandard, DeviationText(targetStandard_));
    view_.SetDeviationText(kHigh, DeviationText(targetHigh_));
}

TrimRegisters CalibrationSession::ReadTrims() {
    std::array<std::string, 4> texts;
    for (unsigned i = 0; i < texts.size(); ++i) texts[i] = c_.link.ReadRegister(kRegTrimFirst + i);
    return TrimsFromTexts(texts);
}

void CalibrationSession::Tone(ToneKind kind, ToneRule rule) {
    if (ToneAllowed(sound_, rule)) c_.link.PlayTone(kind);
}

void CalibrationSession::Open() {
    input_ = CalibrationInput::kProbe;
    view_.ShowInput(input_);
    view_.ShowSound(sound_);
    view_.ResetGauges();
    const bool registers = RegisterCalibration();
    view_.ShowKind(registers);
    TakeTargets();
    if (registers) {
        previous_ = ReadTrims();
        current_.reset();
        view_.SetPrevious(previous_);
        view_.SetCurrent(std::nullopt);
    } else {
        view_.SetMeters(0, 0);
    }
    ShowDateAndTargets();
    view_.SetValueDisplay(kStandard, "off", kValueYellow);
    view_.SetValueDisplay(kHigh, "off", kValueYellow);
    view_.SetPhaseLamp(kStandard, {});
    view_.SetPhaseLamp(kHigh, {});
    view_.SetHoldLamps(0, false);
    view_.SetBar(kStandard, 0);
    view_.SetBar(kHigh, 0);
    view_.SetStatusLine(CalibrationSteps(input_));
    view_.SetCountdown({});
    SetControls(CalibrationControls{});
}

void CalibrationSession::SetInput(CalibrationInput input) {
    if (running_) return;
    input_ = input;
    view_.ShowInput(input_);
    // Register calibration keeps the register targets; settings calibration aims at the
    // pair of the chosen input.
    TakeTargets();
    ShowDateAndTargets();
    view_.SetStatusLine(CalibrationSteps(input_));
}

void CalibrationSession::SetSound(Sound sound) {
    sound_ = sound;
    c_.settings.options.sound = sound;
    view_.ShowSound(sound_);
}

void CalibrationSession::Closing() {
    if (!c_.store) return;
    const SettingsFileResult saved = c_.store(c_.settings);
    if (!saved.ok) c_.messages.ShowMessage(kInformImportant, saved.error);
}

void CalibrationSession::Run() {
    if (running_) return;
    running_ = true;
    stop_ = false;
    errors_ = 0;
    outcome_.reset();
    SetControls(CalibrationControls{false, true, false, false});
    scale_ = CalibrationGaugeScale(view_.GaugeWidth(), view_.GaugeHeight());
    TakeTargets();
    if (RegisterCalibration()) {
        previous_ = ReadTrims();
        current_.reset();
        view_.SetPrevious(previous_);
        view_.SetCurrent(std::nullopt);
    }
    ShowDateAndTargets();

    Send("X0000");
    if (input_ == CalibrationInput::kProbe) {
        Send("N0000");
        Send("K0001");
    } else {
        Send("N00FF");
        Send("K0002");
        Send("I00FF");
    }
    PassEnd end;
    do {
        end = Pass();
    } while (end == PassEnd::kRestart);
    End(end == PassEnd::kStopped);
}

CalibrationSession::PassEnd CalibrationSession::Pass() {
    Send("L0000");
    view_.ResetGauges();
    passFlag_ = true;
    Send("C0000");
    Send("F007F");
    view_.SetPhaseLamp(kStandard, {LampColour::kGreen, true});
    view_.SetPhaseLamp(kHigh, {});
    view_.SetBar(kStandard, 0);
    view_.SetBar(kHigh, 0);
    view_.SetValueDisplay(kStandard, FormatCalibrationMicroAmps(0), kValueGreen);
    view_.SetValueDisplay(kHigh, "0 uA", kValueGreen);
    view_.SetHoldLamps(4, true);
    view_.SetStatusLine(input_ == CalibrationInput::kProbe ? kCalibrationWaitingProbe
                                                           : kCalibrationWaitingChannel);
    if (const PassEnd held = WaitAndHold(); held != PassEnd::kCompleted) return held;

    // The standard phase.
    Tone(ToneKind::kPhaseStart, ToneRule::kStandardOnly);
    view_.SetPhaseLamp(kStandard, {LampColour::kRed, true});
    Send("F0000");
    Send("C007F");
    switch (Phase(kStandard)) {
        case PhaseEnd::kDone:
            break;
        case PhaseEnd::kError:
            return PassEnd::kRestart;
        case PhaseEnd::kStopped:
            return PassEnd::kStopped;
    }

    // The high phase.
    Send("H0000");
    view_.SetPhaseLamp(kHigh, {LampColour::kRed, true});
    if (!RegisterCalibration()) {
        const uint32_t t0 = c_.clock.NowMs();
        while (Since(t0) < kSettingsHighPauseMs && !stop_) c_.pump.ProcessEvents();
    }
    switch (Phase(kHigh)) {
        case PhaseEnd::kDone:
            break;
        case PhaseEnd::kError:
            return PassEnd::kRestart;
        case PhaseEnd::kStopped:
            return PassEnd::kStopped;
    }
    Complete();
    return PassEnd::kCompleted;
}

void CalibrationSession::AnimateMeters() {
    if (RegisterCalibration() || Since(meterAtMs_) < kMeterStepMs) return;
    meterAtMs_ = c_.clock.NowMs();
    meterValue_ += meterFalling_ ? -kMeterStep : kMeterStep;
    if (meterValue_ <= 0) {
        meterValue_ = 0;
        meterFalling_ = false;
    } else if (meterValue_ >= kMeterTop) {
        meterValue_ = kMeterTop;
        meterFalling_ = true;
    }
    view_.SetMeters(meterValue_, meterValue_);
}

// Waits for the probe on the grip, then holds it for three steps of 600 ms. kCompleted
// when the hold is done, kRestart when the contact was lost, kStopped on a stop.
CalibrationSession::PassEnd CalibrationSession::WaitAndHold() {
    meterValue_ = kMeterTop;
    meterFalling_ = true;
    meterAtMs_ = c_.clock.NowMs();
    for (;;) {
        c_.pump.ProcessEvents();
        if (stop_) return PassEnd::kStopped;
        const unsigned r = c_.link.ReadCurrent();
        view_.SetValueDisplay(kStandard, FormatCalibrationMicroAmps(r * 200.0 / targetStandard_),
                              kValueGreen);
        AnimateMeters();
        if (r > kGripContactCounts) break;
    }
    if (!RegisterCalibration()) view_.SetMeters(0, 0);

    view_.SetHoldLamps(4, false);
    view_.SetStatusLine(kCalibrationHolding);
    Send("F007F");
    Send("C007F");
    view_.SetHoldLamps(3, false);
    Tone(ToneKind::kPhaseStart, ToneRule::kStandardOrSingle);
    for (int step = 1; step <= kHoldSteps; ++step) {
        const uint32_t t0 = c_.clock.NowMs();
        while (Since(t0) < kHoldStepMs) {
            if (stop_) return PassEnd::kStopped;
            const double reading =
                (static_cast<double>(c_.link.ReadCurrent()) + c_.link.ReadCurrent()) / 2.0;
            // Without an instrument the exchanges return at once; let the window live.
            if (!c_.link.ReplyArrived()) c_.pump.ProcessEvents();
            view_.SetValueDisplay(kStandard,
                                  FormatCalibrationMicroAmps(reading * 200.0 / targetStandard_),
                                  kValueGreen);
            if (reading <= kGripContactCounts) return PassEnd::kRestart;
        }
        if (step < kHoldSteps) Tone(ToneKind::kPhaseStart, ToneRule::kStandardOrSingle);
        view_.SetHoldLamps(kHoldSteps - step, false);
    }
    view_.SetHoldLamps(0, false);
    return stop_ ? PassEnd::kStopped : PassEnd::kCompleted;
}

CalibrationSession::PhaseEnd CalibrationSession::Phase(CalibrationPhase phase) {
    const bool registers = RegisterCalibration();
    const bool standard = phase == kStandard;
    const int target = TargetOf(phase);
    int trim = kTrimStart;
    // The standard phase sends its first trim; the high phase's first cycle sends none.
    bool send = standard;
    double sum = 0;
    int count = 0;
    int reading = 0;
    const uint32_t t0 = c_.clock.NowMs();
    uint32_t toneAt = t0;
    GaugePoint last;
    bool tracing = false;
    for (int cycle = 1;; ++cycle) {
        if (stop_) return PhaseEnd::kStopped;
        if (registers && send) c_.link.SendCommand(GainTrimCommand(static_cast<unsigned>(trim)));
        const unsigned r1 = c_.link.ReadCurrent();
        const unsigned r2 = c_.link.ReadCurrent();
        const unsigned r3 = c_.link.ReadCurrent();
        if (!c_.link.ReplyArrived()) c_.pump.ProcessEvents();
        reading = static_cast<int>((r1 + r2 + r3) / 3);
        const uint32_t elapsed = Since(t0);
        if (Since(toneAt) >= kPhaseToneMs) {
            toneAt = c_.clock.NowMs();
            Tone(ToneKind::kPhaseStart, ToneRule::kStandardOnly);
        }
        if (cycle >= 2 && reading <= static_cast<int>(kCalibrationErrorCounts)) {
            CalibrationError();
            return PhaseEnd::kError;
        }
        view_.SetDeviationText(phase, DeviationText(target, reading));
        double reference = target;
        bool ends;
        if (registers) {
            const TrimStep next = NextTrim(trim, target, reading, phase);
            trim = next.trim;
            send = next.send;
            ends = standard ? elapsed > kStandardPhaseMs : elapsed >= kRegisterHighPhaseMs;
        } else {
            sum += reading;
            ++count;
            reference = sum / count;
            const int meter = static_cast<int>(std::min<uint64_t>(
                uint64_t{elapsed} * kMeterTop / kGaugeSpanMs, kMeterTop));
            if (standard) {
                view_.SetMeters(meter, 0);
            } else {
                view_.SetMeters(kMeterTop, meter);
            }
            ends = elapsed > (standard ? kStandardPhaseMs : kSettingsHighPhaseMs);
        }
        const double microAmps = reference > 0 ? reading / reference * 200.0 : 0.0;
        const GaugePoint p = scale_.At(elapsed, microAmps - 200.0);
        view_.DrawTrace(phase, tracing ? last : p, p);
        last = p;
        tracing = true;
        view_.SetBar(phase, CalibrationBarPercent(elapsed));
        view_.SetValueDisplay(phase, FormatCalibrationMicroAmps(microAmps), kValueGreen);
        if (ends) break;
    }

    Tone(ToneKind::kPhaseEnd, ToneRule::kStandardOrSingle);
    view_.SetBar(phase, 100);
    view_.SetPhaseLamp(phase, {LampColour::kRed, false});
    bool passes;
    if (registers) {
        (standard ? resultStandard_ : resultHigh_) = reading;
        passes = RegisterPhasePasses(target, reading);
    } else {
        const int value = count > 0 ? static_cast<int>(std::lround(sum / count)) : 0;
        (standard ? resultStandard_ : resultHigh_) = value;
        passes = SettingsPhasePasses(value);
    }
    view_.SetValueDisplay(phase, passes ? "pass" : "failure", passes ? kValueGreen : kValueRed);
    if (!passes) passFlag_ = false;
    return PhaseEnd::kDone;
}

void CalibrationSession::CalibrationError() {
    ++errors_;
    view_.SetPhaseLamp(kStandard, {LampColour::kYellow, false});
    view_.SetPhaseLamp(kHigh, {LampColour::kYellow, false});
    Tone(ToneKind::kAlert, ToneRule::kStandardOrSingle);
    Send("C00FF");
    Send("F00FF");
    if (RegisterCalibration() && previous_) {
        for (unsigned i = 0; i < previous_->size(); ++i) {
            c_.link.WriteRegister(kRegTrimFirst + i, static_cast<unsigned>((*previous_)[i]));
        }
    }
    view_.SetStatusLine(kCalibrationErrorStatus);
    c_.messages.ShowMessage(kInformAttention, kCalibrationErrorMessage);
}

void CalibrationSession::Complete() {
    const bool registers = RegisterCalibration();
    CalibrationOutcome outcome;
    outcome.registerCalibration = registers;
    outcome.targetStandard = targetStandard_;
    outcome.targetHigh = targetHigh_;
    outcome.standard = resultStandard_;
    outcome.high = resultHigh_;
    outcome.passed = passFlag_;
    if (!registers) {
        // Stored whether or not the pass test failed; the failure text asks for a new one.
        if (input_ == CalibrationInput::kProbe) {
            c_.settings.fullScales.probeStandard = resultStandard_;
            c_.settings.fullScales.probeHigh = resultHigh_;
        } else {
            c_.settings.fullScales.channelStandard = resultStandard_;
            c_.settings.fullScales.channelHigh = resultHigh_;
        }
    }
    c_.settings.options.date = Today();
    view_.SetDate(c_.settings.options.date);
    if (registers) {
        current_ = ReadTrims();
        view_.SetCurrent(current_);
        outcome.previous = previous_.value_or(TrimRegisters{});
        outcome.current = *current_;
    }
    // The old target beside the last reading or the new value.
    view_.SetDeviationText(kStandard, DeviationText(targetStandard_, resultStandard_));
    view_.SetDeviationText(kHigh, DeviationText(targetHigh_, resultHigh_));
    if (!registers) {
        targetStandard_ = resultStandard_;
        targetHigh_ = resultHigh_;
    }
    const SettingsFileResult saved = c_.store ? c_.store(c_.settings) : SettingsFileResult{};
    outcome.stored = saved.ok;
    outcome_ = outcome;

    if (!saved.ok && !registers) {
        // New values that are not stored are no success, whatever the pass test said.
        Tone(ToneKind::kAlert, ToneRule::kStandardOrSingle);
        view_.SetStatusLine(kCalibrationNotStored);
        Send("C00FF");
        Send("F0000");
        c_.messages.ShowMessage(kInformImportant,
                                std::string(kCalibrationNotStoredMessage) + "\n" + saved.error);
    } else if (passFlag_) {
        Tone(ToneKind::kNotice, ToneRule::kStandardOrSingle);
        view_.SetStatusLine(kCalibrationPassed);
        Send("F00FF");
        Send("C0000");
    } else {
        Tone(ToneKind::kAlert, ToneRule::kStandardOrSingle);
        view_.SetStatusLine(kCalibrationFailed);
        Send("C00FF");
        Send("F0000");
    }
    // The instrument keeps its tuned trims; only the date was not stored.
    if (!saved.ok && registers) {
        c_.messages.ShowMessage(kInformImportant,
                                std::string(kCalibrationDateNotStoredMessage) + "\n" + saved.error);
    }
    const uint32_t t0 = c_.clock.NowMs();
    for (;;) {
        c_.pump.ProcessEvents();
        const uint32_t elapsed = Since(t0);
        if (stop_ || elapsed >= kReleaseWaitMs) break;
        view_.SetCountdown(FormatCountdown((kReleaseWaitMs - elapsed) / 1000.0));
        if (c_.link.ReadCurrent() <= kGripContactCounts) break;
    }
}

void CalibrationSession::End(bool stopped) {
    Send("X0000");
    if (stopped) {
        view_.ResetGauges();
        view_.SetValueDisplay(kStandard, "off", kValueYellow);
        view_.SetValueDisplay(kHigh, "off", kValueYellow);
    }
    view_.SetPhaseLamp(kStandard, {});
    view_.SetPhaseLamp(kHigh, {});
    view_.SetHoldLamps(0, false);
    // The status line keeps the outcome for the user to read after the probe is lifted.
    if (stopped || !outcome_) {
        view_.SetStatusLine(kCalibrationStopped);
    } else {
        view_.SetStatusLine(outcome_->passed ? kCalibrationDonePassed : kCalibrationDoneFailed);
    }
    view_.SetCountdown({});
    view_.SetBar(kStandard, 0);
    view_.SetBar(kHigh, 0);
    if (stopped && !RegisterCalibration()) view_.SetMeters(0, 0);
    running_ = false;
    SetControls(CalibrationControls{});
}

}  // namespace olva::measuring

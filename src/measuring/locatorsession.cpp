#include "measuring/locatorsession.h"

#include <algorithm>
#include <cmath>

#include "measuring/measuringrules.h"

namespace olva::measuring {

LocatorVerdict JudgeReading(double microAmps, double maximumMicroAmps) {
    // Compared in twentieths, so that 30.0 against 40.0 is exactly three quarters.
    const double v = microAmps * 20;
    if (v <= maximumMicroAmps * 15) return LocatorVerdict::kNotAt;
    if (v <= maximumMicroAmps * 19) return LocatorVerdict::kNear;
    return LocatorVerdict::kAt;
}

int LocatorTenths(double microAmps) {
    return static_cast<int>(std::clamp<long>(std::lround(microAmps * 10), 0, kLocatorBarTop));
}

double LocatorBalance(double microAmps, double maximumMicroAmps) {
    return std::clamp(microAmps - maximumMicroAmps, -kBalanceLimit, kBalanceLimit);
}

LevelBands BandsFor(double maximumMicroAmps) {
    const double tenths = maximumMicroAmps * 10;
    return LevelBands{static_cast<int>(std::lround(tenths * 0.8)),
                      static_cast<int>(std::lround(tenths * 0.15)),
                      static_cast<int>(std::lround(tenths * 0.05))};
}

bool MaximumUsable(double maximumMicroAmps, int sensitivity) {
    return maximumMicroAmps != 0 && maximumMicroAmps > sensitivity;
}

LocatorSession::LocatorSession(LocatorContext context, LocatorView& view)
    : c_(std::move(context)), view_(view) {}

void LocatorSession::SetControls(const LocatorControls& controls) {
    controls_ = controls;
    view_.SetControls(controls_);
}

void LocatorSession::Tone(ToneKind kind) {
    if (options_.sound) c_.link.PlayTone(kind);
}

void LocatorSession::ShowMaximum() {
    view_.SetMaximum(FormatMicroAmps(maximum_), LocatorTenths(maximum_));
}

void LocatorSession::Open() {
    // The standard-potential full scale gives c, also when the high potential is chosen.
    const InstrumentInfo& info = c_.connection.Info();
    int fullScale = info.ownFullScale ? info.fullScaleStandard : c_.fullScaleProbeStandard;
    if (fullScale <= 0) fullScale = kDefaultFullScale;
    countsPerMicroAmp_ = fullScale / 200.0;

    options_.sound = c_.stored.sound;
    options_.keepMaximum = c_.stored.keepMaximum;
    options_.sensitivity =
        std::clamp(c_.stored.sensitivityMicroAmps, kLocatorMinSensitivity, kLocatorMaxSensitivity);
    options_.highPotential = c_.stored.highPotential;
    view_.ShowOptions(options_);
    maximum_ = options_.keepMaximum ? std::max(0.0, c_.stored.maximumMicroAmps) : 0.0;
    mode_ = maximum_ == 0 ? LocatorMode::kMemory : LocatorMode::kLocating;
    LocatorControls k;
    k.modeChoices = k.clear = mode_ == LocatorMode::kLocating;
    SetControls(k);
    ShowMaximum();
    view_.ShowMode(mode_);
    ShowModeLook();
    view_.SetStatus(kLocatorIdle, kLocatorBlack);
    view_.SetLamp(LocatorLamp::kRun, {});
    view_.SetLamp(LocatorLamp::kPotential, {});
    view_.ShowPotential(options_.highPotential);
    view_.SetReading(FormatMicroAmps(0));
    view_.SetReadingBar(0);
    view_.SetLevelMeter(0);
    view_.SetBalance(0);
}

void LocatorSession::ShowModeLook() {
    const bool memory = mode_ == LocatorMode::kMemory;
    if (memory) {
        view_.SetStatus(kLocatorMemoryMode, kLocatorBlue);
        view_.SetLamp(LocatorLamp::kState, {LampColour::kCyan, false});
        view_.SetLamp(LocatorLamp::kMode, {LampColour::kRed, true});
    } else {
        view_.SetStatus(kLocatorLocatingMode, kLocatorGreen);
        view_.SetLamp(LocatorLamp::kState, {LampColour::kGreen, false});
        view_.SetLamp(LocatorLamp::kMode, {LampColour::kBlue, false});
        view_.SetLevelBands(BandsFor(maximum_));
    }
    // The run lamp is lit only during a run; it blinks there while nothing touches.
    if (running_) view_.SetLamp(LocatorLamp::kRun, {LampColour::kGreen, memory || blinking_});
    view_.SetLamp(LocatorLamp::kMemory, {memory ? LampColour::kRed : LampColour::kOff, false});
    view_.SetLamp(LocatorLamp::kLocating,
                  {memory ? LampColour::kOff : LampColour::kGreen, false});
}

void LocatorSession::SetBlinking(bool blinking) {
    if (blinking == blinking_) return;
    blinking_ = blinking;
    view_.SetLamp(LocatorLamp::kRun, {LampColour::kGreen, blinking});
    if (mode_ == LocatorMode::kMemory) {
        view_.SetLamp(LocatorLamp::kMode, {LampColour::kRed, blinking});
    }
}

void LocatorSession::Run() {
    if (running_) return;
    running_ = true;
    stop_ = false;
    LocatorControls k = controls_;
    k.highPotentialBox = k.start = k.leave = false;
    k.stop = true;
    SetControls(k);
    blinking_ = false;
    view_.SetLamp(LocatorLamp::kRun, {LampColour::kGreen, false});
    view_.SetLamp(LocatorLamp::kPotential,
                  {options_.highPotential ? LampColour::kRed : LampColour::kGreen, false});
    ShowModeLook();

    c_.link.SendCommand("X0000");
    c_.link.SendCommand(options_.highPotential ? "H0000" : "L0000");
    c_.link.SendCommand("K0001");
    c_.link.SendCommand("F007F");
    c_.link.SendCommand("C0000");

    uint32_t lastEvaluationMs = c_.clock.NowMs();
    double r = 0;
    while (!stop_) {
        SetBlinking(true);
        while (r < Threshold()) {
            view_.SetReadingBar(0);
            view_.SetLevelMeter(0);
            view_.SetBalance(0);
            c_.pump.ProcessEvents();
            view_.SetReading(FormatMicroAmps(r / countsPerMicroAmp_));
            if (stop_) break;
            r = c_.link.ReadCurrent();
            if (mode_ == LocatorMode::kLocating) {
                view_.SetStatus(kLocatorLocatingMode, kLocatorDarkRed);
                view_.SetLamp(LocatorLamp::kState, {LampColour::kGreen, false});
            }
        }
        if (stop_) break;
        SetBlinking(false);
        r = c_.link.ReadCurrent();
        // Without an instrument the exchange returns at once; let the window live.
        if (!c_.link.ReplyArrived()) c_.pump.ProcessEvents();
        const double v = r / countsPerMicroAmp_;
        view_.SetReading(FormatMicroAmps(v));
        if (ElapsedMs(lastEvaluationMs, c_.clock.NowMs()) >= kLocatorEvaluationMs) {
            lastEvaluationMs = c_.clock.NowMs();
            Evaluate(v);
        }
        view_.SetReadingBar(LocatorTenths(v));
        if (mode_ == LocatorMode::kMemory) {
            if (v > maximum_) {
                maximum_ = v;
                ShowMaximum();
                LocatorControls m = controls_;
                m.modeChoices = m.clear = true;
                SetControls(m);
            }
        } else {
            view_.SetLevelMeter(LocatorTenths(v));
            view_.SetBalance(LocatorBalance(v, maximum_));
        }
    }
    End();
}

void LocatorSession::Evaluate(double microAmps) {
    if (mode_ == LocatorMode::kMemory) {
        Tone(ToneKind::kLocatorSearch);
        return;
    }
    ++evaluations_;
    switch (JudgeReading(microAmps, maximum_)) {
        case LocatorVerdict::kNotAt:
            view_.SetStatus(kLocatorNotAt, kLocatorBlack);
            view_.SetLamp(LocatorLamp::kState, {LampColour::kGreen, false});
            c_.link.SendCommand("C007F");
            c_.link.SendCommand("F0000");
            Tone(ToneKind::kLocatorAway);
            break;
        case LocatorVerdict::kNear:
            view_.SetStatus(kLocatorNear, kLocatorOlive);
            view_.SetLamp(LocatorLamp::kState, {LampColour::kYellow, false});
            c_.link.SendCommand("C007F");
            c_.link.SendCommand("F007F");
            Tone(ToneKind::kLocatorNear);
            break;
        case LocatorVerdict::kAt:
            view_.SetStatus(kLocatorAt, kLocatorRed);
            view_.SetLamp(LocatorLamp::kState, {LampColour::kRed, false});
            c_.link.SendCommand("C0000");
            c_.link.SendCommand("F00FF");
            Tone(ToneKind::kLocatorAt);
            break;
    }
}

void LocatorSession::End() {
    c_.link.SendCommand("X0000");
    running_ = false;
    blinking_ = false;
    LocatorControls k = controls_;
    k.leave = k.start = true;
    k.stop = false;
    k.highPotentialBox = true;
    k.modeChoices = k.clear = MaximumUsable(maximum_, options_.sensitivity);
    SetControls(k);
    view_.SetReadingBar(0);
    view_.SetLamp(LocatorLamp::kRun, {});
    view_.SetLamp(LocatorLamp::kPotential, {});
    view_.SetLamp(LocatorLamp::kState, {LampColour::kBlack, false});
    view_.SetLamp(LocatorLamp::kMode, mode_ == LocatorMode::kMemory
                                          ? LampLook{LampColour::kRed, false}
                                          : LampLook{LampColour::kBlue, false});
    view_.SetStatus(kLocatorIdle, kLocatorBlack);
    view_.SetReading(FormatMicroAmps(0));
}

void LocatorSession::Clear() {
    maximum_ = 0;
    ShowMaximum();
    mode_ = LocatorMode::kMemory;
    view_.ShowMode(mode_);
    LocatorControls k = controls_;
    k.modeChoices = k.clear = false;
    SetControls(k);
    ShowModeLook();
    Tone(ToneKind::kNotice);
}

void LocatorSession::SetMode(LocatorMode mode) {
    // Locating needs a maximum to judge against.
    if (mode == LocatorMode::kLocating && maximum_ <= 0) {
        view_.ShowMode(mode_);
        return;
    }
    mode_ = mode;
    view_.ShowMode(mode_);
    ShowModeLook();
}

void LocatorSession::SetSound(bool on) { options_.sound = on; }

void LocatorSession::SetKeepMaximum(bool keep) { options_.keepMaximum = keep; }

void LocatorSession::SetSensitivity(int microAmps) {
    options_.sensitivity =
        std::clamp(microAmps, kLocatorMinSensitivity, kLocatorMaxSensitivity);
}

void LocatorSession::SetHighPotential(bool high) {
    if (running_) return;
    options_.highPotential = high;
    view_.ShowPotential(high);
}

void LocatorSession::Closing() {
    LocatorSettings kept;
    kept.sound = options_.sound;
    kept.keepMaximum = options_.keepMaximum;
    kept.sensitivityMicroAmps = options_.sensitivity;
    kept.maximumMicroAmps = maximum_;
    kept.highPotential = options_.highPotential;
    if (c_.store) c_.store(kept);
}

}  // namespace olva::measuring

#pragma once
// A calibration over the simulated instrument on a fake clock: the view records what it is
// shown and can act when a phase starts; the messages answer from a script.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "settings/settings.h"
#include "measuring/calibrationsession.h"
#include "support/scriptedmessages.h"
#include "support/simrig.h"

namespace olva::measuring::test {

inline constexpr const char* kPlainVersion = "OLVA6-20040101-A01";

struct CalibrationRecorder : CalibrationView {
    void ShowKind(bool registers) override { registerKind = registers; }
    void ShowInput(CalibrationInput i) override { input = i; }
    void ShowSound(Sound s) override { sound = s; }
    void SetControls(const CalibrationControls& k) override { controls = k; }
    void SetDeviationText(CalibrationPhase phase, const std::string& text) override {
        deviation[Index(phase)] = text;
    }
    void SetDate(const std::string& text) override { date = text; }
    void SetPrevious(const std::optional<TrimRegisters>& r) override { previous = r; }
    void SetCurrent(const std::optional<TrimRegisters>& r) override { current = r; }
    void SetMeters(int s, int h) override {
        meters[0] = s;
        meters[1] = h;
    }
    void ResetGauges() override { ++gaugeResets; }
    int GaugeWidth() const override { return 440; }
    int GaugeHeight() const override { return 160; }
    void DrawTrace(CalibrationPhase phase, GaugePoint, GaugePoint) override {
        ++tracePieces[Index(phase)];
    }
    void SetBar(CalibrationPhase phase, int percent) override { bars[Index(phase)] = percent; }
    void SetValueDisplay(CalibrationPhase phase, const std::string& text, Colour colour) override {
        values[Index(phase)] = text;
        valueColours[Index(phase)] = colour;
    }
    void SetPhaseLamp(CalibrationPhase phase, LampLook look) override {
        lamps[Index(phase)] = look;
        if (onPhaseLamp) onPhaseLamp(phase, look);
    }
    void SetHoldLamps(int lit, bool blinking) override {
        holdLit = lit;
        holdBlinking = blinking;
    }
    void SetStatusLine(const std::string& text) override {
        statusLines.push_back(text);
        if (onStatus) onStatus(text);
    }
    void SetCountdown(const std::string& text) override { countdown = text; }

    static int Index(CalibrationPhase phase) { return phase == CalibrationPhase::kStandard ? 0 : 1; }
    int StatusCount(const std::string& text) const {
        int n = 0;
        for (const std::string& s : statusLines) n += s == text ? 1 : 0;
        return n;
    }

    bool registerKind = false;
    CalibrationInput input = CalibrationInput::kProbe;
    Sound sound = Sound::kStandard;
    CalibrationControls controls;
    std::string deviation[2];
    std::string date;
    std::optional<TrimRegisters> previous, current;
    int meters[2] = {-1, -1};
    int gaugeResets = 0;
    int tracePieces[2] = {0, 0};
    int bars[2] = {0, 0};
    std::string values[2];
    Colour valueColours[2];
    LampLook lamps[2];
    int holdLit = -1;
    bool holdBlinking = false;
    std::vector<std::string> statusLines;
    std::string countdown;
    std::function<void(CalibrationPhase, LampLook)> onPhaseLamp;
    std::function<void(const std::string&)> onStatus;
};

struct CalibrationRig : olva::test::SimRig {
    explicit CalibrationRig(std::string hardware = kOwnFullScaleVersion)
        : BasicSimRig(5000, std::move(hardware)) {
        Connect();
        settings.calibration.date = "2025-01-02";
    }

    CalibrationSession& Session() {
        if (!session) {
            session = std::make_unique<CalibrationSession>(
                CalibrationContext{link, connection, clock, pump, messages,
                                   CalibrationSettingsFrom(settings),
                                   [this](const CalibrationSettings& values) {
                                       StoreCalibrationSettings(values, settings);
                                       ++saves;
                                       return saveResult;
                                   },
                                   [] { return std::string("2026-03-14"); }},
                view);
        }
        return *session;
    }
    // The operator presses the probe to the grip whenever the calibration waits and lifts it
    // when the completion asks.
    void UseOperator() {
        VirtualOperator op = VirtualOperator::Reference();
        op.approachMs = 20;
        instrument->SetOperator(op);
    }
    // Runs `action` once, when the phase's lamp first turns red (the phase starts).
    void AtPhase(CalibrationPhase phase, std::function<void()> action) {
        auto pending = std::make_shared<std::function<void()>>(std::move(action));
        view.onPhaseLamp = [phase, pending, previous = view.onPhaseLamp](CalibrationPhase p,
                                                                          LampLook look) {
            if (previous) previous(p, look);
            if (p == phase && look.colour == LampColour::kRed && look.blinking && *pending) {
                (*pending)();
                *pending = nullptr;
            }
        };
    }
    int Count(const std::string& command) const { return CountCommand(command); }
    // The commands of the log starting with one of the letters, from index `from` on.
    std::vector<std::string> Only(const std::string& letters, size_t from = 0) const {
        std::vector<std::string> out;
        for (size_t i = from; i < Log().size(); ++i) {
            if (letters.find(Log()[i][0]) != std::string::npos) out.push_back(Log()[i]);
        }
        return out;
    }
    size_t IndexOf(const std::string& command, size_t from = 0) const {
        for (size_t i = from; i < Log().size(); ++i) {
            if (Log()[i] == command) return i;
        }
        return Log().size();
    }

    olva::test::ScriptedMessages messages;
    CalibrationRecorder view;
    Settings settings;
    int saves = 0;
    SettingsFileResult saveResult;  // what writing the settings file gives
    std::unique_ptr<CalibrationSession> session;
};

}  // namespace olva::measuring::test

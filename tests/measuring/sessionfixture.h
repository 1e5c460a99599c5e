#pragma once
// A measuring session over the simulated instrument on a fake clock: the view records what
// it is shown, the messages answer from a script.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "measuring/measuringsession.h"
#include "model/datetime.h"
#include "support/scriptedmessages.h"
#include "support/simrig.h"

namespace olva::measuring::test {

using ScriptedMessages = olva::test::ScriptedMessages;

struct RecordingView : MeasuringView {
    void ShowPoint(int position) override {
        shownPoints.push_back(position);
        if (onShowPoint) onShowPoint(position);
    }
    void ClearPoint() override { ++clearedPoints; }
    void SetStatusLine(const std::string& text) override { statusLines.push_back(text); }
    void SetAverage(const std::string& text) override { average = text; }
    void SetLed(LedState state) override { led = state; }
    void SetReading(double microAmps, double compensated) override {
        reading = microAmps;
        compensatedReading = compensated;
    }
    void SetProgress(const std::string& text) override { progress = text; }
    void SetBars(int t, int r, int c) override {
        timeBar = t;
        readingBar = r;
        compensatedBar = c;
    }
    void SetQuality(const QualityDisplay& q) override { quality = q; }
    void SetSamplingRate(int readings) override { samplingRate = readings; }
    void SetCountdown(const std::optional<std::string>& text) override {
        if (text) countdowns.push_back(*text);
        countdownShown = text.has_value();
    }
    int GaugeWidth() const override { return 480; }
    int GaugeHeight() const override { return 190; }
    void ResetGauge(int pointMs) override {
        gaugeResets.push_back(pointMs);
        tracePieces = 0;
    }
    void DrawTrace(GaugePoint, GaugePoint to) override {
        ++tracePieces;
        lastTrace = to;
    }
    void RefreshGrid(GridMode mode) override {
        gridMode = mode;
        ++gridRefreshes;
    }
    void MarkDoubtful(const std::vector<int>& positions) override { doubtful = positions; }
    void SetMeasuredAt(double meDate) override { measuredAt = meDate; }
    void SetControls(const MeasuringControls& k) override { controls = k; }
    void ShowPotential(bool high) override { potentialHigh = high; }
    void ShowSubject() override { ++subjectShown; }
    void ShowParameters(const MeasuringParameters& p) override { parameters = p; }

    std::vector<int> shownPoints;
    std::function<void(int)> onShowPoint;
    int clearedPoints = 0;
    std::vector<std::string> statusLines;
    std::string average;
    LedState led = LedState::kOff;
    double reading = 0, compensatedReading = 0;
    std::string progress;
    int timeBar = 0, readingBar = 0, compensatedBar = 0;
    QualityDisplay quality;
    int samplingRate = 0;
    std::vector<std::string> countdowns;
    bool countdownShown = false;
    std::vector<int> gaugeResets;
    int tracePieces = 0;
    GaugePoint lastTrace;
    GridMode gridMode = GridMode::kValues;
    int gridRefreshes = 0;
    std::vector<int> doubtful;
    double measuredAt = -1;
    MeasuringControls controls;
    bool potentialHigh = false;
    int subjectShown = 0;
    MeasuringParameters parameters;
};

inline const double kNow = EncodeDateTime({2026, 3, 14, 10, 30, 0});

struct SessionRig : olva::test::SimRig {
    explicit SessionRig(MeasuringParameters p = {}, std::string hardware = kOwnFullScaleVersion)
        : olva::test::SimRig(5000, std::move(hardware)), parameters(p) {
        Connect();
    }

    MeasuringSession& Session() {
        if (!session) {
            session = std::make_unique<MeasuringSession>(
                MeasuringContext{link, connection, clock, pump, messages, meridians, record,
                                 subject, pointsSinceCounter, [this] { ++viewResets; },
                                 [] { return kNow; }},
                view, parameters);
        }
        return *session;
    }

    // The operator touches the points of the display order one after the other.
    void UseOperator(uint32_t liftDelayMs = 100) {
        VirtualOperator op = VirtualOperator::Points();
        op.liftDelayMs = liftDelayMs;
        instrument->SetOperator(op);
    }
    // An operator who watches the screen: touches the point the session shows. The first
    // touch of the points at `unsteadyPositions` wavers.
    void UseWatchingOperator(const std::vector<int>& unsteadyPositions = {}) {
        VirtualOperator op = VirtualOperator::Points();
        for (int k : unsteadyPositions) op.unsteadyPoints.push_back(meridians.Position(k).point);
        instrument->SetOperator(op);
        view.onShowPoint = [this, previous = view.onShowPoint](int shown) {
            if (previous) previous(shown);
            instrument->LeadOperator(meridians.Position(shown).point);
        };
    }
    void UseSubject(double microAmps) {
        instrument->SetSubject(VirtualSubject::Uniform(microAmps));
    }
    // Runs `action` the first time the point at `position` is shown.
    void AtPoint(int position, std::function<void()> action) {
        auto pending = std::make_shared<std::function<void()>>(std::move(action));
        view.onShowPoint = [this, position, pending, previous = view.onShowPoint](int shown) {
            if (previous) previous(shown);
            if (shown == position && *pending) {
                pump.Post(*pending);
                *pending = nullptr;
            }
        };
    }

    ScriptedMessages messages;
    RecordingView view;
    MeridianModel meridians;
    MeasurementRecord record;
    CurrentSubject subject;
    int pointsSinceCounter = 0;
    int viewResets = 0;
    MeasuringParameters parameters;
    std::unique_ptr<MeasuringSession> session;
};

}  // namespace olva::measuring::test

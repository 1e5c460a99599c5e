#include "device/startupcheck.h"

#include <array>
#include <cmath>
#include <string_view>
#include <vector>

namespace olva {
namespace {

// The instrument's lamps during a successful check, one step per third of the 1500 ms.
const std::array<std::vector<std::string_view>, 3> kLampSteps = {{
    {"C007F", "F00FF", "A00FF"},
    {"A0000", "B00FF"},
    {"B0000", "I00FF"},
}};

// Stage lamps 2 ... 7 come on when the progress passes these percentages.
constexpr std::array<int, 6> kStageThresholds = {13, 26, 40, 53, 66, 80};

}  // namespace

StartupCheck::StartupCheck(Clock& clock, EventPump& pump, DeviceLink& link,
                           const InstrumentConnection& connection, StartupCheckView& view)
    : clock_(clock), pump_(pump), link_(link), connection_(connection), view_(view) {}

StartupOutcome StartupCheck::Outcome() const {
    if (!link_.HasInstrument()) return StartupOutcome::kNoInstrument;
    if (connection_.Info().hardwareVersion.empty()) return StartupOutcome::kNoHardwareVersion;
    return StartupOutcome::kSuccess;
}

LedColour StartupCheck::LedFor(StartupOutcome outcome) {
    switch (outcome) {
        case StartupOutcome::kSuccess:
            return LedColour::kGreen;
        case StartupOutcome::kNoHardwareVersion:
            return LedColour::kYellow;
        case StartupOutcome::kNoInstrument:
            break;
    }
    return LedColour::kRed;
}

std::string StartupCheck::ErrorText(StartupOutcome outcome) {
    switch (outcome) {
        case StartupOutcome::kSuccess:
            return {};
        case StartupOutcome::kNoHardwareVersion:
            return "USB界面异常！请检查O.L.V.A.的USB联机";
        case StartupOutcome::kNoInstrument:
            break;
    }
    return "O.L.V.A.并未启动！请检查电源是否开启，USB联机是否正常。";
}

void StartupCheck::SendLampStep(int step) {
    for (std::string_view command : kLampSteps[static_cast<size_t>(step)]) {
        link_.SendCommand(command);
    }
}

StartupOutcome StartupCheck::Run() {
    view_.SetStatusLine(kInitialStatus);
    view_.SetFields("", "", "");
    const StartupOutcome outcome = Outcome();
    std::string model = "None!";
    std::string serial = "None!";
    std::string hardware = "None!";
    if (outcome != StartupOutcome::kNoInstrument) {
        model = connection_.ModelText();
        serial = connection_.Info().serialNumber;
        hardware = outcome == StartupOutcome::kSuccess ? connection_.Info().hardwareVersion
                                                       : "USB Status Error!";
    }
    view_.SetLed(LedFor(outcome));
    view_.SetProgress(0);
    view_.SetStageLamp(1, true);

    const bool success = outcome == StartupOutcome::kSuccess;
    const uint32_t startMs = clock_.NowMs();
    int stepsSent = 0;
    bool fieldsShown = false;
    size_t lampsOn = 0;
    for (;;) {
        pump_.ProcessEvents();
        const uint32_t elapsed = ElapsedMs(startMs, clock_.NowMs());
        if (elapsed >= kDurationMs) break;
        const int progress = static_cast<int>(elapsed / 15);
        view_.SetProgress(progress);
        if (!fieldsShown && progress >= 27) {
            view_.SetFields(model, serial, hardware);
            fieldsShown = true;
        }
        while (lampsOn < kStageThresholds.size() && progress > kStageThresholds[lampsOn]) {
            ++lampsOn;
            view_.SetStageLamp(static_cast<int>(lampsOn) + 1, true);
        }
        if (success) {
            // Each step once and in order, even when a slow exchange skipped a step's window.
            const int step = progress * 15 < 500 ? 0 : progress * 15 < 1000 ? 1 : 2;
            while (stepsSent <= step) SendLampStep(stepsSent++);
        }
    }
    if (!fieldsShown) view_.SetFields(model, serial, hardware);
    while (lampsOn < kStageThresholds.size()) {
        ++lampsOn;
        view_.SetStageLamp(static_cast<int>(lampsOn) + 1, true);
    }
    if (success) {
        while (stepsSent < static_cast<int>(kLampSteps.size())) SendLampStep(stepsSent++);
        link_.SendCommand("X0000");
    }
    view_.SetProgress(100);
    view_.SetStatusLine(success ? kDoneStatus : ErrorText(outcome));
    return outcome;
}

int StartupCheck::FadeOpacity(uint32_t elapsedMs) {
    if (elapsedMs >= kFadeMs) return 0;
    return static_cast<int>(std::lround((kFadeMs - elapsedMs) / double(kFadeMs) * 255.0));
}

}  // namespace olva

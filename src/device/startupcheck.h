#pragma once
// The instrument check of the start-up status window, without the window: it decides the
// outcome, drives the progress, the stage lamps and the value fields through a view, and
// runs the instrument's lamps in three steps during the 1500 ms. The window implements the
// view and runs the database start-up afterwards.

#include <cstdint>
#include <string>

#include "device/clock.h"
#include "device/devicelink.h"
#include "device/eventpump.h"
#include "device/instrumentconnection.h"

namespace olva {

enum class StartupOutcome { kSuccess, kNoHardwareVersion, kNoInstrument };
enum class LedColour { kRed, kGreen, kYellow };

class StartupCheckView {
public:
    virtual ~StartupCheckView() = default;
    virtual void SetFields(const std::string& model, const std::string& serialNumber,
                           const std::string& hardwareVersion) = 0;
    virtual void SetLed(LedColour colour) = 0;
    virtual void SetProgress(int percent) = 0;
    // Stage lamps 1 ... 7.
    virtual void SetStageLamp(int lamp, bool on) = 0;
    virtual void SetStatusLine(const std::string& text) = 0;
};

class StartupCheck {
public:
    static constexpr uint32_t kDurationMs = 1500;
    static constexpr uint32_t kFadeMs = 400;
    static constexpr const char* kInitialStatus = "Environment Setup. Please Wait....";
    static constexpr const char* kDoneStatus = "Done.";

    StartupCheck(Clock& clock, EventPump& pump, DeviceLink& link,
                 const InstrumentConnection& connection, StartupCheckView& view);

    // Decided from the instrument held now.
    StartupOutcome Outcome() const;
    static LedColour LedFor(StartupOutcome outcome);
    // Empty on success.
    static std::string ErrorText(StartupOutcome outcome);

    // Runs the check (about 1500 ms, letting events run) and returns its outcome; the status
    // line ends with "Done." or the error text.
    StartupOutcome Run();

    // Window opacity 0 ... 255 while fading out, `elapsedMs` into the 400 ms fade.
    static int FadeOpacity(uint32_t elapsedMs);

private:
    void SendLampStep(int step);

    Clock& clock_;
    EventPump& pump_;
    DeviceLink& link_;
    const InstrumentConnection& connection_;
    StartupCheckView& view_;
};

}  // namespace olva

#pragma once
// The instrument as every user of it wires it: the link over a clock and an event pump, and
// the device-change handler over a platform. The program, olva-cli, the benchmarks and the
// tests choose the clock, the platform and the pump (real or simulated, with or without a
// window toolkit); the link and the connection are built here and nowhere else.

#include <functional>
#include <memory>

#include "device/clock.h"
#include "device/devicelink.h"
#include "device/eventpump.h"
#include "device/hidplatform.h"
#include "device/instrumentconnection.h"
#include "device/notifier.h"

namespace olva {

class InstrumentStack {
public:
    InstrumentStack(Clock& clock, HidPlatform& platform, EventPump& pump, Notifier& notifier);
    // Gives the instrument up before the platform that lent it goes.
    ~InstrumentStack();
    InstrumentStack(const InstrumentStack&) = delete;
    InstrumentStack& operator=(const InstrumentStack&) = delete;

    // Installs the device-change handler with the start-up check pending: an instrument
    // already plugged in is connected at once, without the "online" balloon.
    void Connect();

    Clock& clock;
    HidPlatform& platform;
    EventPump& pump;
    Notifier& notifier;
    DeviceLink link;
    InstrumentConnection connection;
};

// An instrument without a window toolkit on the real clock (olva-cli, benchmarks): the
// platform is made over the clock, the pump serves only the platform's own events, and
// nothing is shown in a tray. The instrument is connected once the platform is there.
class HeadlessInstrument {
public:
    // `makePlatform` may give null (no transport): nothing is built and Online() is false.
    explicit HeadlessInstrument(
        const std::function<std::unique_ptr<HidPlatform>(Clock&)>& makePlatform);

    bool Online() const { return stack_ && stack_->connection.Online(); }
    // Only when a platform was made.
    InstrumentStack& Stack() { return *stack_; }
    DeviceLink& Link() { return stack_->link; }
    EventPump& Pump() { return *pump_; }
    SteadyClock& RealClock() { return clock_; }

private:
    SteadyClock clock_;
    std::unique_ptr<HidPlatform> platform_;
    std::unique_ptr<PlatformEventPump> pump_;
    NullNotifier notifier_;
    std::unique_ptr<InstrumentStack> stack_;
};

}  // namespace olva

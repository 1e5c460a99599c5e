#pragma once
// "Let pending events run": the one thing a long loop on the user-interface thread does
// between its steps so that windows, stop buttons, input reports and plug events are served.

#include <chrono>
#include <thread>

#include "device/hidplatform.h"

namespace olva {

class EventPump {
public:
    virtual ~EventPump() = default;
    // Runs the events pending now and returns. Input reports of the instrument and
    // device-change notifications are delivered from inside this call: an implementation
    // must lead to HidPlatform::Poll() being called (directly, or by a queued call that the
    // platform's wake callback posted).
    virtual void ProcessEvents() = 0;
};

// A pump without a window toolkit (olva-cli, benchmarks): the only events are the
// platform's own. When nothing was pending it naps for a tenth of a millisecond instead of
// spinning, which also lets it be woken promptly on a busy machine.
class PlatformEventPump : public EventPump {
public:
    explicit PlatformEventPump(HidPlatform& platform) : platform_(platform) {}
    void ProcessEvents() override {
        if (!platform_.Poll()) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }

private:
    HidPlatform& platform_;
};

}  // namespace olva

#pragma once
// The event pump of simulated time. Every ProcessEvents() moves the fake clock on by one
// step (1 ms unless told otherwise), runs the posted "user actions" that are due, and lets the
// platform deliver plug events and the instrument's replies that are due. An exchange with
// the simulator answering at once therefore costs one simulated millisecond, one with a
// latency of n ms costs n.

#include <cstdint>
#include <functional>
#include <vector>

#include "device/eventpump.h"
#include "device/hidplatform.h"
#include "device/sim/fakeclock.h"

namespace olva {

class SimEventPump : public EventPump {
public:
    SimEventPump(FakeClock& clock, HidPlatform& platform, uint32_t stepMs = 1)
        : clock_(clock), platform_(platform), stepMs_(stepMs) {}

    // Runs `action` inside the first ProcessEvents() at or after `atMs` (like a click that
    // lands while a loop lets events run). Actions may themselves let events run.
    void PostAt(uint32_t atMs, std::function<void()> action);
    // Runs `action` inside the next ProcessEvents().
    void Post(std::function<void()> action) { PostAt(clock_.NowMs(), std::move(action)); }

    void ProcessEvents() override;

    void SetStepMs(uint32_t stepMs) { stepMs_ = stepMs; }
    uint64_t Calls() const { return calls_; }

private:
    struct Posted {
        uint32_t atMs;
        uint64_t order;
        std::function<void()> action;
    };

    FakeClock& clock_;
    HidPlatform& platform_;
    uint32_t stepMs_;
    std::vector<Posted> posted_;
    uint64_t nextOrder_ = 0;
    uint64_t calls_ = 0;
};

}  // namespace olva

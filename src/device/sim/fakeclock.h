#pragma once
// A clock that moves only when told to: tests and simulated runs count milliseconds without
// sleeping.

#include "device/clock.h"

namespace olva {

class FakeClock : public Clock {
public:
    explicit FakeClock(uint32_t startMs = 0) : nowMs_(startMs) {}
    uint32_t NowMs() const override { return nowMs_; }
    void Advance(uint32_t ms) { nowMs_ += ms; }
    void Set(uint32_t ms) { nowMs_ = ms; }

private:
    uint32_t nowMs_;
};

}  // namespace olva

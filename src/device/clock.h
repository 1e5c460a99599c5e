#pragma once
// The millisecond tick counter every wait of the instrument link measures against.

#include <cstdint>

namespace olva {

// A free-running millisecond counter. It wraps around after 2^32 ms; elapsed times are
// taken as the unsigned difference of two readings, which stays right across the wrap.
class Clock {
public:
    virtual ~Clock() = default;
    virtual uint32_t NowMs() const = 0;
};

// Milliseconds from `sinceMs` to `nowMs`, correct across one wrap-around of the counter.
inline uint32_t ElapsedMs(uint32_t sinceMs, uint32_t nowMs) { return nowMs - sinceMs; }

// True when `nowMs` has reached `dueMs` (both readings of the same wrapping counter, less
// than 2^31 ms apart).
inline bool ReachedMs(uint32_t dueMs, uint32_t nowMs) {
    return static_cast<int32_t>(nowMs - dueMs) >= 0;
}

// The machine's monotonic clock.
class SteadyClock : public Clock {
public:
    uint32_t NowMs() const override;
};

}  // namespace olva

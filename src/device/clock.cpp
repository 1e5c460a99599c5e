#include "device/clock.h"

#include <chrono>

namespace olva {

uint32_t SteadyClock::NowMs() const {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<uint32_t>(ms.count());
}

}  // namespace olva

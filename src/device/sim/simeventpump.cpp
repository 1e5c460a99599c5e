#include "device/sim/simeventpump.h"

namespace olva {

void SimEventPump::PostAt(uint32_t atMs, std::function<void()> action) {
    posted_.push_back(Posted{atMs, nextOrder_++, std::move(action)});
}

void SimEventPump::ProcessEvents() {
    ++calls_;
    clock_.Advance(stepMs_);
    // Take one due action at a time: an action may let events run and post new ones.
    for (;;) {
        const uint32_t now = clock_.NowMs();
        auto due = posted_.end();
        for (auto it = posted_.begin(); it != posted_.end(); ++it) {
            if (!ReachedMs(it->atMs, now)) continue;
            if (due == posted_.end()) {
                due = it;
                continue;
            }
            // Earliest time first, then the order of posting.
            const uint32_t late = ElapsedMs(it->atMs, now);
            const uint32_t dueLate = ElapsedMs(due->atMs, now);
            if (late > dueLate || (late == dueLate && it->order < due->order)) due = it;
        }
        if (due == posted_.end()) break;
        std::function<void()> action = std::move(due->action);
        posted_.erase(due);
        action();
    }
    platform_.Poll();
}

}  // namespace olva

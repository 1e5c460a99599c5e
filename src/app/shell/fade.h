#pragma once
// Fading a window out before it closes, driven by a millisecond clock and an event pump
// so tests can run it with a fake clock.

#include <cstdint>
#include <functional>

class QWidget;

namespace olva {

struct FadeTiming {
    std::function<std::int64_t()> nowMs;  // a millisecond tick counter
    std::function<void()> pump;           // lets pending window events run
};

// Lowers the window's opacity from opaque to invisible over durationMs, then leaves it
// at 0. Returns at once when the duration is not positive.
void FadeOut(QWidget& window, int durationMs, const FadeTiming& timing);

// Real time and QCoreApplication::processEvents with a short sleep between frames.
FadeTiming RealFadeTiming();

}  // namespace olva

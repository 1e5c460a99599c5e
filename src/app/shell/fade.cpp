/*
 * Fades a window out frame by frame, each frame taking its time and event pump from a FadeTiming,
 * and supplies the real timing for production use.
 */
#include "app/shell/fade.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <memory>

#include "model/aboutformat.h"

namespace olva {

void FadeOut(QWidget& window, int durationMs, const FadeTiming& timing) {
    if (durationMs > 0) {
        const std::int64_t start = timing.nowMs();
        for (;;) {
            const std::int64_t elapsed = timing.nowMs() - start;
            if (elapsed >= durationMs) break;
            // FadeOpacity works on a 0 to 255 scale; dividing by 255 maps it onto Qt's 0.0 to 1.0
            // opacity.
            window.setWindowOpacity(FadeOpacity(elapsed, durationMs) / 255.0);
            timing.pump();
        }
    }
    // Also reached right away for a zero or negative duration, so the window always ends fully
    // transparent.
    window.setWindowOpacity(0.0);
}

FadeTiming RealFadeTiming() {
    // The timer is shared with the lambda, which keeps it alive after this function returns.
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return {[timer] { return timer->elapsed(); },
            [] {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                QThread::msleep(15);  // one frame; the opacity needs no finer steps
            }};
}

}  // namespace olva

#pragma once
// The event pump of the real program: lets Qt's pending events run and has the HID
// platform deliver the input reports and plug events its threads queued. The platform's
// threads wake the user-interface thread through a queued call, so replies are handled
// even while the main event loop idles.

#include <QObject>
#include <QTimer>

#include "device/eventpump.h"
#include "device/hidplatform.h"

namespace olva {

class QtEventPump : public QObject, public EventPump {
    Q_OBJECT
public:
    explicit QtEventPump(HidPlatform& platform, QObject* parent = nullptr);

    void ProcessEvents() override;

    // Safe to call from any thread: asks the user-interface thread to poll the platform
    // soon. Platforms with threads of their own call this when they queue something.
    void Wake();

    // Polls now and then while idle, for platforms that cannot wake the thread.
    void StartIdlePolling(int intervalMs);

private:
    HidPlatform& platform_;
    QTimer idle_;
};

}  // namespace olva

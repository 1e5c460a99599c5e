#pragma once
// The HID platform of the operating system, on hidapi (hidraw backend on Linux). Each open
// device has a reader thread that puts its input reports into one thread-safe queue; a
// DeviceMonitor notices plug events. Poll(), on the user-interface thread, hands the queued
// reports to the devices' reply handlers and reports device changes.
//
// Waking the user-interface thread is the shell's part: the wake callback runs on a reader or
// monitor thread whenever something was queued, and should post a queued call to Poll()
// (in Qt: QMetaObject::invokeMethod(object, [&] { platform.Poll(); }, Qt::QueuedConnection)).

#include <functional>
#include <memory>

#include "device/hidplatform.h"

namespace olva {

class SystemHidPlatform : public HidPlatform {
public:
    // Called from other threads; must be thread-safe and must not block.
    virtual void SetWakeCallback(std::function<void()> wake) = 0;
};

// The platform of this machine; null where the program was built without hidapi or hidapi
// cannot start.
std::unique_ptr<SystemHidPlatform> CreateSystemHidPlatform();

}  // namespace olva

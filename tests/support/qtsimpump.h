#pragma once
// Simulated time for the instrument, real Qt events for the windows.

#include <QCoreApplication>

#include "device/eventpump.h"
#include "device/sim/fakeclock.h"
#include "device/sim/simeventpump.h"

namespace olva::test {

class QtSimPump : public EventPump {
public:
    QtSimPump(FakeClock& clock, HidPlatform& platform) : sim(clock, platform) {}
    void ProcessEvents() override {
        QCoreApplication::processEvents();
        sim.ProcessEvents();
    }
    SimEventPump sim;
};

}  // namespace olva::test

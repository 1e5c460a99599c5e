#pragma once
// The simulated instrument on a fake clock, with the program's instrument stack over it:
// what the device, measuring, window and shell tests start from. The pump is the
// simulated-time one, or QtSimPump (support/qtsimpump.h) where windows take part.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "device/instrument.h"
#include "device/instrumentstack.h"
#include "device/notifier.h"
#include "device/sim/fakeclock.h"
#include "device/sim/simeventpump.h"
#include "device/sim/simulatedinstrument.h"
#include "device/sim/simulatedplatform.h"

namespace olva::test {

struct RecordingNotifier : Notifier {
    struct Balloon {
        BalloonIcon icon;
        std::string title;
        std::string text;
        int timeoutMs;
    };
    std::vector<Balloon> balloons;
    int hides = 0;
    bool trayOnline = false;
    std::string trayHint;

    void ShowBalloon(BalloonIcon icon, const std::string& title, const std::string& text,
                     int timeoutMs) override {
        balloons.push_back(Balloon{icon, title, text, timeoutMs});
    }
    void HideBalloon() override { ++hides; }
    void SetTrayState(bool online, const std::string& hint) override {
        trayOnline = online;
        trayHint = hint;
    }
};

// The fake clock, the simulated platform and a pump over them; an instrument is plugged in
// on request. The program's own backend builds its stack over these.
template <class Pump = SimEventPump>
struct SimPlatformRig {
    explicit SimPlatformRig(std::uint32_t startMs = 1000)
        : clock(startMs), platform(clock), pump(clock, platform) {}

    SimulatedInstrument& PlugInstrument(std::string hardwareVersion = kOwnFullScaleVersion) {
        instrument = std::make_shared<SimulatedInstrument>(std::move(hardwareVersion));
        slot = platform.Plug(instrument);
        return *instrument;
    }
    const std::vector<std::string>& Log() const { return instrument->CommandLog(); }
    int CountCommand(const std::string& command) const {
        int n = 0;
        for (const std::string& c : Log()) n += c == command ? 1 : 0;
        return n;
    }

    FakeClock clock;
    SimulatedPlatform platform;
    Pump pump;
    std::shared_ptr<SimulatedInstrument> instrument;
    int slot = -1;
};

// The same with an instrument plugged in and the link and device-change handler over it.
template <class Pump = SimEventPump>
struct BasicSimRig : SimPlatformRig<Pump> {
    explicit BasicSimRig(std::uint32_t startMs = 1000,
                         std::string hardwareVersion = kOwnFullScaleVersion)
        : SimPlatformRig<Pump>(startMs),
          stack(this->clock, this->platform, this->pump, notifier),
          link(stack.link),
          connection(stack.connection) {
        this->PlugInstrument(std::move(hardwareVersion));
    }

    // Checks the instrument out straight into the link (no device-change handler).
    void Attach() {
        link.Attach(this->platform.CheckOut(kInstrumentVendorId, kInstrumentProductId));
    }
    // Installs the device-change handler as the program's start does; the commands of
    // connecting are left out of the instrument's log.
    void Connect() {
        stack.Connect();
        this->instrument->ClearLog();
    }

    RecordingNotifier notifier;
    InstrumentStack stack;
    DeviceLink& link;
    InstrumentConnection& connection;
};

using SimRig = BasicSimRig<>;

}  // namespace olva::test

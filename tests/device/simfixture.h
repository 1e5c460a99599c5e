#pragma once
// The simulated instrument on a fake clock: what most device tests start from.

#include <memory>
#include <string>
#include <vector>

#include "device/devicelink.h"
#include "device/instrument.h"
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

struct SimRig {
    explicit SimRig(uint32_t startMs = 1000, std::string hardwareVersion = kOwnFullScaleVersion)
        : clock(startMs),
          platform(clock),
          pump(clock, platform),
          link(clock, pump, &notifier),
          instrument(std::make_shared<SimulatedInstrument>(std::move(hardwareVersion))) {
        slot = platform.Plug(instrument);
    }
    ~SimRig() { link.Release(); }

    // Checks the instrument out straight into the link (no device-change handler).
    void Attach() { link.Attach(platform.CheckOut(kInstrumentVendorId, kInstrumentProductId)); }
    const std::vector<std::string>& Log() const { return instrument->CommandLog(); }

    FakeClock clock;
    SimulatedPlatform platform;
    SimEventPump pump;
    RecordingNotifier notifier;
    DeviceLink link;
    std::shared_ptr<SimulatedInstrument> instrument;
    int slot = 0;
};

}  // namespace olva::test

// One preset point (2000 + 500 ms) measured on the real clock against the simulated
// instrument answering each exchange after 1 ms: how many readings fall into the 500 ms
// averaging window. The target is at least 450.

#include <benchmark/benchmark.h>

#include <memory>

#include "device/clock.h"
#include "device/devicelink.h"
#include "device/eventpump.h"
#include "device/instrumentconnection.h"
#include "device/notifier.h"
#include "device/sim/simulatedplatform.h"
#include "measuring/measuringsession.h"

namespace {

struct Yes : olva::MessagePresenter {
    bool ShowMessage(int, const std::string&) override { return true; }
};

// Stops the run as soon as the second point is shown: one point measured.
struct OnePoint : olva::measuring::NullMeasuringView {
    olva::measuring::MeasuringSession* session = nullptr;
    void ShowPoint(int position) override {
        if (position == 2 && session) session->RequestStop();
    }
};

void BM_PresetPointSamples(benchmark::State& state) {
    olva::SteadyClock clock;
    olva::SimulatedPlatform platform(clock);
    auto instrument = std::make_shared<olva::SimulatedInstrument>();
    olva::VirtualSubject subject = olva::VirtualSubject::Plausible();
    subject.noiseMicroAmps = 0.5;
    instrument->SetSubject(subject);
    instrument->SetLatencyMs(1);
    platform.Plug(instrument);
    olva::PlatformEventPump pump(platform);
    olva::NullNotifier notifier;
    olva::DeviceLink link(clock, pump, &notifier);
    olva::InstrumentConnection connection(platform, link, notifier);
    connection.SetStartupPending(true);
    connection.Install();
    Yes messages;
    const olva::MeridianModel meridians;
    double samples = 0;
    double lowest = 1e9;
    for (auto _ : state) {
        instrument->SetOperator(olva::VirtualOperator::Points());
        instrument->ClearLog();
        olva::MeasurementRecord record;
        olva::records::CurrentSubject current;
        int points = 0;
        OnePoint view;
        olva::measuring::MeasuringSession session(
            {link, connection, clock, pump, messages, meridians, record, current, points, {}, {}},
            view, olva::measuring::MeasuringParameters{});
        view.session = &session;
        session.StartRun();
        const int n = session.SamplesPerPoint()[0];
        samples += n;
        lowest = std::min<double>(lowest, n);
    }
    state.counters["samples"] = samples / static_cast<double>(state.iterations());
    state.counters["lowest"] = lowest;
    link.Release();
}

BENCHMARK(BM_PresetPointSamples)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

}  // namespace

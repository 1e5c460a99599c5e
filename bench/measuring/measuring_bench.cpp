// One preset point (2000 + 500 ms) measured on the real clock against the simulated
// instrument answering each exchange after 1 ms: how many readings fall into the 500 ms
// averaging window. The target is at least 450.

#include <benchmark/benchmark.h>

#include <memory>

#include "device/instrumentstack.h"
#include "device/sim/demonstration.h"
#include "device/sim/simulatedplatform.h"
#include "measuring/measuringsession.h"

namespace {

// Stops the run as soon as the second point is shown: one point measured.
struct OnePoint : olva::measuring::NullMeasuringView {
    olva::measuring::MeasuringSession* session = nullptr;
    void ShowPoint(int position) override {
        if (position == 2 && session) session->RequestStop();
    }
};

void BM_PresetPointSamples(benchmark::State& state) {
    auto instrument = olva::DemonstrationInstrument(0.5);
    instrument->SetLatencyMs(1);
    olva::HeadlessInstrument headless([&instrument](olva::Clock& clock) {
        auto platform = std::make_unique<olva::SimulatedPlatform>(clock);
        platform->Plug(instrument);
        return platform;
    });
    olva::InstrumentStack& stack = headless.Stack();
    olva::SilentMessages messages;
    const olva::MeridianModel meridians;
    double samples = 0;
    double lowest = 1e9;
    for (auto _ : state) {
        instrument->SetOperator(olva::VirtualOperator::Points());
        instrument->ClearLog();
        olva::MeasurementRecord record;
        olva::CurrentSubject current;
        int points = 0;
        OnePoint view;
        olva::measuring::MeasuringSession session(
            {stack.link, stack.connection, stack.clock, stack.pump, messages, meridians, record,
             current, points, {}, {}},
            view, olva::measuring::MeasuringParameters{});
        view.session = &session;
        session.StartRun();
        const int n = session.SamplesPerPoint()[0];
        samples += n;
        lowest = std::min<double>(lowest, n);
    }
    state.counters["samples"] = samples / static_cast<double>(state.iterations());
    state.counters["lowest"] = lowest;
}

BENCHMARK(BM_PresetPointSamples)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

}  // namespace

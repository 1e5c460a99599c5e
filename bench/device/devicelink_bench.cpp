// Exchanges per second through DeviceLink against the simulated instrument, on the real
// clock: answering at once, and answering after 1 ms.

#include <benchmark/benchmark.h>

#include <memory>

#include "device/instrumentstack.h"
#include "device/sim/simulatedplatform.h"

namespace {

void ExchangeAtLatency(benchmark::State& state, uint32_t latencyMs) {
    auto instrument = std::make_shared<olva::SimulatedInstrument>();
    instrument->SetLatencyMs(latencyMs);
    instrument->TouchPoint(1);
    olva::HeadlessInstrument headless([&instrument](olva::Clock& clock) {
        auto platform = std::make_unique<olva::SimulatedPlatform>(clock);
        platform->Plug(instrument);
        return platform;
    });
    olva::DeviceLink& link = headless.Link();
    link.SendCommand("K0001");
    int64_t failed = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(link.ReadCurrent());
        if (!link.ReplyArrived()) ++failed;
        // The command log would grow without bound over millions of exchanges.
        if (instrument->CommandLog().size() > 100000) instrument->ClearLog();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["failed"] = static_cast<double>(failed);
}

void BM_ExchangeAnsweredAtOnce(benchmark::State& state) { ExchangeAtLatency(state, 0); }
void BM_ExchangeAnsweredAfter1ms(benchmark::State& state) { ExchangeAtLatency(state, 1); }

BENCHMARK(BM_ExchangeAnsweredAtOnce)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_ExchangeAnsweredAfter1ms)->UseRealTime()->MinTime(3.0);

}  // namespace

#include "device/instrumentstack.h"

namespace olva {

InstrumentStack::InstrumentStack(Clock& clock, HidPlatform& platform, EventPump& pump,
                                 Notifier& notifier)
    : clock(clock),
      platform(platform),
      pump(pump),
      notifier(notifier),
      link(clock, pump, &notifier),
      connection(platform, link, notifier) {}

InstrumentStack::~InstrumentStack() { link.Release(); }

void InstrumentStack::Connect() {
    connection.SetStartupPending(true);
    connection.Install();
}

HeadlessInstrument::HeadlessInstrument(
    const std::function<std::unique_ptr<HidPlatform>(Clock&)>& makePlatform)
    : platform_(makePlatform(clock_)) {
    if (!platform_) return;
    pump_ = std::make_unique<PlatformEventPump>(*platform_);
    stack_ = std::make_unique<InstrumentStack>(clock_, *platform_, *pump_, notifier_);
    stack_->Connect();
}

}  // namespace olva

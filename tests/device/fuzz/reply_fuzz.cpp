// Any bytes an instrument (or a broken cable) might send as an input report.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "device/protocol.h"
#include "support/simrig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace olva;
    const std::string reply = TrimReply(data, size);
    const unsigned reading = ReadingFromReply(reply);
    if (reading > 0xFFF) __builtin_trap();
    const std::string reg = RegisterTextFromReply(reply);
    if (reg.size() > 2) __builtin_trap();
    (void)ParseHex(reply);

    test::SimRig rig(0xFFFFFF00u);
    DeviceLink& link = rig.link;
    SimulatedInstrument& instrument = *rig.instrument;
    rig.Attach();
    instrument.SetGarbage(std::string(reinterpret_cast<const char*>(data), size));
    instrument.InjectFault(SimFault::kGarbage, 3);
    const unsigned current = link.ReadCurrent();
    if (current > 0xFFF) __builtin_trap();
    // A refusal is retried; anything else is the reply, trimmed.
    if (reply != "Z0000" && link.LastReply() != reply) __builtin_trap();
    return 0;
}

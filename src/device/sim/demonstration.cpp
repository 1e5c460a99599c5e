#include "device/sim/demonstration.h"

#include "device/sim/virtualsubject.h"

namespace olva {

std::shared_ptr<SimulatedInstrument> DemonstrationInstrument(double noiseMicroAmps) {
    auto instrument = std::make_shared<SimulatedInstrument>();
    VirtualSubject subject = VirtualSubject::Plausible();
    subject.noiseMicroAmps = noiseMicroAmps;
    instrument->SetSubject(subject);
    instrument->SetOperator(VirtualOperator::Points());
    return instrument;
}

}  // namespace olva

#include "device/sim/demonstration.h"

#include "device/sim/virtualsubject.h"

namespace olva {

std::shared_ptr<SimulatedInstrument> DemonstrationInstrument(double noiseMicroAmps) {
    auto instrument = std::make_shared<SimulatedInstrument>();
    VirtualSubject subject = VirtualSubject::Plausible();
    subject.noiseMicroAmps = noiseMicroAmps;
    instrument->SetSubject(subject);
    // Serves every run: the points of a measuring run, the grip of a calibration, and for the
    // locator a sweep over about 3 cm each way in 6 s, so that its judgements every 350 ms
    // fall near and at the point as well as beside it.
    VirtualOperator op = VirtualOperator::EveryRun();
    op.sweepFromMm = 15.0;
    op.sweepToMm = -15.0;
    op.sweepMs = 6000;
    instrument->SetOperator(op);
    return instrument;
}

}  // namespace olva

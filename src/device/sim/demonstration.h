#pragma once
// The simulated instrument the program plugs in when asked to simulate, and that the
// pictures of the measuring window measure: a plausible subject with some reading noise,
// and an operator who serves every run (points, the calibration grip, the locator's sweep).

#include <memory>

#include "device/sim/simulatedinstrument.h"

namespace olva {

std::shared_ptr<SimulatedInstrument> DemonstrationInstrument(double noiseMicroAmps = 0.8);

}  // namespace olva

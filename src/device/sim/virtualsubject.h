#pragma once
// The simulated instrument's outside world: the subject whose skin it measures and the
// operator who holds the probe.
//
// VirtualSubject gives each of the 24 points (index 0 = point 1 ... index 23 = point 24) a
// true current in microamperes at the standard and at the high potential, plus the reading
// noise. AcupointGradient describes the skin around one acupoint for the locator. The
// instrument turns a true current into counts with its own gain: the reference contact (the
// probe's cotton tip held against the metal grip, used by calibration) always carries 200 µA.
//
// VirtualOperator is a hands-free operator who reacts to the instrument's status lamp the
// way the program uses it:
//   - "waiting" = green half ("F007F") with red off ("C0000"): the program waits for contact;
//   - "finished" = green or red full ("F00FF" / "C00FF"): a point (or a calibration) ended.
// On "waiting" the operator touches the current target after approachMs. With holdMs > 0 the
// probe is lifted holdMs after the touch; with holdMs = 0 it stays until "finished" and is
// lifted liftDelayMs later. In the points task the operator moves on to the next point of
// pointOrder only when "finished" was seen while touching, so a point the program restarts
// (probe lifted too early) is touched again. "X0000" lifts the probe at once.
// An operator who watches the screen is led by the program to the point it shows
// (SimulatedInstrument::LeadOperator) and touches that one instead of the next of the order.
// The first touch of each point in unsteadyPoints wavers: the pressure of the contact changes
// from reading to reading (60 ... 140 % of the true current), so the point's quality score
// is low; every later touch of that point is steady.
//
// Tasks:
//   kPoints    - touch pointOrder[0], pointOrder[1], ... (points 1 ... 24, usually in the
//                display order of the measuring window);
//   kReference - touch the 200 µA reference on every "waiting" (calibration);
//   kSweep     - on "waiting", sweep the probe over the skin from sweepFromMm to sweepToMm
//                (distance from the acupoint) and back, sweepMs each way, until "X0000"
//                (acupoint locator);
//   kEveryRun  - whichever of the three the run needs that the program starts, told from
//                its first commands after "X0000" (the calibration reference "N", the
//                input indicator "I" of a measuring run, or the probe alone for the
//                locator); a measuring run starts again at pointOrder[0]. The operator of
//                the program with the simulated instrument: every window's run is served.

#include <array>
#include <cstdint>
#include <vector>

namespace olva {

struct VirtualSubject {
    std::array<double, 24> standardMicroAmps{};
    std::array<double, 24> highMicroAmps{};
    // Standard deviation of the reading noise, in microamperes.
    double noiseMicroAmps = 0.0;

    // A plausible profile (values between about 25 and 75 µA; high potential 1.2 times).
    static VirtualSubject Plausible();
    // Every point at `standard` µA (and 1.2 times that at high potential).
    static VirtualSubject Uniform(double standard);
};

struct AcupointGradient {
    double peakMicroAmps = 60.0;
    double backgroundMicroAmps = 15.0;
    double radiusMm = 6.0;

    // background + (peak - background) * exp(-(d / radius)^2)
    double CurrentAt(double distanceMm) const;
};

enum class OperatorTask { kNone, kPoints, kReference, kSweep, kEveryRun };

struct VirtualOperator {
    OperatorTask task = OperatorTask::kNone;
    std::vector<int> pointOrder;  // kPoints: points 1 ... 24 in the order they are touched
    std::vector<int> unsteadyPoints;  // points 1 ... 24 whose first touch wavers
    uint32_t approachMs = 200;
    uint32_t holdMs = 0;
    uint32_t liftDelayMs = 100;
    double sweepFromMm = 20.0;
    double sweepToMm = -20.0;
    uint32_t sweepMs = 4000;

    // Touches points 1 ... 24 in the given order (all 24 by default).
    static VirtualOperator Points(std::vector<int> order = {});
    static VirtualOperator Reference();
    static VirtualOperator Sweep(double fromMm, double toMm, uint32_t ms);
    // Serves every run: points in the given order, the grip, the sweep.
    static VirtualOperator EveryRun(std::vector<int> order = {});
};

}  // namespace olva

#include "device/sim/virtualsubject.h"

#include <cmath>

namespace olva {

VirtualSubject VirtualSubject::Plausible() {
    // Hands a little higher than feet, left and right close but not equal.
    static constexpr std::array<double, 24> kStandard = {
        52.0, 48.5, 45.0, 61.0, 57.5, 66.0, 50.5, 47.0, 44.5, 63.0, 55.0, 68.0,
        38.0, 35.5, 29.0, 42.0, 40.5, 33.0, 36.5, 37.0, 27.5, 44.0, 39.0, 31.5};
    VirtualSubject subject;
    subject.standardMicroAmps = kStandard;
    for (size_t i = 0; i < kStandard.size(); ++i) subject.highMicroAmps[i] = kStandard[i] * 1.2;
    return subject;
}

VirtualSubject VirtualSubject::Uniform(double standard) {
    VirtualSubject subject;
    subject.standardMicroAmps.fill(standard);
    subject.highMicroAmps.fill(standard * 1.2);
    return subject;
}

double AcupointGradient::CurrentAt(double distanceMm) const {
    const double r = radiusMm > 0 ? distanceMm / radiusMm : 0.0;
    return backgroundMicroAmps + (peakMicroAmps - backgroundMicroAmps) * std::exp(-r * r);
}

VirtualOperator VirtualOperator::Points(std::vector<int> order) {
    VirtualOperator op;
    op.task = OperatorTask::kPoints;
    if (order.empty()) {
        for (int p = 1; p <= 24; ++p) order.push_back(p);
    }
    op.pointOrder = std::move(order);
    return op;
}

VirtualOperator VirtualOperator::Reference() {
    VirtualOperator op;
    op.task = OperatorTask::kReference;
    return op;
}

VirtualOperator VirtualOperator::Sweep(double fromMm, double toMm, uint32_t ms) {
    VirtualOperator op;
    op.task = OperatorTask::kSweep;
    op.sweepFromMm = fromMm;
    op.sweepToMm = toMm;
    op.sweepMs = ms;
    return op;
}

VirtualOperator VirtualOperator::EveryRun(std::vector<int> order) {
    VirtualOperator op = Points(std::move(order));
    op.task = OperatorTask::kEveryRun;
    return op;
}

}  // namespace olva

#include "charts/scales.h"

#include <algorithm>
#include <cmath>

#include "charts/chartkit.h"

namespace olva {

int DeviationY(double deviation, double average, int baseline) {
    if (average <= 0) {
        if (deviation > 0) return Round(-1.0e6);
        if (deviation < 0) return Round(1.0e6);
        return baseline;
    }
    return Round(baseline - baseline / average * deviation);
}

int HoldY(int y, int heldTop, int heldBottom) {
    if (y < heldTop) return heldTop;
    if (y > heldBottom) return heldBottom;
    return y;
}

int BalanceY(double deviation, int baseline, int height) {
    return Round(baseline - height / 100.0 * deviation);
}

int MicroAmpY(double microAmps, int height) { return Round(height - height / 150.0 * microAmps); }

}  // namespace olva

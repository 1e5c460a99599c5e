#include "charts/scales.h"

#include <algorithm>
#include <cmath>

namespace olva {

int RoundY(double y) {
    if (std::isnan(y)) return 0;
    return static_cast<int>(std::lround(std::clamp(y, -1.0e6, 1.0e6)));
}

int DeviationY(double deviation, double average, int baseline) {
    if (average <= 0) {
        if (deviation > 0) return RoundY(-1.0e6);
        if (deviation < 0) return RoundY(1.0e6);
        return baseline;
    }
    return RoundY(baseline - baseline / average * deviation);
}

int HoldY(int y, int heldTop, int heldBottom) {
    if (y < heldTop) return heldTop;
    if (y > heldBottom) return heldBottom;
    return y;
}

int BalanceY(double deviation, int baseline, int height) {
    return RoundY(baseline - height / 100.0 * deviation);
}

int MicroAmpY(double microAmps, int height) { return RoundY(height - height / 150.0 * microAmps); }

}  // namespace olva

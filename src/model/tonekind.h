#pragma once
// The instrument's signal tones. The numbers are those of the instrument's tone table.

#include <functional>

namespace olva {

enum class ToneKind {
    kNotice = 1,             // a record found or chosen, an entry deleted, a choice refused,
                             // a calibration passed, the locator's data cleared
    kWarning = 2,            // before a question with consequences, an import or export error
    kAlert = 3,              // a point measured too long, a calibration error or failure
    kLateTick = 4,           // a measuring tick near the end of a point; single sound: a point
    kPointMeasured = 5,      // a point measured
    kLastPointMeasured = 6,  // the 24th point measured
    kPhaseStart = 7,         // a calibration phase starts
    kPhaseEnd = 8,           // a calibration phase ends
    kLocatorSearch = 9,      // the locator's search tick
    kLocatorAway = 10,       // the locator: not at the acupoint
    kLocatorNear = 11,       // the locator: near the acupoint
    kLocatorAt = 12,         // the locator: at the acupoint
    kEarlyTick = 13,         // a measuring tick early in a point
};

// Plays a tone on the instrument; windows and sessions get one from the program.
using ToneFn = std::function<void(ToneKind)>;

}  // namespace olva

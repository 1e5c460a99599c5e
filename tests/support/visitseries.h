#pragma once
// A subject measured every week: each visit's 24 values on a slow wave over the points,
// every fourth visit of high potential and 30 µA higher.

#include <cmath>

#include "model/measurementrecord.h"
#include "records/measurementstore.h"

namespace olva::test {

inline void StoreWeeklyVisits(store::Database& db, const records::SubjectRecord& subject,
                              double firstDay, int count) {
    for (int v = 0; v < count; ++v) {
        MeasurementRecord r;
        r.MeDate = firstDay + 7 * v + 0.4;
        r.MeVota = v % 4 == 3;
        for (int p = 0; p < kPointCount; ++p) {
            r.ME[p] = 35 + 15 * std::sin(v * 0.1 + p) + (r.MeVota ? 30 : 0);
            // Measured scores, each visit its own.
            r.Quality[p] = std::round(800 + 10 * std::fmod(v * 1.7 + p, 19)) / 10;
        }
        CurrentSubject ignored;
        records::StoreMeasurement(db, subject, r, ignored);
    }
}

}  // namespace olva::test

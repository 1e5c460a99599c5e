#pragma once
// The one writer of OvData rows: each column set by its stored name, each value bound,
// the statement built from the columns set. Storing a measurement, adding one by hand,
// correcting one and keeping its notes all write through it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/pointindex.h"
#include "store/database.h"
#include "store/value.h"

namespace olva::records {

class OvDataWriter {
public:
    OvDataWriter& Text(std::string_view column, std::string_view text);
    OvDataWriter& Number(std::string_view column, double value);
    OvDataWriter& Integer(std::string_view column, std::int64_t value);
    OvDataWriter& Flag(std::string_view column, bool value) { return Integer(column, value ? 1 : 0); }
    // ME1 ... ME24 in point order.
    OvDataWriter& PointValues(const std::array<double, kPointCount>& values);

    // A new row with the columns set; returns its MKEY.
    std::int64_t Insert(store::Database& db) const;
    // The columns set, in the row with that key.
    void Update(store::Database& db, std::int64_t mkey) const;

private:
    std::vector<std::pair<std::string, store::Value>> columns_;
};

}  // namespace olva::records

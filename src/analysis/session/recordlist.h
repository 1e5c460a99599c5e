#pragma once
// The record list "检测记录" of the analysis window: the subject's stored measurements,
// newest first, numbered by position with "*" before an incomplete one.

#include <cstdint>
#include <string>
#include <vector>

#include "records/displayfields.h"
#include "records/measurementstore.h"

namespace olva {

struct RecordListEntry {
    std::string number;  // "No": the 1-based position, "*1" when incomplete
    std::string date;    // "检测日期": date part, empty without a date
    std::string time;    // "时间": time part
    bool complete = false;
    std::int64_t mkey = 0;
};

// All 24 values greater than 0.
bool IsCompleteRow(const records::MeasurementRow& row);

std::vector<RecordListEntry> MakeRecordList(const std::vector<records::MeasurementRow>& rows,
                                            const records::DateTimeFormat& format);

}  // namespace olva

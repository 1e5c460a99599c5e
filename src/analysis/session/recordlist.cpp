/*
 * Turns the subject's stored measurement rows into record-list entries, one per row and in the
 * same order. Each entry is numbered by its 1-based position, with "*" in front when any ME value
 * is 0 or below, and gets its date and time text from the format's functions. Each entry also
 * keeps the row's MKEY.
 */
#include "analysis/session/recordlist.h"

#include <algorithm>

namespace olva {

bool IsCompleteRow(const records::MeasurementRow& row) {
    return std::all_of(row.ME.begin(), row.ME.end(), [](double v) { return v > 0; });
}

std::vector<RecordListEntry> MakeRecordList(const std::vector<records::MeasurementRow>& rows,
                                            const records::DateTimeFormat& format) {
    std::vector<RecordListEntry> list;
    list.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const records::MeasurementRow& row = rows[i];
        RecordListEntry e;
        e.complete = IsCompleteRow(row);
        // Example: the third row with one ME value of 0 becomes "*3", and a complete one becomes
        // "3".
        e.number = (e.complete ? "" : "*") + std::to_string(i + 1);
        // A measurement typed in without a date stores 0: no date rather than 1899.
        if (row.MeDate != 0) {
            // Each formatter is optional; a missing one leaves that text empty even when the row
            // has a date.
            if (format.shortDate) e.date = format.shortDate(row.MeDate);
            if (format.longTime) e.time = format.longTime(row.MeDate);
        }
        e.mkey = row.MKEY;
        list.push_back(std::move(e));
    }
    return list;
}

}  // namespace olva

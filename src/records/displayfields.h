#pragma once
// How the subject and measurement lists write dates, times and point values. Dates and
// times are written by a formatter the windows supply (the system's short date and long
// time); the core default writes ISO forms.

#include <functional>
#include <string>

namespace olva::records {

struct DateTimeFormat {
    std::function<std::string(double)> shortDate;  // date part of a date-time value
    std::function<std::string(double)> longTime;   // time part of a date-time value
    static DateTimeFormat Iso();
};

// A birth date of 4000 days or less (before 13 December 1910) counts as none.
inline constexpr double kNoBirthDateLimit = 4000.0;

// A point value in the pattern "###.#": at most one decimal, no forced digits (12.5 →
// "12.5", 12 → "12", 0.5 → ".5", 0 → "").
std::string FormatPointValue(double value);

// The status line after a measurement was stored: where it went, "已储存至 P001 王小明
// 2026/12/13 10:30" (number and name trimmed; the date by the format, the time as hours and
// minutes; a measurement without a date names only the subject).
std::string StoredStatusText(const std::string& custNo, const std::string& name, double meDate,
                             const DateTimeFormat& format);

}  // namespace olva::records

#pragma once
// Date-time values: days counted from 30 December 1899, the fraction being the time of
// day (0.5 = noon). 0 means "no date". Values before the base day keep the day in the
// whole part and the time of day as a positive fraction subtracted from it, so -1.25 is
// 29 December 1899 06:00. Conversions are exact to the second and round-trip without
// drift: decoding rounds to the nearest second.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace olva {

struct CalendarDateTime {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;

    friend bool operator==(const CalendarDateTime&, const CalendarDateTime&) = default;
};

inline constexpr double kSecondsPerDay = 86400.0;

// Year 1 ... 9999, a real calendar day (Gregorian), hour 0-23, minute and second 0-59.
bool IsValidCalendarDateTime(const CalendarDateTime& value);

// Whole days from 30 December 1899 to the given calendar day (negative before it).
std::int64_t DayNumber(int year, int month, int day);

// Calendar date and time -> date-time value. The input must be valid.
double EncodeDateTime(const CalendarDateTime& value);
double EncodeDate(int year, int month, int day);
// Date-time value -> calendar date and time, rounded to the nearest second.
CalendarDateTime DecodeDateTime(double value);

// The whole day of a date-time value (time of day dropped).
double DatePart(double value);

// Local date and time of the system clock, to the second.
double NowDateTime();

// "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM:SS" (a blank in place of the T is accepted); empty
// when the text is not exactly that or names no real date or time.
std::optional<CalendarDateTime> ParseIsoDateTime(std::string_view text);
// A date typed in a numeric display format such as "yyyy/M/d", "M/d/yy" or "dd.MM.yyyy":
// three groups of digits, separated by any of / - . or a blank, in the order the format
// gives year, month and day; leading zeros are optional. A year of one or two digits is
// taken in the century that puts it no later than currentYear. Empty when the text is not
// such a date or names no real day (30 February). Eight digits without separators are the
// three fields in the format's order, the year in four digits (19750420); 年, 月 and 日 may
// stand for the separators (1975年4月20日).
std::optional<CalendarDateTime> ParseTypedDate(std::string_view text, std::string_view format,
                                               int currentYear);

// "YYYY-MM-DDTHH:MM:SS" and "YYYY-MM-DD".
std::string FormatIsoDateTime(const CalendarDateTime& value);
std::string FormatIsoDate(const CalendarDateTime& value);

}  // namespace olva

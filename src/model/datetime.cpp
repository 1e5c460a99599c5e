#include "model/datetime.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace olva {

namespace {

// Days from 1970-01-01 to 1899-12-30.
constexpr std::int64_t kBaseFromUnixEpoch = -25569;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
    month = static_cast<int>(m);
    day = static_cast<int>(d);
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2) {
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    return kDays[month - 1];
}

// Reads exactly `width` decimal digits at text[pos].
bool ReadDigits(std::string_view text, std::size_t pos, std::size_t width, int& out) {
    if (pos + width > text.size()) return false;
    int v = 0;
    for (std::size_t i = pos; i < pos + width; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

}  // namespace

bool IsValidCalendarDateTime(const CalendarDateTime& v) {
    if (v.year < 1 || v.year > 9999 || v.month < 1 || v.month > 12) return false;
    if (v.day < 1 || v.day > DaysInMonth(v.year, v.month)) return false;
    return v.hour >= 0 && v.hour <= 23 && v.minute >= 0 && v.minute <= 59 && v.second >= 0 &&
           v.second <= 59;
}

std::int64_t DayNumber(int year, int month, int day) {
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
           kBaseFromUnixEpoch;
}

double EncodeDateTime(const CalendarDateTime& v) {
    assert(IsValidCalendarDateTime(v));
    const auto days = static_cast<double>(DayNumber(v.year, v.month, v.day));
    const double time = (v.hour * 3600 + v.minute * 60 + v.second) / kSecondsPerDay;
    return days >= 0 ? days + time : days - time;
}

double EncodeDate(int year, int month, int day) {
    return EncodeDateTime({year, month, day, 0, 0, 0});
}

CalendarDateTime DecodeDateTime(double value) {
    if (!std::isfinite(value)) value = 0;
    // Values beyond years 1 ... 9999 (damaged data) are held at the ends of that range.
    static const double kFirst = static_cast<double>(DayNumber(1, 1, 1)) - 86399 / kSecondsPerDay;
    static const double kLast =
        static_cast<double>(DayNumber(9999, 12, 31)) + 86399 / kSecondsPerDay;
    if (value < kFirst) value = kFirst;
    if (value > kLast) value = kLast;
    const double whole = std::trunc(value);
    auto days = static_cast<std::int64_t>(whole);
    auto seconds =
        static_cast<std::int64_t>(std::llround(std::fabs(value - whole) * kSecondsPerDay));
    if (seconds >= static_cast<std::int64_t>(kSecondsPerDay)) {
        // Rounded up to the next midnight.
        seconds = 0;
        days += 1;
    }
    CalendarDateTime out;
    CivilFromDays(days + kBaseFromUnixEpoch, out.year, out.month, out.day);
    out.hour = static_cast<int>(seconds / 3600);
    out.minute = static_cast<int>(seconds / 60 % 60);
    out.second = static_cast<int>(seconds % 60);
    return out;
}

double DatePart(double value) {
    const CalendarDateTime v = DecodeDateTime(value);
    return static_cast<double>(DayNumber(v.year, v.month, v.day));
}

double NowDateTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return EncodeDateTime({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                           local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec});
}

std::optional<CalendarDateTime> ParseIsoDateTime(std::string_view text) {
    CalendarDateTime v;
    if (text.size() != 10 && text.size() != 19) return std::nullopt;
    if (!ReadDigits(text, 0, 4, v.year) || text[4] != '-' || !ReadDigits(text, 5, 2, v.month) ||
        text[7] != '-' || !ReadDigits(text, 8, 2, v.day)) {
        return std::nullopt;
    }
    if (text.size() == 19) {
        if ((text[10] != 'T' && text[10] != ' ') || !ReadDigits(text, 11, 2, v.hour) ||
            text[13] != ':' || !ReadDigits(text, 14, 2, v.minute) || text[16] != ':' ||
            !ReadDigits(text, 17, 2, v.second)) {
            return std::nullopt;
        }
    }
    if (!IsValidCalendarDateTime(v)) return std::nullopt;
    return v;
}

std::optional<CalendarDateTime> ParseTypedDate(std::string_view text, std::string_view format,
                                               int currentYear) {
    // The order of year, month and day in the format.
    const size_t y = format.find('y');
    const size_t m = format.find('M');
    const size_t d = format.find('d');
    if (y == std::string_view::npos || m == std::string_view::npos ||
        d == std::string_view::npos) {
        return std::nullopt;
    }
    struct Group {
        size_t at;
        char field;
    };
    Group order[3] = {{y, 'y'}, {m, 'M'}, {d, 'd'}};
    std::sort(std::begin(order), std::end(order),
              [](const Group& a, const Group& b) { return a.at < b.at; });

    // The Chinese way of writing a date: 年 and 月 part the numbers as a separator does, 日
    // ends the day.
    std::string written;
    for (size_t at = 0; at < text.size();) {
        const std::string_view rest = text.substr(at);
        if (rest.substr(0, 3) == "\xE5\xB9\xB4" || rest.substr(0, 3) == "\xE6\x9C\x88") {
            written += '/';
            at += 3;
        } else if (rest.substr(0, 3) == "\xE6\x97\xA5") {
            written += ' ';
            at += 3;
        } else {
            written += text[at++];
        }
    }
    text = written;

    // Eight digits without separators: the year in four, month and day in two each, in the
    // format's order (19750420 for yyyy/M/d).
    std::string spaced;
    {
        size_t from = 0, to = text.size();
        while (from < to && text[from] == ' ') ++from;
        while (to > from && text[to - 1] == ' ') --to;
        const std::string_view digits = text.substr(from, to - from);
        if (digits.size() == 8 &&
            digits.find_first_not_of("0123456789") == std::string_view::npos) {
            size_t at = 0;
            for (const Group& g : order) {
                const size_t width = g.field == 'y' ? 4 : 2;
                if (!spaced.empty()) spaced += '/';
                spaced += digits.substr(at, width);
                at += width;
            }
            text = spaced;
        }
    }

    // Three runs of digits with separators between them and blanks at either end.
    std::string_view groups[3];
    size_t count = 0;
    size_t i = 0;
    const auto isSeparator = [](char c) { return c == '/' || c == '-' || c == '.' || c == ' '; };
    while (i < text.size() && text[i] == ' ') ++i;
    while (i < text.size()) {
        const size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        if (i == start || count == 3) return std::nullopt;
        groups[count++] = text.substr(start, i - start);
        const size_t separators = i;
        while (i < text.size() && isSeparator(text[i])) ++i;
        if (i < text.size() && i == separators) return std::nullopt;  // another character
    }
    if (count != 3) return std::nullopt;

    CalendarDateTime v;
    for (size_t g = 0; g < 3; ++g) {
        const std::string_view digits = groups[g];
        const size_t most = order[g].field == 'y' ? 4 : 2;
        if (digits.size() > most || (order[g].field == 'y' && digits.size() == 3)) {
            return std::nullopt;
        }
        int value = 0;
        for (char c : digits) value = value * 10 + (c - '0');
        if (order[g].field == 'y') {
            if (digits.size() <= 2) {
                value += currentYear / 100 * 100;
                if (value > currentYear) value -= 100;
            }
            v.year = value;
        } else if (order[g].field == 'M') {
            v.month = value;
        } else {
            v.day = value;
        }
    }
    if (!IsValidCalendarDateTime(v)) return std::nullopt;
    return v;
}

std::string FormatIsoDateTime(const CalendarDateTime& v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", v.year, v.month, v.day, v.hour,
                  v.minute, v.second);
    return buf;
}

std::string FormatIsoDate(const CalendarDateTime& v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", v.year, v.month, v.day);
    return buf;
}

}  // namespace olva

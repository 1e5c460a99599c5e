#include "model/datetime.h"

#include <gtest/gtest.h>

#include <cmath>

namespace olva {
namespace {

TEST(DateTime, KnownValues) {
    struct Case {
        CalendarDateTime when;
        double value;
    };
    const Case cases[] = {
        {{1899, 12, 30, 0, 0, 0}, 0.0},
        {{1899, 12, 31, 0, 0, 0}, 1.0},
        {{1900, 1, 1, 0, 0, 0}, 2.0},
        {{1900, 3, 1, 0, 0, 0}, 61.0},  // 1900 is no leap year
        {{2000, 1, 1, 0, 0, 0}, 36526.0},
        {{2024, 2, 29, 12, 0, 0}, 45351.5},
        {{2024, 2, 29, 6, 0, 0}, 45351.25},
        {{1899, 12, 29, 6, 0, 0}, -1.25},  // time of day subtracted before the base day
        {{1899, 12, 30, 18, 0, 0}, 0.75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FormatIsoDateTime(c.when));
        EXPECT_DOUBLE_EQ(EncodeDateTime(c.when), c.value);
        EXPECT_EQ(DecodeDateTime(c.value), c.when);
    }
}

// Every second of a few days far apart survives encode and decode unchanged.
TEST(DateTime, EverySecondRoundTrips) {
    const CalendarDateTime days[] = {
        {1899, 12, 29}, {1900, 2, 28}, {1985, 6, 15}, {2026, 12, 31}, {9999, 12, 31}};
    for (CalendarDateTime d : days) {
        for (int s = 0; s < 86400; ++s) {
            d.hour = s / 3600;
            d.minute = s / 60 % 60;
            d.second = s % 60;
            const CalendarDateTime back = DecodeDateTime(EncodeDateTime(d));
            ASSERT_EQ(back, d) << FormatIsoDateTime(d);
        }
    }
}

TEST(DateTime, EveryDayRoundTripsAndCountsUp) {
    std::int64_t expected = DayNumber(1800, 1, 1);
    for (int y = 1800; y <= 2200; ++y) {
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= 31; ++d) {
                const CalendarDateTime date{y, m, d, 0, 0, 0};
                if (!IsValidCalendarDateTime(date)) continue;
                ASSERT_EQ(DayNumber(y, m, d), expected) << FormatIsoDate(date);
                ASSERT_EQ(DecodeDateTime(static_cast<double>(expected)), date);
                ++expected;
            }
        }
    }
}

// Values a hair off a whole second (as float arithmetic leaves them) decode to it, and
// 23:59:59.7 rounds into the next day rather than to an hour of 24.
TEST(DateTime, DecodeRoundsToNearestSecond) {
    const double noon = EncodeDateTime({2020, 5, 17, 12, 0, 0});
    EXPECT_EQ(DecodeDateTime(noon + 1e-9), (CalendarDateTime{2020, 5, 17, 12, 0, 0}));
    EXPECT_EQ(DecodeDateTime(noon - 1e-9), (CalendarDateTime{2020, 5, 17, 12, 0, 0}));
    const double lateNight = EncodeDate(2020, 12, 31) + 86399.7 / 86400.0;
    EXPECT_EQ(DecodeDateTime(lateNight), (CalendarDateTime{2021, 1, 1, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(DatePart(EncodeDateTime({2020, 5, 17, 23, 59, 59})), EncodeDate(2020, 5, 17));
}

// Damaged stored values never overflow the conversion.
TEST(DateTime, DecodeHoldsValuesOutsideYearsOneToNineThousand) {
    EXPECT_EQ(DecodeDateTime(1e300), (CalendarDateTime{9999, 12, 31, 23, 59, 59}));
    EXPECT_EQ(DecodeDateTime(-1e300), (CalendarDateTime{1, 1, 1, 23, 59, 59}));
    EXPECT_EQ(DecodeDateTime(std::nan("")), (CalendarDateTime{1899, 12, 30, 0, 0, 0}));
    EXPECT_EQ(DecodeDateTime(EncodeDateTime({1, 1, 1, 6, 0, 0})),
              (CalendarDateTime{1, 1, 1, 6, 0, 0}));
}

TEST(DateTime, ParseIso) {
    EXPECT_EQ(ParseIsoDateTime("2026-12-12T08:30:05"), (CalendarDateTime{2026, 12, 12, 8, 30, 5}));
    EXPECT_EQ(ParseIsoDateTime("2026-12-12 08:30:05"), (CalendarDateTime{2026, 12, 12, 8, 30, 5}));
    EXPECT_EQ(ParseIsoDateTime("1984-02-29"), (CalendarDateTime{1984, 2, 29, 0, 0, 0}));
    const char* bad[] = {"",           "2026-1-12",           "2026-13-01",          "2023-02-29",
                         "2026-12-32", "2026-12-12T24:00:00", "2026-12-12T10:60:00", "2026/12/12",
                         "abcd-ef-gh", "2026-12-12T10:00",    "2026-12-12x10:00:00", "0000-01-01"};
    for (const char* text : bad) EXPECT_FALSE(ParseIsoDateTime(text)) << text;
}

// Typed birth dates: with or without leading zeros, in the display format's order;
// impossible dates and other texts are refused.
TEST(DateTime, ParseTypedDate) {
    struct Case {
        const char* text;
        const char* format;
        const char* expected;  // ISO date, or "" when refused
    };
    const Case cases[] = {
        {"1970/03/15", "yyyy/M/d", "1970-03-15"},
        {"1985/06/01", "yyyy/M/d", "1985-06-01"},
        {"1985/6/1", "yyyy/M/d", "1985-06-01"},
        {" 2001-2-3 ", "yyyy/M/d", "2001-02-03"},
        {"2000/02/29", "yyyy/M/d", "2000-02-29"},
        {"1900/02/29", "yyyy/M/d", ""},
        {"2001/02/30", "yyyy/M/d", ""},
        {"1970/13/01", "yyyy/M/d", ""},
        {"1970/00/10", "yyyy/M/d", ""},
        {"1970/3", "yyyy/M/d", ""},
        {"1970/3/15/1", "yyyy/M/d", ""},
        {"1970/3x/15", "yyyy/M/d", ""},
        {"1970/003/15", "yyyy/M/d", ""},
        {"", "yyyy/M/d", ""},
        {"03/15/1970", "M/d/yyyy", "1970-03-15"},
        {"3/15/70", "M/d/yy", "1970-03-15"},
        {"3/15/24", "M/d/yy", "2024-03-15"},
        {"3/15/26", "M/d/yy", "1926-03-15"},
        {"15.03.1970", "dd.MM.yyyy", "1970-03-15"},
        // Typed without separators, or in the Chinese way.
        {"19750420", "yyyy/M/d", "1975-04-20"},
        {" 19750420 ", "yyyy/M/d", "1975-04-20"},
        {"20041975", "dd.MM.yyyy", "1975-04-20"},
        {"04201975", "M/d/yyyy", "1975-04-20"},
        {"19751320", "yyyy/M/d", ""},
        {"19750431", "yyyy/M/d", ""},
        {"1975042", "yyyy/M/d", ""},
        {"197504201", "yyyy/M/d", ""},
        {"1975\xE5\xB9\xB4" "4\xE6\x9C\x88" "20\xE6\x97\xA5", "yyyy/M/d", "1975-04-20"},
        {"1975\xE5\xB9\xB4" "04\xE6\x9C\x88" "20", "yyyy/M/d", "1975-04-20"},
        {"1975-04-20", "yyyy/M/d", "1975-04-20"},
        {"1975.4.20", "yyyy/M/d", "1975-04-20"},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseTypedDate(c.text, c.format, 2025);
        EXPECT_EQ(parsed ? FormatIsoDate(*parsed) : "", c.expected) << c.text << " " << c.format;
    }
}

TEST(DateTime, NowIsAPlausibleDateTime) {
    const double now = NowDateTime();
    EXPECT_GT(now, EncodeDate(2020, 1, 1));
    EXPECT_LT(now, EncodeDate(2200, 1, 1));
}

}  // namespace
}  // namespace olva

#include "model/aboutformat.h"

#include <gtest/gtest.h>

namespace olva {
namespace {

struct CounterCase {
    std::int64_t counter;
    std::string separator;
    std::string expected;
};

TEST(FormatMeasurementCounter, RightAlignsInEightCharactersWithTheSystemSeparator) {
    const CounterCase cases[] = {
        {12345, ",", "[   12,345 ]"},
        {0, ",", "[        0 ]"},
        {999, ",", "[      999 ]"},
        {1000, ",", "[    1,000 ]"},
        {16777215, ",", "[ 16,777,215 ]"},  // the largest 24-bit counter is wider than 8
        {12345, ".", "[   12.345 ]"},        // German-style separator
        {12345, "", "[    12345 ]"},         // a locale without grouping
        // A narrow no-break space (3 bytes) counts as one character of the width.
        {1234567, "\u202f", "[ 1\u202f234\u202f567 ]"},
        {12345, "\u202f", "[   12\u202f345 ]"},
    };
    for (const CounterCase& c : cases) {
        EXPECT_EQ(FormatMeasurementCounter(c.counter, c.separator), c.expected)
            << c.counter << " with '" << c.separator << "'";
    }
}

TEST(FadeOpacity, FallsFromOpaqueToInvisible) {
    struct Case {
        std::int64_t elapsed;
        int duration;
        int expected;
    };
    const Case cases[] = {
        {0, 500, 255},  {250, 500, 128}, {499, 500, 1}, {500, 500, 0},   {900, 500, 0},
        {-5, 500, 255}, {100, 400, 191}, {200, 300, 85}, {10, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FadeOpacity(c.elapsed, c.duration), c.expected)
            << c.elapsed << " of " << c.duration;
    }
}

}  // namespace
}  // namespace olva

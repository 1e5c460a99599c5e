#include "settings/textcodec.h"

#include <gtest/gtest.h>

namespace olva {
namespace {

TEST(TextCodec, RecognisesUtf8) {
    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"FullScale 4000", true},
        {"经络能量", true},
        {"\xBE\xAD\xC2\xE7", false},  // 经络 in GBK
        {"\xC0\xAF", false},          // overlong '/'
        {"\xED\xA0\x80", false},      // surrogate
        {"\xE7\xBB", false},          // cut sequence
        {"\xF0\x9F\x98\x80", true},   // emoji
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.text;
}

TEST(TextCodec, GbkRoundTripAndReplacement) {
    EXPECT_EQ(Utf8ToGbk("经络"), "\xBE\xAD\xC2\xE7");
    EXPECT_EQ(GbkToUtf8("\xBE\xAD\xC2\xE7"), "经络");
    // GBK has no emoji: it becomes '?' and the rest survives.
    EXPECT_EQ(Utf8ToGbk("a\xF0\x9F\x98\x80"
                        "经"),
              "a?\xBE\xAD");
    // A damaged GBK byte becomes U+FFFD, the following text survives.
    EXPECT_EQ(GbkToUtf8("\xFF"
                        "ab"),
              "\xEF\xBF\xBD"
              "ab");
    EXPECT_EQ(DecodeGbkOrUtf8("\xBE\xAD\xC2\xE7"), "经络");
    EXPECT_EQ(DecodeGbkOrUtf8("经络"), "经络");
}

}  // namespace
}  // namespace olva

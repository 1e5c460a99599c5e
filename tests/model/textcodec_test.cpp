#include "model/textcodec.h"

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

// Both directions come from one table: each character GBK holds goes there and back, the
// euro of code page 936 included, and what it lacks or cannot read is replaced one
// character (UTF-8) or one byte (GBK) at a time.
TEST(TextCodec, ConvertsEachWayCharacterByCharacter) {
    struct Case {
        const char* what;
        std::string utf8;
        std::string gbk;
    };
    const Case both[] = {
        {"ASCII", "MEMO 1\t2", "MEMO 1\t2"},
        {"level one", "张三", "\xD5\xC5\xC8\xFD"},
        {"level two", "藿", "\xDE\xBD"},
        {"full-width digit", "１", "\xA3\xB1"},
        {"euro", "\xE2\x82\xAC", "\x80"},
        {"NUL", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : both) {
        EXPECT_EQ(Utf8ToGbk(c.utf8), c.gbk) << c.what;
        EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8) << c.what;
    }
    const Case toGbk[] = {
        {"cut sequence", "\xE7\xBB", "??"},
        {"broken sequence",
         "\xE7\xBB"
         "A",
         "??A"},
        {"stray continuation", "\x80x", "?x"},
        {"outside the basic plane", "\xF0\x9F\x98\x80", "?"},
        {"Korean", "한", "?"},
    };
    for (const Case& c : toGbk) EXPECT_EQ(Utf8ToGbk(c.utf8), c.gbk) << c.what;
    const Case toUtf8[] = {
        {"lead without trail", "\xEF\xBF\xBDOK\xEF\xBF\xBD", "\xFFOK\x81"},
        {"lead before ASCII", "\xEF\xBF\xBD A", "\x81 A"},
    };
    for (const Case& c : toUtf8) EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8) << c.what;
}

TEST(TextCodec, GbkCodesOfSingleAndDoubleBytes) {
    EXPECT_EQ(GbkCode('A'), 'A');
    EXPECT_EQ(GbkCode(0x7ECF), 0xBEAD);  // 经
    EXPECT_EQ(GbkCode(0x20AC), 0x80);    // euro
    EXPECT_EQ(GbkCode(0xD55C), 0);       // 한
    EXPECT_EQ(GbkCode(0x1F600), 0);
}

}  // namespace
}  // namespace olva

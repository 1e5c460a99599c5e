#include "device/protocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace olva {
namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(BuildReport, FramesCommandWithReportIdAndSpaces) {
    struct Case {
        std::string command;
        size_t length;
        std::string expected;  // after the report-ID byte
    };
    const Case cases[] = {
        {"X0000", 9, "X0000   "},
        {"D0000", 6, "D0000"},
        {"W0705", 4, "W07"},  // cut to L - 1
        {"", 3, "  "},
        {"S6864", 2, "S"},
        {"A00FF", 1, ""},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> report = BuildReport(c.command, c.length);
        ASSERT_EQ(report.size(), c.length) << c.command;
        EXPECT_EQ(report[0], 0) << c.command;
        EXPECT_EQ(std::string(report.begin() + 1, report.end()), c.expected) << c.command;
    }
    EXPECT_TRUE(BuildReport("X0000", 0).empty());
}

TEST(TrimReply, DropsSpacesAndControlBytesAtBothEnds) {
    struct Case {
        std::string raw;
        std::string expected;
    };
    const Case cases[] = {
        {std::string("D0FA0\0\0\0", 8), "D0FA0"},
        {"  D0FA0   ", "D0FA0"},
        {std::string("\0\x01 Z0000\x1f\x20", 10), "Z0000"},
        {"D0 A0", "D0 A0"},  // inside the text nothing is touched
        {std::string("\0\0\0", 3), ""},
        {"", ""},
        {"\x7f"
         "D0001",
         "\x7f"
         "D0001"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = Bytes(c.raw);
        EXPECT_EQ(TrimReply(bytes.data(), bytes.size()), c.expected);
    }
    EXPECT_EQ(TrimReply(nullptr, 5), "");
}

TEST(ReadingFromReply, ReadsCharactersThreeToFiveAsHex) {
    struct Case {
        std::string reply;
        unsigned expected;
    };
    const Case cases[] = {
        {"D0FA0", 4000}, {"Z0001", 1},         {"D0100", 256},
        {"D0FFF", 4095}, {"D0010", 16},        {"", 0},
        {"D0", 0},       {"D0F", 15},          {"D0fa0", 4000},
        {"D0#G!", 0},    {"XYFA0", 4000},  // the first two characters are not examined
        {"D0 A0", 160},                    // trimmed before reading
        {"D0-10", 0},    {"D0FA0extra", 4000},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadingFromReply(c.reply), c.expected) << c.reply;
}

TEST(RegisterText, TakesCharactersFourAndFive) {
    EXPECT_EQ(RegisterTextFromReply("R06FF"), "FF");
    EXPECT_EQ(RegisterTextFromReply("R060"), "0");
    EXPECT_EQ(RegisterTextFromReply("R06"), "");
    EXPECT_EQ(RegisterTextFromReply(""), "");
}

TEST(ParseHex, AcceptsOnlyHexDigits) {
    EXPECT_EQ(ParseHex("0FA0"), 4000u);
    EXPECT_EQ(ParseHex("0001FF"), 511u);
    EXPECT_EQ(ParseHex("ffffffff"), 0xFFFFFFFFu);
    EXPECT_FALSE(ParseHex(""));
    EXPECT_FALSE(ParseHex("0x10"));
    EXPECT_FALSE(ParseHex(" 10"));
    EXPECT_FALSE(ParseHex("123456789"));
}

TEST(CommandTexts, AreUpperCaseTwoDigitsPerByte) {
    EXPECT_EQ(WriteRegisterCommand(0x07, 5), "W0705");
    EXPECT_EQ(ReadRegisterCommand(0x0B), "R0B00");
    EXPECT_EQ(GainTrimCommand(30), "G001E");
    EXPECT_EQ(HexByte(255), "FF");
}

TEST(ToneCommands, FollowTheToneTable) {
    using V = std::vector<std::string_view>;
    EXPECT_EQ(ToneCommands(1), V{"S8863"});
    EXPECT_EQ(ToneCommands(2), (V{"S885E", "S8862"}));
    EXPECT_EQ(ToneCommands(3), (V{"S5662", "S8960"}));
    EXPECT_EQ(ToneCommands(6), (V{"S6864", "S4F62"}));
    EXPECT_EQ(ToneCommands(9), V{"SD05D"});
    EXPECT_EQ(ToneCommands(13), V{"SC040"});
    EXPECT_TRUE(ToneCommands(0).empty());
    EXPECT_TRUE(ToneCommands(14).empty());
    EXPECT_TRUE(ToneCommands(-1).empty());
}

}  // namespace
}  // namespace olva

// The 42-character print options text, the options that depend on others, and the
// header space shown in centimetres or inches while it is held in millimetres.

#include "display/printoptions.h"

#include <gtest/gtest.h>

namespace olva {
namespace {

std::array<bool, kPrintOptionBoxCount> Boxes(std::initializer_list<int> ticked) {
    std::array<bool, kPrintOptionBoxCount> boxes{};
    for (int b : ticked) boxes[b] = true;
    return boxes;
}

TEST(PrintOptions, TheDefaultText) {
    const PrintOptions o = ParsePrintOptions("011100000000000000000000000000100000201111");
    EXPECT_FALSE(o.detailedData);  // 精简数据
    EXPECT_EQ(o.boxes, Boxes({0, 1, 2}));
    EXPECT_TRUE(o.colour);
    EXPECT_FALSE(o.smallFont);
    EXPECT_FALSE(o.headerSpace);
    EXPECT_FALSE(o.headerFirstPageOnly);  // 每一页
    EXPECT_EQ(o.unit, HeaderSpaceUnit::kCentimetres);
    EXPECT_EQ(o.headerSpaceMm, 20);
    EXPECT_TRUE(o.reportTitle);
    EXPECT_TRUE(o.subjectData);
    EXPECT_TRUE(o.compensatedValues);
    EXPECT_TRUE(o.fullSubjectBlock);
    EXPECT_EQ(PrintOptionsText(o), "011100000000000000000000000000100000201111");
}

TEST(PrintOptions, DetailedDataAndEverythingElseCleared) {
    const std::string text = "1" + std::string(41, '0');
    const PrintOptions o = ParsePrintOptions(text);
    EXPECT_TRUE(o.detailedData);
    EXPECT_EQ(o.boxes, Boxes({}));
    EXPECT_FALSE(o.colour);     // 单色
    EXPECT_FALSE(o.smallFont);  // 正常
    EXPECT_FALSE(o.headerSpace);
    EXPECT_FALSE(o.headerFirstPageOnly);
    EXPECT_EQ(o.unit, HeaderSpaceUnit::kCentimetres);
    EXPECT_EQ(o.headerSpaceMm, 0);
    EXPECT_FALSE(o.fullSubjectBlock);  // 简易
    EXPECT_EQ(PrintOptionsText(o), text);
}

TEST(PrintOptions, EachCharacterHasItsOwnMeaning) {
    struct Case {
        int character;  // 1-based
        bool PrintOptions::*flag;
    };
    const Case cases[] = {
        {1, &PrintOptions::detailedData},         {31, &PrintOptions::colour},
        {32, &PrintOptions::smallFont},           {33, &PrintOptions::headerSpace},
        {34, &PrintOptions::headerFirstPageOnly}, {39, &PrintOptions::reportTitle},
        {40, &PrintOptions::subjectData},         {41, &PrintOptions::compensatedValues},
        {42, &PrintOptions::fullSubjectBlock},
    };
    for (const Case& c : cases) {
        std::string text(42, '0');
        text.replace(35, 3, "020");
        text[c.character - 1] = '1';
        const PrintOptions o = ParsePrintOptions(text);
        EXPECT_TRUE(o.*c.flag) << c.character;
        EXPECT_EQ(PrintOptionsText(o), text) << c.character;
    }
    for (int box = 0; box < kPrintOptionBoxCount; ++box) {
        std::string text(42, '0');
        text[1 + box] = '1';
        EXPECT_EQ(ParsePrintOptions(text).boxes, Boxes({box})) << box;
    }
    std::string inches(42, '0');
    inches[34] = '1';
    EXPECT_EQ(ParsePrintOptions(inches).unit, HeaderSpaceUnit::kInches);
}

TEST(PrintOptions, ShortOrDamagedTexts) {
    struct Case {
        std::string text;
        bool detailed;
        double headerMm;
    };
    const std::string zeros(35, '0');  // characters 1 ... 35
    const Case cases[] = {
        {"", false, 20},              // nothing: no "1" anywhere, header space missing
        {"1", true, 20},              // a character missing counts as not "1"
        {"2", false, 20},             // only "1" ticks
        {zeros + "1", false, 20},     // the three digits cut short
        {zeros + "a05", false, 20},   // not three digits
        {zeros + "150", false, 102},  // beyond the spinner
        {zeros + "007", false, 7},
    };
    for (const Case& c : cases) {
        const PrintOptions o = ParsePrintOptions(c.text);
        EXPECT_EQ(o.detailedData, c.detailed) << c.text;
        EXPECT_EQ(o.headerSpaceMm, c.headerMm) << c.text;
        EXPECT_EQ(PrintOptionsText(o).size(), 42u);
    }
}

TEST(PrintOptions, HeaderSpaceWrittenAsWholeMillimetres) {
    PrintOptions o;
    o.unit = HeaderSpaceUnit::kInches;
    o.headerSpaceMm = HeaderSpaceMillimetres(5, HeaderSpaceUnit::kInches);  // 12.7 mm
    EXPECT_EQ(PrintOptionsText(o).substr(34, 4), "1013");
    o.headerSpaceMm = 102;
    EXPECT_EQ(PrintOptionsText(o).substr(35, 3), "102");
}

TEST(PrintOptions, DependentOptions) {
    PrintOptions o;
    PrintOptionEnables e = EnablesOf(o);
    EXPECT_FALSE(e.ryodorakuTexts || e.compoundPrescriptions || e.compensatedValues ||
                 e.subjectBlockKind || e.headerSpaceControls);
    o.boxes[kBoxMeridianTexts] = true;
    o.boxes[kBoxPrescriptions] = true;
    o.boxes[kBoxValueTable] = true;
    o.subjectData = true;
    o.headerSpace = true;
    e = EnablesOf(o);
    EXPECT_TRUE(e.ryodorakuTexts && e.compoundPrescriptions && e.compensatedValues &&
                e.subjectBlockKind && e.headerSpaceControls);
    EXPECT_EQ(PrintBoxLabel(kBoxMeridianTexts), "单经络能量辨证");
    EXPECT_EQ(PrintBoxLabel(kBoxRyodorakuTexts), "良导络辨证");
    EXPECT_EQ(PrintBoxLabel(kBoxPrescriptions), "医方建议-经络配穴");
    EXPECT_EQ(PrintBoxLabel(kBoxCompoundPrescriptions), "单方/复方建议");
    EXPECT_EQ(PrintBoxLabel(kBoxValueTable), "经络测量数据资料");
    EXPECT_EQ(PrintBoxLabel(28), "五行分析图 (阳腑)");
}

TEST(PrintOptions, HeaderSpaceSpinnerInCentimetresAndInches) {
    const auto cm = HeaderSpaceUnit::kCentimetres;
    const auto in = HeaderSpaceUnit::kInches;
    EXPECT_EQ(HeaderSpaceSpinMaximum(cm), 102);
    EXPECT_EQ(HeaderSpaceSpinMaximum(in), 40);
    struct Case {
        double mm;
        HeaderSpaceUnit unit;
        int position;
        const char* display;
    };
    const Case cases[] = {
        {20, cm, 20, "2.0"},  {0, cm, 0, "0.0"},      {102, cm, 102, "10.2"},
        {20, in, 8, "0.8"},   {12.7, in, 5, "0.5"},   {101.6, in, 40, "4.0"},
        {102, in, 40, "4.0"}, {150, cm, 102, "15.0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HeaderSpaceSpinPosition(c.mm, c.unit), c.position) << c.mm;
        EXPECT_EQ(HeaderSpaceDisplay(c.mm, c.unit), c.display) << c.mm;
    }
    EXPECT_DOUBLE_EQ(HeaderSpaceMillimetres(8, in), 20.32);
    EXPECT_DOUBLE_EQ(HeaderSpaceMillimetres(20, cm), 20);
    EXPECT_DOUBLE_EQ(HeaderSpaceMillimetres(99, in), 101.6);  // held at 4.0 inches
    // Switching the unit keeps the millimetres: 8 tenths (20.32 mm) back in centimetres.
    EXPECT_EQ(HeaderSpaceSpinPosition(HeaderSpaceMillimetres(8, in), cm), 20);
}

}  // namespace
}  // namespace olva

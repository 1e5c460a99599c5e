#include "report/textblocks.h"

#include <gtest/gtest.h>

#include "model/pointindex.h"
#include "reportfixture.h"

namespace olva::test {
namespace {

// Field texts are "field#key", an empty text for the fields listed as empty.
class NamedFields : public KnowledgeTexts {
public:
    std::vector<std::string> empty;
    std::string Text(int key, std::string_view field) override {
        for (const std::string& e : empty)
            if (e == field) return {};
        return std::string(field) + "#" + std::to_string(key);
    }
};

EnergyIndices WithSides(int m, int left, int right) {
    EnergyIndices e;
    e.PointState[LeftPoint(m) - 1] = left;
    e.PointState[RightPoint(m) - 1] = right;
    return e;
}

TEST(TextBlocks, AssessmentEntries) {
    NamedFields kb;
    struct Case {
        const char* name;
        int key;
        int level;
        int energyLevel;
        bool detailed;
        TextBlocks expected;
    } cases[] = {
        {"level 0 detailed", 14, 0, 0, true, {{"DtMA1#14"}, {"DtMA2#14"}}},
        {"positive compact", 15, 2, 0, false, {{}, {"DtMH1#15"}}},
        {"negative", 16, -1, 0, true, {{"DtMA1#16"}, {"DtML1#16"}}},
        {"autonomic 3", 17, 3, 0, true, {{"DtMA1#17"}, {"DtMH1#17"}}},
        {"body energy -2: no low-energy line", 13, -2, -2, true, {{"DtMA1#13"}, {"DtML1#13"}}},
        {"body energy -3", 13, -3, -3, true,
         {{"DtMA1#13", "", std::string(SpecialLowEnergyText())}, {"DtML1#13"}}},
        {"body energy -3 compact", 13, -3, -3, false,
         {{"", std::string(SpecialLowEnergyText())}, {"DtML1#13"}}},
        {"mental stress -3 is no body energy", 14, -3, -3, true, {{"DtMA1#14"}, {"DtML1#14"}}},
    };
    for (const Case& c : cases) {
        EnergyIndices e;
        e.EnergyLevel = c.energyLevel;
        if (c.key == 14) e.UpperLowerLevel = c.level;
        if (c.key == 15) e.LeftRightLevel = c.level;
        if (c.key == 16) e.YinYangLevel = c.level;
        if (c.key == 17) e.AutonomicLevel = c.level;
        EXPECT_EQ(AssessmentBlocks({"", c.key}, e, c.detailed, true, &kb), c.expected) << c.name;
    }
}

TEST(TextBlocks, MeridianEntries) {
    NamedFields kb;
    const std::vector<std::string> general = {"DtMA2#8", "", "DtMA1#8", ""};
    struct Case {
        const char* name;
        int left;
        int right;
        bool detailed;
        bool ryodoraku;
        TextBlocks expected;
    } cases[] = {
        {"both high", 2, 1, true, false, {general, {"DtMH1#8"}}},
        {"both high, ryodoraku", 2, 1, true, true, {general, {"DtMH1#8", "", "DtMH5#8"}}},
        {"both low, compact", -1, -3, false, true, {{}, {"DtML1#8", "", "DtML5#8"}}},
        {"signs differ: general texts only", 1, -1, true, true, {general, {}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AssessmentBlocks({"", 8}, WithSides(8, c.left, c.right), c.detailed, c.ryodoraku,
                                   &kb),
                  c.expected)
            << c.name;
    }
}

TEST(TextBlocks, DietAndPrescriptionEntries) {
    NamedFields kb;
    EXPECT_EQ(DietBlocks({"", 3}, WithSides(3, 1, 1), true, &kb),
              (TextBlocks{{"DtMA3#3"}, {"DtMH4#3"}}));
    EXPECT_EQ(DietBlocks({"", 3}, WithSides(3, -1, -2), false, &kb),
              (TextBlocks{{"DtMA3#3"}, {}}));
    EXPECT_EQ(DietBlocks({"", 3}, WithSides(3, -1, 2), true, &kb), (TextBlocks{{"DtMA3#3"}, {}}));

    EXPECT_EQ(PrescriptionBlock({"", 5}, WithSides(5, -2, -2), true, &kb),
              (std::vector<std::string>{"DtML3#5", "", "DtML2#5"}));
    EXPECT_EQ(PrescriptionBlock({"", 5}, WithSides(5, 1, 3), false, &kb),
              (std::vector<std::string>{"DtMH3#5"}));
}

TEST(TextBlocks, AnEmptyKnowledgeTextIsAnEmptyLine) {
    NamedFields kb;
    kb.empty = {"DtMH1", "DtMA2"};
    EXPECT_EQ(AssessmentBlocks({"", 2}, WithSides(2, 1, 1), true, false, &kb),
              (TextBlocks{{"", "", "DtMA1#2", ""}, {""}}));
    // Without a knowledge base every text is empty.
    EXPECT_EQ(DietBlocks({"", 2}, WithSides(2, 1, 1), true, nullptr), (TextBlocks{{""}, {""}}));
}

// The text pages as printed: headings, colours and which lines appear.
TEST(TextPages, CompactFormPrintsOneRedLinePerAssessment) {
    FakeKnowledge knowledge;
    ReportContent content = SampleContent(&knowledge);
    content.indices.EnergyLevel = 0;
    PrintOptions o = NoOptions();
    o.boxes[kBoxMeridianTexts] = true;
    o.detailedData = false;
    const auto texts = TextsOf(LayOut(content, o).pages);
    for (int key = 13; key <= 17; ++key) {
        const std::string tag = "#" + std::to_string(key) + " ";
        int red = 0, other = 0;
        for (const PlacedText& t : texts) {
            if (t.text.find(tag) == std::string::npos) continue;
            (t.font.colour == colours::kRed ? red : other)++;
        }
        EXPECT_EQ(red, 1) << key;
        EXPECT_EQ(other, 0) << key;
    }
    const PlacedText* heading = Find(texts, "[ 1 ]   身体能量状况");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->font.colour, colours::kBlue);
    EXPECT_EQ(Find(texts, std::string(SpecialLowEnergyText())), nullptr);
}

TEST(TextPages, LowEnergyLineOnlyAtLevelMinusThree) {
    for (int level : {-3, -2, 0}) {
        ReportContent content = SampleContent();
        content.indices.EnergyLevel = level;
        PrintOptions o = NoOptions();
        o.boxes[kBoxMeridianTexts] = true;
        o.detailedData = true;
        const auto texts = TextsOf(LayOut(content, o).pages);
        const PlacedText* special = Find(texts, std::string(SpecialLowEnergyText()));
        EXPECT_EQ(special != nullptr, level == -3) << level;
    }
}

TEST(TextPages, SectionTitlesHeadingsAndProgrammes) {
    FakeKnowledge knowledge;
    PrintOptions o = AllOptions();
    const auto texts = TextsOf(LayOut(SampleContent(&knowledge), o).pages);
    for (const char* title : {"经络能量辨证  **本资料仅供学术研究参考**", "症状描述与处置",
                              "医方建议  **本资料仅供学术研究参考**", "养生食疗建议",
                              "专家疗程建议"}) {
        const PlacedText* t = Find(texts, title);
        ASSERT_NE(t, nullptr) << title;
        EXPECT_EQ(t->font.colour, colours::kBlue);
    }
    const PlacedText* programme = Find(texts, "[ 1 ]肝郁气滞");
    ASSERT_NE(programme, nullptr);
    EXPECT_EQ(programme->font.colour, colours::kRed);
    EXPECT_NE(Find(texts, "疏肝理气的说明"), nullptr);
    EXPECT_NE(Find(texts, "主诉：失眠"), nullptr);
    EXPECT_NE(Find(texts, "处置：调整作息"), nullptr);

    // Compact: the programme's heading without its description.
    o.detailedData = false;
    const auto compact = TextsOf(LayOut(SampleContent(&knowledge), o).pages);
    EXPECT_NE(Find(compact, "[ 2 ]脾胃虚弱"), nullptr);
    EXPECT_EQ(Find(compact, "健脾的说明"), nullptr);
}

TEST(TextPages, AnEmptyListPrintsItsTitleOnly) {
    ReportContent content = SampleContent();
    content.programmes.clear();
    PrintOptions o = NoOptions();
    o.boxes[kBoxProgrammes] = true;
    const auto texts = TextsOf(LayOut(content, o).pages);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts.back().text, "专家疗程建议");
}

TEST(TextPages, LinesWrapAtSevenHundredAndSixHundredPixels) {
    FakeKnowledge knowledge;
    ReportContent content = SampleContent(&knowledge);
    content.treatmentRecord.clear();
    for (int i = 0; i < 100; ++i) content.treatmentRecord += "记";
    PrintOptions o = NoOptions();
    o.boxes[kBoxTreatmentRecord] = true;
    o.boxes[kBoxFoodTexts] = true;
    o.detailedData = true;
    const LaidOut out = LayOut(content, o, Letter());
    int widest700 = 0, widest600 = 0;
    for (const PlacedText& t : TextsOf(out.pages)) {
        const int width = FakeMeasure::Units(t.text, 10);
        if (StartsWith(t.text, "记")) widest600 = std::max(widest600, width);
        if (t.text.find("经络能量的说明文字") != std::string::npos)
            widest700 = std::max(widest700, width);
    }
    EXPECT_LE(widest600, 600 * kDpi / 96);
    EXPECT_GT(widest600, 600 * kDpi / 96 - 100);
    EXPECT_LE(widest700, 700 * kDpi / 96);
    EXPECT_GT(widest700, 700 * kDpi / 96 - 100);
}

}  // namespace
}  // namespace olva::test

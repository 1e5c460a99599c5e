#include "analysis/knowledge.h"

#include <gtest/gtest.h>

#include "analysis/explanation.h"
#include "analysis/meridianpictures.h"
#include "model/meridiantable.h"
#include "model/pointindex.h"

namespace olva {
namespace {

// Each stored text names its row and field ("1:DtMA2"), so a line shows where it came from.
KnowledgeRow Row(int mkey) {
    KnowledgeRow row{mkey, {}, {}};
    for (std::string_view field : kKnowledgeTextFields) {
        row.texts[std::string(field)] = std::to_string(mkey) + ":" + std::string(field);
    }
    return row;
}

KnowledgeRows AllRows() {
    std::vector<KnowledgeRow> rows;
    for (int k = 1; k <= kKnowledgeRowCount; ++k) rows.push_back(Row(k));
    return KnowledgeRows(rows);
}

EnergyIndices WithSides(int m, int left, int right) {
    EnergyIndices e;
    e.PointState[static_cast<std::size_t>(LeftPoint(m) - 1)] = left;
    e.PointState[static_cast<std::size_t>(RightPoint(m) - 1)] = right;
    return e;
}

using Lines = PanelLines;

TEST(KnowledgeText, DecodingGivesEveryLineEndAsNewline) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"肺经", "肺经"},
        {"a\nb", "a\nb"},
        {"a\r\nb", "a\nb"},
        {"a\rb", "a\nb"},
        {"a\r\n\r\nb\r", "a\n\nb\n"},
        {"a\n\rb", "a\n\nb"},
        {"  尺泽 LU5\t", "  尺泽 LU5\t"},
    };
    for (const auto& [stored, shown] : cases) {
        EXPECT_EQ(DecodeKnowledgeText(stored), shown) << stored;
    }
}

TEST(KnowledgeLookUp, AssessmentEntriesShowTheTextOfTheirLevel) {
    struct Case {
        Assessment item;
        int level;
        Lines main;
    };
    const std::string special(SpecialLowEnergyText());
    const Case cases[] = {
        {Assessment::kBodyEnergy, -3, {"13:DtMA1", "", "13:DtML1", "", special}},
        {Assessment::kBodyEnergy, -2, {"13:DtMA1", "", "13:DtML1"}},
        {Assessment::kBodyEnergy, 0, {"13:DtMA1", "", "13:DtMA2"}},
        {Assessment::kBodyEnergy, 3, {"13:DtMA1", "", "13:DtMH1"}},
        {Assessment::kMentalStress, -3, {"14:DtMA1", "", "14:DtML1"}},
        {Assessment::kMusculoskeletal, 1, {"15:DtMA1", "", "15:DtMH1"}},
        {Assessment::kMetabolism, -1, {"16:DtMA1", "", "16:DtML1"}},
        {Assessment::kAutonomic, 0, {"17:DtMA1", "", "17:DtMA2"}},
        {Assessment::kAutonomic, 3, {"17:DtMA1", "", "17:DtMH1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.item) << " level " << c.level);
        EnergyIndices e;
        e.EnergyLevel = e.UpperLowerLevel = e.LeftRightLevel = e.YinYangLevel = 0;
        e.AutonomicLevel = 0;
        switch (c.item) {
            case Assessment::kBodyEnergy:
                e.EnergyLevel = c.level;
                break;
            case Assessment::kMentalStress:
                e.UpperLowerLevel = c.level;
                break;
            case Assessment::kMusculoskeletal:
                e.LeftRightLevel = c.level;
                break;
            case Assessment::kMetabolism:
                e.YinYangLevel = c.level;
                break;
            case Assessment::kAutonomic:
                e.AutonomicLevel = c.level;
                break;
        }
        KnowledgeRows table = AllRows();
        const ListEntry entry{AssessmentEntry(c.item), static_cast<int>(c.item)};
        const AnalysisPanels panels = AnalysisTexts(table, entry, e);
        EXPECT_EQ(panels.main, c.main);
        EXPECT_TRUE(panels.second.empty());
    }
}

TEST(KnowledgeLookUp, MeridianEntriesFollowTheSignsOfBothSides) {
    struct Case {
        int left, right;
        Lines mainTail;  // after the heading and the two general texts
        Lines second;
        Lines food;
        Lines prescription;
    };
    const Case cases[] = {
        {1, -1, {}, {}, {"1:DtMA3", ""}, {}},
        {-2, 3, {}, {}, {"1:DtMA3", ""}, {}},
        {2, 1, {"1:DtMH1"}, {"1:DtMH5"}, {"1:DtMA3", "", "1:DtMH4"}, {"1:DtMH3", "", "1:DtMH2"}},
        {-2, -2, {"1:DtML1"}, {"1:DtML5"}, {"1:DtMA3", "", "1:DtML4"}, {"1:DtML3", "", "1:DtML2"}},
        {-1, -3, {"1:DtML1"}, {"1:DtML5"}, {"1:DtMA3", "", "1:DtML4"}, {"1:DtML3", "", "1:DtML2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " " << c.right);
        const EnergyIndices e = WithSides(1, c.left, c.right);
        KnowledgeRows table = AllRows();
        const AnalysisPanels panels = AnalysisTexts(table, {AnalysisHeading(1), 1}, e);
        Lines main{"【肺经异常辨证】", "", "1:DtMA2", "", "1:DtMA1", ""};
        main.insert(main.end(), c.mainTail.begin(), c.mainTail.end());
        EXPECT_EQ(panels.main, main);
        EXPECT_EQ(panels.second, c.second);
        EXPECT_EQ(FoodTexts(table, 1, e), c.food);
        EXPECT_EQ(PrescriptionTexts(table, 1, e), c.prescription);
    }
}

TEST(KnowledgeLookUp, AKeyWithoutARowKeepsThePreviousRowsTexts) {
    KnowledgeRows table({Row(1), Row(13)});
    const EnergyIndices high = WithSides(2, 1, 1);
    // Nothing found yet: the fields read empty.
    EXPECT_EQ(FoodTexts(table, 2, high), (Lines{"", "", ""}));
    EXPECT_EQ(FoodTexts(table, 1, high), (Lines{"1:DtMA3", ""}));
    EXPECT_EQ(FoodTexts(table, 2, high), (Lines{"1:DtMA3", "", "1:DtMH4"}));
    EXPECT_EQ(PrescriptionTexts(table, 2, high), (Lines{"1:DtMH3", "", "1:DtMH2"}));
    EXPECT_EQ(AnalysisTexts(table, {"   精神压力状态", 14}, EnergyIndices{}).main,
              (Lines{"1:DtMA1", "", "1:DtMA2"}));
}

TEST(KnowledgeLookUp, AnEmptyFieldIsAnEmptyLine) {
    KnowledgeRow row = Row(5);
    row.texts.erase("DtMH2");
    row.texts["DtMA2"] = "";
    KnowledgeRows table({row});
    const EnergyIndices high = WithSides(5, 2, 2);
    EXPECT_EQ(PrescriptionTexts(table, 5, high), (Lines{"5:DtMH3", "", ""}));
    EXPECT_EQ(AnalysisTexts(table, {AnalysisHeading(5), 5}, high).main,
              (Lines{"【三焦经异常辨证】", "", "", "", "5:DtMA1", "", "5:DtMH1"}));
}

TEST(KnowledgeLookUp, StoredLineEndsAreDecoded) {
    KnowledgeRow row = Row(3);
    row.texts["DtMA3"] = "宜清淡\r\n少油腻";
    KnowledgeRows table({row});
    EXPECT_EQ(FoodTexts(table, 3, EnergyIndices{}), (Lines{"宜清淡\n少油腻", ""}));
}

TEST(MeridianExplanation, ListEntriesFollowTheMeridianTable) {
    EXPECT_EQ(ExplanationListEntry(1), " 1. 手太阴  肺经");
    EXPECT_EQ(ExplanationListEntry(2), " 2. 手厥阴  心包");
    EXPECT_EQ(ExplanationListEntry(12), "12. 足阳明  胃经");
}

TEST(MeridianExplanation, PagesHoldTheirFieldsInOrder) {
    KnowledgeRow row = Row(12);
    row.picture = "PNG";
    row.texts.erase("DtMH2");
    KnowledgeRows table({Row(1), row});
    const MeridianExplanation lu = ExplainMeridian(table, 1);
    EXPECT_EQ(lu.attributes[0], "1:DtEA1");
    EXPECT_EQ(lu.attributes[7], "1:DtPot3");
    EXPECT_EQ(lu.picture, "");
    const MeridianExplanation st = ExplainMeridian(table, 12);
    EXPECT_EQ(st.attributes[5], "12:DtPot1");
    EXPECT_EQ(st.picture, "PNG");
    using Panels = std::vector<Lines>;
    EXPECT_EQ(st.pages[0], (Panels{{"12:DtMA1"}, {"12:DtMH1"}, {"12:DtML1"}}));
    EXPECT_EQ(st.pages[1], (Panels{{"12:DtMH5"}, {"12:DtML5"}}));
    EXPECT_EQ(st.pages[2], (Panels{{"12:DtMH3", "", ""}, {"12:DtML3", "", "12:DtML2"}}));
    EXPECT_EQ(st.pages[3], (Panels{{"12:DtMA3", "", "12:DtMH4"}, {"12:DtML4"}}));
    // A meridian without a row shows the row found last.
    EXPECT_EQ(ExplainMeridian(table, 7).attributes[5], "12:DtPot1");
}

TEST(MeridianPictures, EachShowsItsMeasuringPointOnItsCourseInsideTheFigure) {
    using V = BodyView;
    const V views[] = {V::kFront, V::kFront, V::kFront, V::kBack, V::kBack, V::kFront,
                       V::kFront, V::kFront, V::kFront, V::kBack, V::kSide, V::kFront};
    for (int m = 1; m <= kMeridianCount; ++m) {
        SCOPED_TRACE(Meridian(m).code);
        const MeridianPicture picture = DescribeMeridianPicture(m);
        EXPECT_EQ(picture.view, views[m - 1]);
        EXPECT_EQ(picture.label, Meridian(m).sourcePoint);
        EXPECT_NE(picture.title.find(Meridian(m).channel), std::string::npos);
        EXPECT_LT(DistanceToCourse(picture, picture.point), 0.01);
        const BodyFigure& figure = BodyFigureOf(picture.view);
        EXPECT_TRUE(InsideOutline(figure.strokes.front(), picture.point));
        // Every point of the course lies on the figure (body, head or arm).
        for (const auto& line : picture.course) {
            ASSERT_GE(line.size(), 2u);
            for (const BodyPoint& p : line) {
                bool inside = false;
                for (const BodyStroke& s : figure.strokes) {
                    if (s.kind != BodyStroke::Kind::kDetail && InsideOutline(s, p)) inside = true;
                }
                EXPECT_TRUE(inside) << p.x << "," << p.y;
            }
        }
        const std::string code(Meridian(m).code);
        if (m != 10) EXPECT_EQ(picture.first.code.rfind(code, 0), 0u);
        EXPECT_EQ(picture.last.code.rfind(code, 0), 0u);
        EXPECT_LT(DistanceToCourse(picture, picture.first.at), 0.01);
        EXPECT_LT(DistanceToCourse(picture, picture.last.at), 0.01);
        EXPECT_EQ(MeridianPictureFileName(m), code + ".png");
    }
}

}  // namespace
}  // namespace olva

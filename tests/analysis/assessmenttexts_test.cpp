#include "analysis/assessmenttexts.h"

#include <gtest/gtest.h>

#include "analysis/analyse.h"
#include "analysis/grades.h"

namespace olva {
namespace {

EnergyIndices WithSideStates(int m, int left, int right) {
    EnergyIndices e;
    e.PointState[static_cast<std::size_t>(LeftPoint(m) - 1)] = left;
    e.PointState[static_cast<std::size_t>(RightPoint(m) - 1)] = right;
    return e;
}

std::vector<int> Keys(const std::vector<ListEntry>& list) {
    std::vector<int> keys;
    for (const auto& entry : list) keys.push_back(entry.key);
    return keys;
}

TEST(AssessmentTexts, ListsFollowTheSignsOfBothSides) {
    struct Case {
        int left, right;
        bool analysis, prescription;
    };
    const Case cases[] = {
        {0, 0, false, false}, {1, -2, true, false}, {2, 0, false, false}, {0, -1, false, false},
        {-1, -3, true, true}, {1, 3, true, true},   {-2, 2, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " " << c.right);
        const EnergyIndices e = WithSideStates(1, c.left, c.right);
        const std::vector<int> base{13, 14, 15, 16, 17};
        std::vector<int> analysis = base;
        if (c.analysis) analysis.push_back(1);
        EXPECT_EQ(Keys(AnalysisList(e)), analysis);
        EXPECT_EQ(Keys(FoodList(e)), c.analysis ? std::vector<int>{1} : std::vector<int>{});
        EXPECT_EQ(Keys(PrescriptionList(e)),
                  c.prescription ? std::vector<int>{1} : std::vector<int>{});
    }
}

TEST(AssessmentTexts, ListsAreInMeridianTableOrderWithTheirTexts) {
    EnergyIndices e;
    e.PointState.fill(-1);
    e.PointState[RightPoint(8) - 1] = 2;  // LR: opposite signs
    const auto analysis = AnalysisList(e);
    ASSERT_EQ(analysis.size(), 17u);
    EXPECT_EQ(analysis[0], (ListEntry{"   身体能量状况", 13}));
    EXPECT_EQ(analysis[4], (ListEntry{"   自律神经功能", 17}));
    EXPECT_EQ(analysis[5], (ListEntry{"【肺经异常辨证】", 1}));
    EXPECT_EQ(analysis[16], (ListEntry{"【胃经异常辨证】", 12}));
    const auto food = FoodList(e);
    ASSERT_EQ(food.size(), 12u);
    EXPECT_EQ(food[1], (ListEntry{"【心包经异常食疗】", 2}));
    const auto prescription = PrescriptionList(e);
    EXPECT_EQ(Keys(prescription), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12}));
    EXPECT_EQ(prescription[7], (ListEntry{"【肾经异常】", 9}));
}

TEST(AssessmentTexts, LevelTextsChosenByTheRun) {
    struct Case {
        double average;
        bool male;
        std::string_view text;
    };
    const Case cases[] = {
        {64.9, true, "体能及元气状态正常"},
        {65.0, true, "体能状态偏旺,但仍在正常范围"},
        {10.0, true, "体能状况低落,元气不足"},
        {80.0, false, "体能状态亢奋,活动力旺盛"},
    };
    for (const auto& c : cases) {
        MeasurementRecord record;
        record.ME.fill(c.average);
        const EnergyIndices e =
            Analyse(record, {"", "", c.male, 0, ""}, MakeCoefficientTable(kCoefficientNone, {}));
        EXPECT_EQ(e.EnergyText, c.text) << c.average;
    }
}

TEST(AssessmentTexts, GradedTextsByLevel) {
    struct Case {
        Assessment assessment;
        int level;
        std::string_view text;
    };
    const Case cases[] = {
        {Assessment::kMentalStress, -1, "上焦气血偏虚,精神活动力略降"},      // female 0.77
        {Assessment::kMentalStress, -2, "上焦气血不足,有中度精神衰弱倾向"},  // male 0.77
        {Assessment::kMentalStress, 3, "上焦气血旺盛,有明显精神压力倾向"},
        {Assessment::kMusculoskeletal, -3, "左侧气血衰弱,肌肉骨骼系统有明显运作不良"},
        {Assessment::kMusculoskeletal, 2, "左盛右衰,肌骨系统功能障碍"},
        {Assessment::kMetabolism, -3, "阳腑盛于阴脏,机体代谢功能异常增加"},
        {Assessment::kMetabolism, 3, "阴脏盛于阳腑,机体代谢功能异常不足"},
        {Assessment::kAutonomic, 0, "全身自律神经系统功能正常"},
        {Assessment::kAutonomic, 1, "自律神经系统有轻微失衡现象"},
        {Assessment::kAutonomic, 3, "有明显自律神经系统失衡倾象"},
        {Assessment::kBodyEnergy, -2, "体能精气状态稍弱"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LevelText(c.assessment, c.level), c.text);
    }
    EXPECT_EQ(LevelText(Assessment::kMentalStress, UpperLowerLevelOf(0.77, false)),
              "上焦气血偏虚,精神活动力略降");
    EXPECT_EQ(LevelText(Assessment::kMentalStress, UpperLowerLevelOf(0.77, true)),
              "上焦气血不足,有中度精神衰弱倾向");
    EXPECT_EQ(LevelText(Assessment::kAutonomic, AutonomicLevelOf(1.5)), "全身自律神经系统功能正常");
    EXPECT_EQ(LevelText(Assessment::kAutonomic, AutonomicLevelOf(1.51)),
              "自律神经系统有轻微失衡现象");
    EXPECT_EQ(SpecialLowEnergyText(), "【您的体能过度低落，请特别留意身体机能及经络的异常状态】");
}

TEST(AssessmentTexts, NormalRangesAndStates) {
    struct Case {
        Assessment assessment;
        std::string_view male, female;
    };
    const Case cases[] = {
        {Assessment::kBodyEnergy, "(30 - 64)", "(28 - 61)"},
        {Assessment::kMentalStress, "(0.88-1.19)", "(0.78-1.09)"},
        {Assessment::kMusculoskeletal, "(0.88-1.14)", "(0.88-1.14)"},
        {Assessment::kMetabolism, "(0.82-1.24)", "(0.82-1.24)"},
        {Assessment::kAutonomic, "(1.0-1.5)", "(1.0-1.5)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NormalRangeText(c.assessment, true), c.male);
        EXPECT_EQ(NormalRangeText(c.assessment, false), c.female);
    }
    struct StateCase {
        int state;
        std::string_view text;
    };
    const StateCase states[] = {{0, "正常"},  {1, "注意"}, {-1, "注意"}, {2, "警告"},
                                {-2, "警告"}, {3, "警告"}, {-3, "警告"}};
    for (const auto& c : states) EXPECT_EQ(MeridianStateText(StateOf(c.state)), c.text) << c.state;
}

}  // namespace
}  // namespace olva

#include "analysis/assessmenttexts.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace olva {

namespace {

using Texts7 = std::array<std::string_view, 7>;  // levels -3 ... 3

constexpr Texts7 kEnergyTexts{
    "体能状况低落,元气不足",       "体能精气状态稍弱",
    "体能元气状态偏虚,但仍属正常", "体能及元气状态正常",
    "体能状态偏旺,但仍在正常范围", "体能状态略有亢奋现象",
    "体能状态亢奋,活动力旺盛",
};

constexpr Texts7 kUpperLowerTexts{
    "下焦气血旺盛,有明显精神衰弱倾向", "上焦气血不足,有中度精神衰弱倾向",
    "上焦气血偏虚,精神活动力略降",     "上下焦气血平衡,精神活动力正常",
    "上焦气血略旺,有轻微精神压力倾向", "上盛下衰,有中度精神压力倾向",
    "上焦气血旺盛,有明显精神压力倾向",
};

constexpr Texts7 kLeftRightTexts{
    "左侧气血衰弱,肌肉骨骼系统有明显运作不良", "右侧气血旺盛,肌骨系统运作失调",
    "右侧气血略旺,肌骨系统运作稍微失衡",       "左右气血平衡,肌肉骨骼系统运作正常",
    "左右稍微失衡,肌骨系统稍有障碍",           "左盛右衰,肌骨系统功能障碍",
    "右侧气血衰弱,肌肉骨骼系统运作有明显障碍",
};

constexpr Texts7 kYinYangTexts{
    "阳腑盛于阴脏,机体代谢功能异常增加", "阳盛于阴,机体代谢功能增加", "阳盛于阴,机体代谢稍快",
    "阴阳平衡,机体代谢功能正常",         "阴盛于阳,机体代谢稍低",     "阴盛于阳,机体代谢功能降低",
    "阴脏盛于阳腑,机体代谢功能异常不足",
};

constexpr std::array<std::string_view, 4> kAutonomicTexts{
    "全身自律神经系统功能正常",
    "自律神经系统有轻微失衡现象",
    "自律神经系统有中度失衡倾象",
    "有明显自律神经系统失衡倾象",
};

constexpr std::array<std::string_view, kMeridianCount> kAnalysisHeadings{
    "【肺经异常辨证】",   "【心包经异常辨证】", "【心经异常辨证】", "【小肠经异常辨证】",
    "【三焦经异常辨证】", "【大肠经异常辨证】", "【脾经异常辨证】", "【肝经异常辨证】",
    "【肾经异常辨证】",   "【膀胱经异常辨证】", "【胆经异常辨证】", "【胃经异常辨证】",
};

constexpr std::array<std::string_view, kMeridianCount> kFoodHeadings{
    "【肺经异常食疗】",   "【心包经异常食疗】", "【心经异常食疗】", "【小肠经异常食疗】",
    "【三焦经异常食疗】", "【大肠经异常食疗】", "【脾经异常食疗】", "【肝经异常食疗】",
    "【肾经异常食疗】",   "【膀胱经异常食疗】", "【胆经异常食疗】", "【胃经异常食疗】",
};

constexpr std::array<std::string_view, kMeridianCount> kPrescriptionHeadings{
    "【肺经异常】",   "【心包经异常】", "【心经异常】", "【小肠经异常】",
    "【三焦经异常】", "【大肠经异常】", "【脾经异常】", "【肝经异常】",
    "【肾经异常】",   "【膀胱经异常】", "【胆经异常】", "【胃经异常】",
};

constexpr std::array<Assessment, 5> kAssessments{Assessment::kBodyEnergy, Assessment::kMentalStress,
                                                 Assessment::kMusculoskeletal,
                                                 Assessment::kMetabolism, Assessment::kAutonomic};

std::string_view Pick7(const Texts7& texts, int level) {
    return texts[static_cast<std::size_t>(std::clamp(level, -3, 3) + 3)];
}

std::size_t MeridianIndex(int m) {
    assert(m >= 1 && m <= kMeridianCount);
    return static_cast<std::size_t>(m - 1);
}

// Left and right point states of meridian m.
std::pair<int, int> SideStates(const EnergyIndices& e, int m) {
    return {e.PointState[static_cast<std::size_t>(LeftPoint(m) - 1)],
            e.PointState[static_cast<std::size_t>(RightPoint(m) - 1)]};
}

bool ListedForAnalysis(const EnergyIndices& e, int m) {
    const auto [l, r] = SideStates(e, m);
    return l != 0 && r != 0;
}

bool ListedForPrescription(const EnergyIndices& e, int m) {
    const auto [l, r] = SideStates(e, m);
    return (l < 0 && r < 0) || (l > 0 && r > 0);
}

}  // namespace

std::string_view LevelText(Assessment assessment, int level) {
    switch (assessment) {
        case Assessment::kBodyEnergy:
            return Pick7(kEnergyTexts, level);
        case Assessment::kMentalStress:
            return Pick7(kUpperLowerTexts, level);
        case Assessment::kMusculoskeletal:
            return Pick7(kLeftRightTexts, level);
        case Assessment::kMetabolism:
            return Pick7(kYinYangTexts, level);
        case Assessment::kAutonomic:
            return kAutonomicTexts[static_cast<std::size_t>(std::clamp(level, 0, 3))];
    }
    return {};
}

std::string_view AssessmentEntry(Assessment assessment) {
    switch (assessment) {
        case Assessment::kBodyEnergy:
            return "   身体能量状况";
        case Assessment::kMentalStress:
            return "   精神压力状态";
        case Assessment::kMusculoskeletal:
            return "   肌肉骨骼系统";
        case Assessment::kMetabolism:
            return "   机体新陈代谢";
        case Assessment::kAutonomic:
            return "   自律神经功能";
    }
    return {};
}

std::string_view NormalRangeText(Assessment assessment, bool male) {
    switch (assessment) {
        case Assessment::kBodyEnergy:
            return male ? "(30 - 64)" : "(28 - 61)";
        case Assessment::kMentalStress:
            return male ? "(0.88-1.19)" : "(0.78-1.09)";
        case Assessment::kMusculoskeletal:
            return "(0.88-1.14)";
        case Assessment::kMetabolism:
            return "(0.82-1.24)";
        case Assessment::kAutonomic:
            return "(1.0-1.5)";
    }
    return {};
}

std::string_view MeridianStateText(MeridianState state) {
    switch (state) {
        case MeridianState::kNormal:
            return "正常";
        case MeridianState::kAttention:
            return "注意";
        case MeridianState::kWarning:
            return "警告";
    }
    return {};
}

std::string_view SpecialLowEnergyText() {
    return "【您的体能过度低落，请特别留意身体机能及经络的异常状态】";
}

std::string_view AnalysisHeading(int m) { return kAnalysisHeadings[MeridianIndex(m)]; }
std::string_view FoodHeading(int m) { return kFoodHeadings[MeridianIndex(m)]; }
std::string_view PrescriptionHeading(int m) { return kPrescriptionHeadings[MeridianIndex(m)]; }

void ChooseLevelTexts(EnergyIndices& e) {
    e.EnergyText = LevelText(Assessment::kBodyEnergy, e.EnergyLevel);
    e.UpperLowerText = LevelText(Assessment::kMentalStress, e.UpperLowerLevel);
    e.LeftRightText = LevelText(Assessment::kMusculoskeletal, e.LeftRightLevel);
    e.YinYangText = LevelText(Assessment::kMetabolism, e.YinYangLevel);
    e.AutonomicText = LevelText(Assessment::kAutonomic, e.AutonomicLevel);
}

std::vector<ListEntry> AnalysisList(const EnergyIndices& e) {
    std::vector<ListEntry> list;
    list.reserve(5 + kMeridianCount);
    for (Assessment a : kAssessments) list.push_back({AssessmentEntry(a), static_cast<int>(a)});
    for (int m = 1; m <= kMeridianCount; ++m) {
        if (ListedForAnalysis(e, m)) list.push_back({AnalysisHeading(m), m});
    }
    return list;
}

std::vector<ListEntry> FoodList(const EnergyIndices& e) {
    std::vector<ListEntry> list;
    for (int m = 1; m <= kMeridianCount; ++m) {
        if (ListedForAnalysis(e, m)) list.push_back({FoodHeading(m), m});
    }
    return list;
}

std::vector<ListEntry> PrescriptionList(const EnergyIndices& e) {
    std::vector<ListEntry> list;
    for (int m = 1; m <= kMeridianCount; ++m) {
        if (ListedForPrescription(e, m)) list.push_back({PrescriptionHeading(m), m});
    }
    return list;
}

}  // namespace olva

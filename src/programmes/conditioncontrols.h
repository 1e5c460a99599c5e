#pragma once
// How the programme editor's condition controls map onto the stored condition code, in
// both directions, and the two age spinners that keep the lower bound at or below the
// upper one.

#include <array>
#include <string>

#include "analysis/programmematching.h"

namespace olva::programmes {

// Positions 1 ... 22 have a must box and up to two option boxes.
inline constexpr int kMustPositions = 22;

struct ConditionControls {
    // Index n - 1 for position n. "first" is "虚弱" / "衰弱" / "异常" / "减弱" / "虚证",
    // "second" is "亢奋" / "增强" / "实证"; positions 3 and 5 have only "异常" (first).
    std::array<bool, kMustPositions> must{};
    std::array<bool, kMustPositions> first{};
    std::array<bool, kMustPositions> second{};
    // Position 1 with "范围": "等于 =", "大于 >", "小于 <" (0, 1, 2; -1 none chosen).
    bool energyRange = false;
    int energyComparison = -1;
    int energyValue = 0;  // 0 ... 200
    // Position 23.
    bool ageAtLeast = false;  // "大于等于"
    bool ageAtMost = false;   // "小于等于"
    int ageLow = 0;
    int ageHigh = 0;
    // Position 24.
    bool sexCondition = false;  // "性别条件"
    bool female = false;        // "女性" chosen, else "男性"

    friend bool operator==(const ConditionControls&, const ConditionControls&) = default;
};

struct ConditionCode {
    std::string ProCond;  // 24 digits
    std::string ProAnd;   // 22 must flags and "00"
    double ProEng = 0;
    int ProAGL = 0;
    int ProAGH = 0;
};

ConditionCode BuildConditionCode(const ConditionControls& controls);
// The controls showing a stored condition row.
ConditionControls ReadConditionControls(const ProgrammeCondition& row);

// Highest energy value and age the spinners offer.
inline constexpr int kEnergyValueMax = 200;
inline constexpr int kAgeMax = 150;

// The spinners move together: a lower bound raised above the upper one raises the upper
// one to it; an upper bound lowered below the lower one lowers the lower one to it.
void SetAgeLow(ConditionControls& controls, int low);
void SetAgeHigh(ConditionControls& controls, int high);

}  // namespace olva::programmes

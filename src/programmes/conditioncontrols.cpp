#include "programmes/conditioncontrols.h"

#include <cmath>

namespace olva::programmes {
namespace {

bool HasOnlyFirstOption(int position) {
    return position == kPositionMuscles || position == kPositionAutonomic;
}

}  // namespace

ConditionCode BuildConditionCode(const ConditionControls& c) {
    ConditionCode code;
    code.ProCond.assign(kConditionPositions, '0');
    code.ProAnd.assign(kConditionPositions, '0');
    for (int n = 1; n <= kMustPositions; ++n) {
        int digit = 0;
        if (n == kPositionEnergy && c.energyRange) {
            const int comparison = c.energyComparison >= 0 && c.energyComparison <= 2
                                       ? c.energyComparison
                                       : 0;
            digit = 4 + comparison;
        } else if (HasOnlyFirstOption(n)) {
            digit = c.first[n - 1] ? 1 : 0;
        } else {
            digit = (c.first[n - 1] ? 1 : 0) + (c.second[n - 1] ? 2 : 0);
        }
        code.ProCond[n - 1] = static_cast<char>('0' + digit);
        code.ProAnd[n - 1] = c.must[n - 1] ? '1' : '0';
    }
    const int age = (c.ageAtLeast ? 1 : 0) + (c.ageAtMost ? 2 : 0);
    code.ProCond[kPositionAge - 1] = static_cast<char>('0' + age);
    code.ProCond[kPositionSex - 1] = c.sexCondition ? (c.female ? '2' : '1') : '0';
    code.ProEng = c.energyValue;
    code.ProAGL = c.ageLow;
    code.ProAGH = c.ageHigh;
    return code;
}

ConditionControls ReadConditionControls(const ProgrammeCondition& row) {
    const std::array<int, kConditionPositions> codes = ConditionCodes(row.ProCond);
    const std::array<bool, kConditionPositions> must = MustFlags(row.ProAnd);
    ConditionControls c;
    for (int n = 1; n <= kMustPositions; ++n) {
        const int code = codes[n - 1];
        c.must[n - 1] = must[n - 1];
        if (n == kPositionEnergy && code >= 4) {
            c.energyRange = true;
            c.energyComparison = code - 4 <= 2 ? code - 4 : -1;
        } else if (HasOnlyFirstOption(n)) {
            c.first[n - 1] = code != 0;
        } else {
            c.first[n - 1] = code == 1 || code == 3;
            c.second[n - 1] = code == 2 || code == 3;
        }
    }
    const int age = codes[kPositionAge - 1];
    c.ageAtLeast = age == 1 || age == 3;
    c.ageAtMost = age == 2 || age == 3;
    const int sex = codes[kPositionSex - 1];
    c.sexCondition = sex != 0;
    c.female = sex != 0 && sex != 1;
    c.energyValue = static_cast<int>(std::trunc(row.ProEng));
    c.ageLow = row.ProAGL;
    c.ageHigh = row.ProAGH;
    return c;
}

void SetAgeLow(ConditionControls& c, int low) {
    c.ageLow = low;
    if (c.ageHigh < low) c.ageHigh = low;
}

void SetAgeHigh(ConditionControls& c, int high) {
    c.ageHigh = high;
    if (c.ageLow > high) c.ageLow = high;
}

}  // namespace olva::programmes

#include "analysis/programmematching.h"

#include "model/datetime.h"
#include "model/pointindex.h"

namespace olva {
namespace {

// Meridians of positions 6 ... 17 in table numbering (LU PC HT SI TE LI SP LR KI BL GB ST).
constexpr std::array<int, 12> kPositionMeridians = {1, 6, 2, 5, 3, 4, 7, 12, 8, 11, 9, 10};
// Five-element rows of positions 18 ... 22: wood, both fires, earth, metal, water.
constexpr std::array<int, 5> kPositionElementRows = {0, 6, 3, 4, 5};

// Codes 1, 2, 3 of a level test: below, above, not normal.
bool LevelTest(int code, int level) {
    switch (code) {
        case 1:
            return level < 0;
        case 2:
            return level > 0;
        case 3:
            return level != 0;
        default:
            return false;
    }
}

// The test of positions 1 ... 22 for a code other than 0.
bool PositionTest(int position, int code, const EnergyIndices& e) {
    if (position == kPositionEnergy) return LevelTest(code, e.EnergyLevel);
    if (position == kPositionMental) return LevelTest(code, e.UpperLowerLevel);
    if (position == kPositionMuscles) return code >= 1 && code <= 3 && e.LeftRightLevel != 0;
    if (position == kPositionMetabolism) {
        // Metabolism weakens as the yin-yang level rises.
        return LevelTest(code, -e.YinYangLevel);
    }
    if (position == kPositionAutonomic) return code >= 1 && code <= 3 && e.AutonomicLevel != 0;
    if (position < kPositionFirstElement) {
        const int m = ConditionMeridian(position);
        const int left = e.PointState[LeftPoint(m) - 1];
        const int right = e.PointState[RightPoint(m) - 1];
        switch (code) {
            case 1:
                return left < 0 && right < 0;
            case 2:
                return left > 0 && right > 0;
            case 3:
                return left != 0 || right != 0;
            default:
                return false;
        }
    }
    return LevelTest(code, e.ElementState[ConditionElementRow(position)][0]);
}

// Whether the thing tested at positions 1 ... 22 is normal.
bool PositionNormal(int position, const EnergyIndices& e) {
    switch (position) {
        case kPositionEnergy:
            return e.EnergyLevel == 0;
        case kPositionMental:
            return e.UpperLowerLevel == 0;
        case kPositionMuscles:
            return e.LeftRightLevel == 0;
        case kPositionMetabolism:
            return e.YinYangLevel == 0;
        case kPositionAutonomic:
            return e.AutonomicLevel == 0;
        default:
            break;
    }
    if (position < kPositionFirstElement) {
        const int m = ConditionMeridian(position);
        return e.PointState[LeftPoint(m) - 1] == 0 && e.PointState[RightPoint(m) - 1] == 0;
    }
    return e.ElementState[ConditionElementRow(position)][0] == 0;
}

bool EnergyRangeTest(int code, double average, double proEng) {
    const double whole = static_cast<double>(static_cast<long long>(average));
    switch (code) {
        case 4:
            return whole == proEng;
        case 5:
            return whole > proEng;
        case 6:
            return whole < proEng;
        default:
            return false;
    }
}

bool AgeTest(int code, int age, const ProgrammeCondition& row) {
    switch (code) {
        case 1:
            return age >= row.ProAGL;
        case 2:
            return age <= row.ProAGH;
        case 3:
            return row.ProAGL <= age && age <= row.ProAGH;
        default:
            return false;
    }
}

}  // namespace

int ConditionMeridian(int position) {
    return kPositionMeridians.at(position - kPositionFirstMeridian);
}

int ConditionElementRow(int position) {
    return kPositionElementRows.at(position - kPositionFirstElement);
}

std::array<int, kConditionPositions> ConditionCodes(std::string_view proCond) {
    std::array<int, kConditionPositions> codes{};
    for (std::size_t n = 0; n < codes.size() && n < proCond.size(); ++n) {
        const char c = proCond[n];
        codes[n] = c >= '0' && c <= '9' ? c - '0' : 0;
    }
    return codes;
}

std::array<bool, kConditionPositions> MustFlags(std::string_view proAnd) {
    std::array<bool, kConditionPositions> must{};
    for (std::size_t n = 0; n < must.size() && n < proAnd.size(); ++n) must[n] = proAnd[n] == '1';
    return must;
}

int AgeDifference(double birthDate, double now) {
    // Without a birth date there is no age to test (not an age counted from 1899).
    if (birthDate <= kNoBirthDateLimit) return 0;
    return DecodeDateTime(now).year - DecodeDateTime(birthDate).year;
}

bool ConditionHolds(const ProgrammeCondition& row, const EnergyIndices& indices,
                    const SubjectData& subject, double now) {
    const std::array<int, kConditionPositions> codes = ConditionCodes(row.ProCond);
    const std::array<bool, kConditionPositions> must = MustFlags(row.ProAnd);
    const int age = AgeDifference(subject.DBirth, now);
    bool result = false;
    for (int n = 1; n <= kConditionPositions; ++n) {
        const int c = codes[n - 1];
        bool m = must[n - 1];
        bool t = false;
        if (n == kPositionAge) {
            if (age == 0) continue;
            t = AgeTest(c, age, row);
            m = m || c != 0;
        } else if (n == kPositionSex) {
            t = (c == 1 && subject.Sex) || (c == 2 && !subject.Sex);
            m = m || c != 0;
        } else if (c == 0) {
            t = m && PositionNormal(n, indices);
        } else if (n == kPositionEnergy && c >= 4) {
            t = EnergyRangeTest(c, indices.Average, row.ProEng);
        } else {
            t = PositionTest(n, c, indices);
        }
        if (m && !t) return false;
        if (t) result = true;
    }
    return result;
}

bool ProgrammeMatches(const TherapyProgramme& programme, const EnergyIndices& indices,
                      const SubjectData& subject, double now) {
    bool matched = false;
    for (const ProgrammeCondition& row : programme.conditions) {
        const bool holds = ConditionHolds(row, indices, subject, now);
        if (row.ProFlg && !holds) return false;
        if (holds) matched = true;
    }
    return matched;
}

std::vector<TherapyProgramme> MatchProgrammes(const std::vector<TherapyProgramme>& collection,
                                              const EnergyIndices& indices,
                                              const SubjectData& subject, double now,
                                              std::size_t limit) {
    std::vector<TherapyProgramme> matches;
    for (const TherapyProgramme& p : collection) {
        if (matches.size() >= limit) break;
        if (ProgrammeMatches(p, indices, subject, now)) matches.push_back(p);
    }
    return matches;
}

}  // namespace olva

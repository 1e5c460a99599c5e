#pragma once
// Expert treatment programmes and the test of their conditions against one analysis.
// A programme is a named text with advice, a picture and up to four programs it can
// start; its condition rows say for which measurements it is meant. Plain records here,
// read from the database elsewhere.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/energyindices.h"
#include "model/measurementrecord.h"

namespace olva {

inline constexpr int kConditionPositions = 24;
// The user's list on the expert-programme page has no more slots than this.
inline constexpr std::size_t kUserProgrammeLimit = 1001;
// A birth date of this many days or less counts as none.
inline constexpr double kNoBirthDateLimit = 4000;

// Test positions of the condition code (1-based, as stored).
enum ConditionPosition : int {
    kPositionEnergy = 1,       // 体能状态
    kPositionMental = 2,       // 精神状态
    kPositionMuscles = 3,      // 肌骨系统
    kPositionMetabolism = 4,   // 新陈代谢
    kPositionAutonomic = 5,    // 自律神经
    kPositionFirstMeridian = 6,   // 6 ... 17: LU LI PC TE HT SI SP ST LR GB KI BL
    kPositionFirstElement = 18,   // 18 ... 22: wood fire earth metal water
    kPositionAge = 23,
    kPositionSex = 24,
};

// One condition row (OvPrDt).
struct ProgrammeCondition {
    std::int64_t MKEY = 0;
    std::string ProNo;
    std::string ProSubN;  // 条件名称
    std::string ProNote;  // 条件说明
    std::string ProCond;  // character n: code of position n
    std::string ProAnd;   // character n: "1" when position n must hold
    double ProEng = 0;    // energy value for position 1 codes 4 ... 6
    int ProAGL = 0;       // age bounds for position 23
    int ProAGH = 0;
    bool ProFlg = false;  // required row (必需条件)
};

// One programme (OvPro) with its condition rows in the order they are visited. The
// picture is read only when a programme is shown.
struct TherapyProgramme {
    std::int64_t MKEY = 0;
    std::string ProNo;
    std::string ProName;
    std::string ProData;  // description
    bool ProScal = false;  // picture at its own size
    std::string ProFN;     // custom key k enabled when character k is "1"
    std::array<std::string, 4> ProScrp;  // hints of the custom keys
    std::array<std::string, 4> ProPrg;   // programs they start
    std::array<std::string, 4> ProParm;  // and their parameters
    std::string ProGrp;
    // The maker's programmes only: 针灸, 汉方, 按摩 and 营养素, 禁忌, 药膳, 花草茶, 按摩.
    std::array<std::string, 3> ProMed;
    std::array<std::string, 5> ProHel;
    std::vector<ProgrammeCondition> conditions;
};

// The 24 codes of a stored ProCond: a missing or non-digit character counts as 0.
std::array<int, kConditionPositions> ConditionCodes(std::string_view proCond);
// The 24 must-flags of a stored ProAnd: "1" means must.
std::array<bool, kConditionPositions> MustFlags(std::string_view proAnd);

// Calendar year of `now` minus that of the birth date; 0 when the birth date is none
// (4000 days or less), which leaves the age position out.
int AgeDifference(double birthDate, double now);

// Whether one condition row holds: every must-position holds and at least one holds.
bool ConditionHolds(const ProgrammeCondition& row, const EnergyIndices& indices,
                    const SubjectData& subject, double now);
// Whether a programme matches: all required rows hold and at least one row holds.
bool ProgrammeMatches(const TherapyProgramme& programme, const EnergyIndices& indices,
                      const SubjectData& subject, double now);
// The matching programmes of a collection in its order, at most `limit` of them.
std::vector<TherapyProgramme> MatchProgrammes(const std::vector<TherapyProgramme>& collection,
                                              const EnergyIndices& indices,
                                              const SubjectData& subject, double now,
                                              std::size_t limit = static_cast<std::size_t>(-1));

// Meridian (1 ... 12, table order) tested at positions 6 ... 17.
int ConditionMeridian(int position);
// Row of the five-element table tested at positions 18 ... 22.
int ConditionElementRow(int position);

}  // namespace olva

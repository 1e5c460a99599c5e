#pragma once
// Everything computed from one complete measurement. Members carry the names the rest
// of the program uses; arrays are zero-based: point p at [p - 1], meridian m at [m - 1]
// (MeridianTable order), group g at [g - 1], element-pair slot k at [k - 1]. The
// five-element table is [r][c] with rows r = 0 wood, 1 sovereign fire, 2 minister fire,
// 3 earth, 4 metal, 5 water, 6 both fires and columns c = 0 whole row, 1 yin organ,
// 2 yang organ.
//
// States are small signed integers whose sign tells the direction (positive above the
// average); StateOf maps them to normal / attention / warning.

#include <array>
#include <string_view>

#include "model/meridiantable.h"
#include "model/pointindex.h"

namespace olva {

inline constexpr int kElementRows = 7;
inline constexpr int kElementColumns = 3;

struct EnergyIndices {
    double Average = 0;         // mean of the 24 raw values
    double QualityAverage = 0;  // mean of the 24 quality scores
    bool LowEnergy = false;     // Average is 12 or less

    std::array<double, kPointCount> Compensated{};  // 补偿後数据值
    std::array<double, kPointCount> Deviation{};    // Compensated - Average

    // Band limits; BandScale is 1 at an average of 50.
    double BandScale = 0;
    double HighWarning = 0;    // 21 a
    double HighAttention = 0;  // 11.5 a
    double LowAttention = 0;   // 10.5 a
    double LowWarning = 0;     // 20 a
    double DiffAttention = 0;  // HighAttention + LowAttention
    double DiffWarning = 0;    // HighWarning + LowWarning

    std::array<double, kGroupCount> GroupMean{};
    double YinMean = 0;    // groups 1, 3, 5, 7
    double YangMean = 0;   // groups 2, 4, 6, 8
    double UpperMean = 0;  // groups 1 ... 4
    double LowerMean = 0;  // groups 5 ... 8
    double LeftMean = 0;   // groups 1, 2, 5, 6
    double RightMean = 0;  // groups 3, 4, 7, 8
    double GroupMin = 0;
    double GroupMax = 0;

    double UpperLowerRatio = 0;
    double LeftRightRatio = 0;
    double YinYangRatio = 0;
    double AutonomicRatio = 0;  // GroupMax / GroupMin

    int EnergyLevel = 0;      // -3 ... 3
    int UpperLowerLevel = 0;  // -3 ... 3
    int LeftRightLevel = 0;   // -3 ... 3
    int YinYangLevel = 0;     // -3 ... 3
    int AutonomicLevel = 0;   // 0 ... 3

    std::array<int, kPointCount> PointState{};            // -3 ... 3
    std::array<int, kMeridianCount> MeridianMeanState{};  // -3 ... 3
    std::array<int, kMeridianCount> SideState{};          // -2 ... 2, left minus right
    std::array<double, kPairSlotCount> PairMean{};
    std::array<int, kPairSlotCount> PairState{};         // -2 ... 2
    std::array<int, kPairSlotCount> PairBalanceState{};  // -2 ... 2, yin minus yang

    std::array<std::array<double, kElementColumns>, kElementRows> ElementMean{};
    std::array<std::array<int, kElementColumns>, kElementRows> ElementState{};  // -2 ... 2

    double AgeReference = 0;  // expected average for the subject's age and sex
    double Eci = 0;           // E.C.I., 5 ... 100
    std::array<double, kPointCount> PointBalance{};  // 1.0 ... 10.x in steps of 0.1
    double MeridianBalance = 0;                      // mean of the 24 point balances

    // Assessment texts of the five levels (static texts, never empty after a run).
    std::string_view EnergyText;
    std::string_view UpperLowerText;
    std::string_view LeftRightText;
    std::string_view YinYangText;
    std::string_view AutonomicText;
};

// Three-level state shown for every graded member.
enum class MeridianState { kNormal = 0, kAttention = 1, kWarning = 2 };

// 0 -> normal; 1 or -1 -> attention; anything further -> warning.
inline MeridianState StateOf(int state) {
    if (state == 0) return MeridianState::kNormal;
    if (state == 1 || state == -1) return MeridianState::kAttention;
    return MeridianState::kWarning;
}

}  // namespace olva

#pragma once
// The twelve meridians with their fixed attributes. Meridian numbers m = 1 ... 12 follow
// the row order LU PC HT SI TE LI SP LR KI BL GB ST and are used everywhere (point
// numbering, knowledge-base keys, programme conditions).

#include <array>
#include <string_view>

namespace olva {

inline constexpr int kMeridianCount = 12;

enum class Limb { kHand, kFoot };

// 阴脏 (yin organ) or 阳腑 (yang organ).
enum class OrganKind { kYinOrgan, kYangOrgan };

struct MeridianRow {
    std::string_view shortName;    // label in every table, chart and list, e.g. "肺经"
    std::string_view code;         // "LU"
    std::string_view channel;      // "手太阴"
    std::string_view element;      // "金"; the two fires are "君火" and "相火"
    std::string_view sourcePoint;  // "太渊 LU9"
    std::string_view englishName;  // "Lung Meridian(LU)"
    std::string_view timeWindow;   // "3am-5am"
    Limb limb;
    OrganKind organKind;
    int partner;  // exterior-interior partner meridian (表里)
};

// All twelve rows; index m - 1.
const std::array<MeridianRow, kMeridianCount>& MeridianTable();

// Row of meridian m (1 ... 12). m outside that range is a programming error (asserted).
const MeridianRow& Meridian(int m);

// Meridian number for a code such as "LU"; 0 when unknown.
int MeridianByCode(std::string_view code);

}  // namespace olva

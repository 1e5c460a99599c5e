#include "model/pointindex.h"

#include <array>
#include <cassert>

namespace olva {

namespace {

// Meridians of the three points of each group, in point order.
constexpr std::array<int, kPointCount> kPointMeridian{1, 2, 3, 4,  5,  6,  1, 2, 3, 4,  5,  6,
                                                      7, 8, 9, 10, 11, 12, 7, 8, 9, 10, 11, 12};

constexpr std::array<std::string_view, kGroupCount> kGroupNames{
    "左手三阴", "左手三阳", "右手三阴", "右手三阳", "左脚三阴", "左脚三阳", "右脚三阴", "右脚三阳"};

constexpr std::array<ElementPair, kElementPairCount> kPairs{{
    {8, 11},  // wood LR-GB
    {3, 4},   // sovereign fire HT-SI
    {2, 5},   // minister fire PC-TE
    {7, 12},  // earth SP-ST
    {1, 6},   // metal LU-LI
    {9, 10},  // water KI-BL
}};

constexpr std::array<std::string_view, kElementPairCount> kPairNames{"木", "君火", "相火",
                                                                     "土", "金",   "水"};

[[maybe_unused]] bool ValidPoint(int p) { return p >= 1 && p <= kPointCount; }
[[maybe_unused]] bool ValidMeridian(int m) { return m >= 1 && m <= 12; }

}  // namespace

int PointMeridian(int p) {
    assert(ValidPoint(p));
    return kPointMeridian[static_cast<std::size_t>(p - 1)];
}

Side PointSide(int p) { return IsLeftPoint(p) ? Side::kLeft : Side::kRight; }

int PointGroup(int p) {
    assert(ValidPoint(p));
    return (p + 2) / 3;
}

std::string_view GroupName(int g) {
    assert(g >= 1 && g <= kGroupCount);
    return kGroupNames[static_cast<std::size_t>(g - 1)];
}

int LeftPoint(int m) {
    assert(ValidMeridian(m));
    return m <= 6 ? m : m + 6;
}

int RightPoint(int m) {
    assert(ValidMeridian(m));
    return m <= 6 ? m + 6 : m + 12;
}

int SidePoint(int m, Side side) { return side == Side::kLeft ? LeftPoint(m) : RightPoint(m); }

bool IsHandPoint(int p) {
    assert(ValidPoint(p));
    return p <= 12;
}

bool IsLeftPoint(int p) {
    assert(ValidPoint(p));
    return (p >= 1 && p <= 6) || (p >= 13 && p <= 18);
}

bool IsYinPoint(int p) { return PointGroup(p) % 2 == 1; }

ElementPair ElementPairOf(int k) {
    assert(k >= 1 && k <= kElementPairCount);
    return kPairs[static_cast<std::size_t>(k - 1)];
}

std::string_view ElementPairName(int k) {
    assert(k >= 1 && k <= kElementPairCount);
    return kPairNames[static_cast<std::size_t>(k - 1)];
}

PairSlot PairSlotPoints(int k) {
    assert(k >= 1 && k <= kPairSlotCount);
    const Side side = k <= kElementPairCount ? Side::kLeft : Side::kRight;
    const ElementPair pair = ElementPairOf(k <= kElementPairCount ? k : k - kElementPairCount);
    return {SidePoint(pair.yinMeridian, side), SidePoint(pair.yangMeridian, side)};
}

}  // namespace olva

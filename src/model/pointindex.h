#pragma once
// Numbering of the twenty-four points (one meridian on one side). Point p = 1 ... 24 is
// the stored field MEp; arrays of point values are indexed p - 1.
//
//   p  1- 3 LU PC HT left   group 1 左手三阴     p 13-15 SP LR KI left   group 5 左脚三阴
//   p  4- 6 SI TE LI left   group 2 左手三阳     p 16-18 BL GB ST left   group 6 左脚三阳
//   p  7- 9 LU PC HT right  group 3 右手三阴     p 19-21 SP LR KI right  group 7 右脚三阴
//   p 10-12 SI TE LI right  group 4 右手三阳     p 22-24 BL GB ST right  group 8 右脚三阳

#include <string_view>

namespace olva {

inline constexpr int kPointCount = 24;
inline constexpr int kGroupCount = 8;
inline constexpr int kElementPairCount = 6;
inline constexpr int kPairSlotCount = 12;

enum class Side { kLeft, kRight };

// Point p (1 ... 24) -> meridian 1 ... 12.
int PointMeridian(int p);
Side PointSide(int p);
// Group 1 ... 8 of point p: ceil(p / 3).
int PointGroup(int p);
// Group name g (1 ... 8), e.g. "左手三阴".
std::string_view GroupName(int g);

// Left point of meridian m: m for m <= 6, m + 6 for m >= 7.
int LeftPoint(int m);
// Right point of meridian m: m + 6 for m <= 6, m + 12 for m >= 7.
int RightPoint(int m);
int SidePoint(int m, Side side);

bool IsHandPoint(int p);  // upper (手部): points 1 ... 12
bool IsLeftPoint(int p);  // points 1 ... 6 and 13 ... 18
bool IsYinPoint(int p);   // groups 1, 3, 5, 7

// The six element pairs in order: 1 wood LR-GB, 2 sovereign fire HT-SI, 3 minister fire
// PC-TE, 4 earth SP-ST, 5 metal LU-LI, 6 water KI-BL. First the yin organ meridian,
// then the yang organ meridian.
struct ElementPair {
    int yinMeridian;
    int yangMeridian;
};
ElementPair ElementPairOf(int k);
// Element name of pair k: "木", "君火", "相火", "土", "金", "水".
std::string_view ElementPairName(int k);

// Element-pair slots k = 1 ... 12: slots 1 ... 6 are pairs 1 ... 6 on the left side,
// slots 7 ... 12 the same pairs on the right side. The first point is the yin point.
struct PairSlot {
    int yinPoint;
    int yangPoint;
};
PairSlot PairSlotPoints(int k);

}  // namespace olva

#include "measuring/pointpictures.h"

#include "model/meridiantable.h"
#include "model/pointindex.h"

namespace olva::measuring {
namespace {

using Kind = FigureStroke::Kind;
using Points = std::vector<FigurePoint>;

FigureStroke Closed(Kind kind, Points points) { return {kind, true, std::move(points)}; }
FigureStroke Open(Kind kind, Points points) { return {kind, false, std::move(points)}; }

// A small closed ellipse of points around a centre, for nails and bumps.
Points Oval(double cx, double cy, double rx, double ry) {
    static constexpr double kCos[] = {1, 0.7071, 0, -0.7071, -1, -0.7071, 0, 0.7071};
    static constexpr double kSin[] = {0, 0.7071, 1, 0.7071, 0, -0.7071, -1, -0.7071};
    Points p;
    for (int i = 0; i < 8; ++i) p.push_back({cx + rx * kCos[i], cy + ry * kSin[i]});
    return p;
}

// A nail near a finger or toe tip: flat at its root, rounded at the free edge.
Points Nail(double cx, double top, double halfWidth, double length) {
    return {{cx - halfWidth, top + length},
            {cx - halfWidth, top + length * 0.35},
            {cx - halfWidth * 0.6, top + length * 0.05},
            {cx, top},
            {cx + halfWidth * 0.6, top + length * 0.05},
            {cx + halfWidth, top + length * 0.35},
            {cx + halfWidth, top + length}};
}

// The hand with the fingers up and the thumb on the right, the wrist and a little of the
// forearm at the bottom.
Points HandOutline() {
    return {
        {36, 101},  {35.5, 90},   {34, 79},   {30.5, 68},  {29, 57},   {29.8, 48},
        // little finger
        {30.4, 40}, {31, 32},     {32.2, 26.5}, {34.6, 24.3}, {37, 26.2}, {38, 33},
        {38.6, 41}, {39.4, 44.5},
        // ring finger
        {39.9, 37}, {39.6, 27},   {40, 18},   {41.6, 13.6}, {44, 12.2}, {46.4, 13.6},
        {47.6, 18}, {47.7, 28},   {48, 38},   {48.7, 41.8},
        // middle finger
        {49.1, 33}, {48.9, 20},   {49.3, 11.2}, {50.6, 7.6}, {53, 6.3}, {55.4, 7.6},
        {56.7, 11.2}, {57.1, 20}, {57.2, 33}, {57.7, 41.8},
        // index finger
        {58.2, 35}, {58.5, 26},   {59, 18.5}, {60.6, 14.6}, {63, 13.4}, {65.4, 14.6},
        {66.6, 18.5}, {66.9, 26}, {66.8, 36}, {66.9, 45},   {67.6, 52}, {70, 56},
        // thumb
        {72.6, 52.4}, {76, 47.6}, {79.2, 43.8}, {82, 42},   {84.6, 43.4}, {85.3, 46.8},
        {83.8, 51.4}, {80.8, 57}, {77.2, 64},  {72.8, 71},  {66.5, 77.5}, {63, 81},
        {62.3, 90}, {62, 101},
    };
}

LimbFigure MakePalm() {
    LimbFigure f;
    f.strokes.push_back(Closed(Kind::kOutline, HandOutline()));
    // wrist creases
    f.strokes.push_back(Open(Kind::kCrease, {{36.5, 76.5}, {44, 77.8}, {52, 78}, {61, 76.4}}));
    f.strokes.push_back(Open(Kind::kCrease, {{37, 80}, {45, 81}, {53, 81}, {61.5, 79.6}}));
    // heart, head and life lines
    f.strokes.push_back(
        Open(Kind::kCrease, {{30, 52}, {37, 50.5}, {45, 49.5}, {52, 47.6}, {57, 44.5}}));
    f.strokes.push_back(
        Open(Kind::kCrease, {{67, 53.5}, {60, 56.3}, {50, 58.8}, {41, 61.5}, {35, 64.5}}));
    f.strokes.push_back(
        Open(Kind::kCrease, {{67.2, 54}, {62, 59}, {59.5, 65}, {59.2, 71}, {60.5, 75}}));
    // finger creases: the base and the two joints of each finger
    const double fingers[4][4] = {  // centre x, base y, middle joint y, tip joint y
        {34.4, 46, 37.5, 30.5},
        {43.8, 42.5, 31, 20.5},
        {53, 41.5, 28.5, 16},
        {62.7, 43.5, 31, 21}};
    for (const auto& fg : fingers) {
        for (int j = 1; j < 4; ++j) {
            f.strokes.push_back(
                Open(Kind::kCrease, {{fg[0] - 3.2, fg[j]}, {fg[0], fg[j] + 0.6}, {fg[0] + 3.2, fg[j]}}));
        }
    }
    f.strokes.push_back(Open(Kind::kCrease, {{77.2, 50.2}, {79.6, 52.8}, {82.2, 54.2}}));
    // the ball of the thumb and the heel of the hand
    f.strokes.push_back(Open(Kind::kShade, {{67.5, 56}, {71, 62}, {70.5, 69}, {66.5, 75}}));
    f.strokes.push_back(Open(Kind::kShade, {{31.5, 60}, {34.5, 66}, {36, 73}}));
    // tendons above the wrist
    f.strokes.push_back(Open(Kind::kShade, {{47.5, 83}, {47.8, 92}, {48, 100}}));
    f.strokes.push_back(Open(Kind::kShade, {{51.5, 83}, {51.2, 92}, {51, 100}}));
    return f;
}

LimbFigure MakeHandBack() {
    LimbFigure f;
    f.strokes.push_back(Closed(Kind::kOutline, HandOutline()));
    f.strokes.push_back(Closed(Kind::kNail, Nail(34.6, 25.6, 2.4, 5.2)));
    f.strokes.push_back(Closed(Kind::kNail, Nail(44, 13.5, 2.7, 6)));
    f.strokes.push_back(Closed(Kind::kNail, Nail(53, 7.6, 2.8, 6.2)));
    f.strokes.push_back(Closed(Kind::kNail, Nail(63, 14.7, 2.7, 6)));
    f.strokes.push_back(Closed(Kind::kNail,
                               {{80.3, 47.6}, {80.4, 45.4}, {82, 43.9}, {83.9, 44.3},
                                {84.5, 46.4}, {83.6, 49.2}}));
    // knuckle folds over the finger joints
    const double fingers[4][3] = {{34.4, 38, 31}, {43.8, 31.5, 21}, {53, 29, 16.5}, {62.7, 31.5, 21.5}};
    for (const auto& fg : fingers) {
        for (int j = 1; j < 3; ++j) {
            f.strokes.push_back(Open(Kind::kCrease, {{fg[0] - 2.4, fg[j] + 0.6},
                                                     {fg[0] - 0.8, fg[j] - 0.6},
                                                     {fg[0] + 0.8, fg[j] + 0.6},
                                                     {fg[0] + 2.4, fg[j] - 0.4}}));
        }
    }
    // knuckles and the tendons running from them to the wrist
    const double knuckles[4][2] = {{34.8, 47.5}, {43.8, 44.2}, {53, 43.6}, {62.3, 45.6}};
    for (const auto& k : knuckles) {
        f.strokes.push_back(Open(Kind::kShade, {{k[0] - 2.5, k[1]}, {k[0], k[1] - 1.6}, {k[0] + 2.5, k[1]}}));
    }
    f.strokes.push_back(Open(Kind::kShade, {{36, 49.5}, {40.5, 62}, {45, 75}}));
    f.strokes.push_back(Open(Kind::kShade, {{44, 46.5}, {45.5, 61}, {47, 75}}));
    f.strokes.push_back(Open(Kind::kShade, {{53, 46}, {51.5, 61}, {49.5, 75}}));
    f.strokes.push_back(Open(Kind::kShade, {{62, 48}, {56.5, 62}, {52, 75}}));
    // thumb tendons bounding the hollow at the base of the thumb
    f.strokes.push_back(Open(Kind::kShade, {{73, 60}, {67.5, 69}, {64.5, 76}, {63.2, 84}}));
    f.strokes.push_back(Open(Kind::kShade, {{76.5, 62}, {69.5, 72}, {65.8, 80}}));
    // the back of the wrist and the knob of the ulna
    f.strokes.push_back(Open(Kind::kCrease, {{37, 78.5}, {45, 79.6}, {53, 79.6}, {60.5, 78.2}}));
    f.strokes.push_back(Closed(Kind::kBone, Oval(38.4, 83.6, 2.2, 2.0)));
    return f;
}

// The foot seen from above, the toes up and the big toe on the right.
LimbFigure MakeFootTop() {
    LimbFigure f;
    f.strokes.push_back(Closed(
        Kind::kOutline,
        {{40, 101},   {39.6, 90},  {37.6, 82},  {35.4, 74},  {33.2, 62},  {31.2, 50},
         {30.4, 40},  {30.8, 31},
         // little toe
         {31.4, 26},  {33.1, 22.8}, {35.6, 22},  {37.6, 23.9}, {38.3, 27.2},
         // fourth toe
         {38.7, 22.8}, {39.8, 18.9}, {41.3, 17.5}, {43, 18.5},  {43.7, 22},  {44.1, 25.6},
         // third toe
         {44.4, 19.8}, {45.2, 15.5}, {47.1, 13.6}, {49.1, 14.5}, {49.9, 18},  {50.3, 23.4},
         // second toe
         {50.7, 16.8}, {51.6, 12},  {53.7, 10},  {56, 11.5},  {56.8, 16},  {57.3, 22.4},
         // big toe
         {58.1, 15.6}, {59.2, 10.4}, {62.1, 7.6}, {66, 7.2},   {69.1, 9.5},  {70.4, 14},
         {70.7, 21},  {70.6, 28},  {70, 37},    {68.2, 48},  {66.3, 59},  {64.8, 70},
         {62.8, 80},  {60.7, 89},  {60.2, 101}}));
    f.strokes.push_back(Closed(Kind::kNail, Nail(64.5, 8.6, 3.6, 6.2)));
    f.strokes.push_back(Closed(Kind::kNail, Nail(53.8, 11, 1.9, 3.8)));
    f.strokes.push_back(Closed(Kind::kNail, Nail(47.2, 14.6, 1.7, 3.4)));
    f.strokes.push_back(Closed(Kind::kNail, Nail(41.4, 18.5, 1.5, 3)));
    f.strokes.push_back(Closed(Kind::kNail, Nail(35.3, 23, 1.5, 2.8)));
    // folds at the roots of the toes
    f.strokes.push_back(Open(Kind::kCrease, {{59, 22.5}, {64.5, 24}, {70, 23}}));
    f.strokes.push_back(Open(Kind::kCrease, {{51.2, 22.5}, {53.8, 23.4}, {56.6, 22.6}}));
    f.strokes.push_back(Open(Kind::kCrease, {{44.8, 24}, {47.2, 24.8}, {49.8, 24}}));
    f.strokes.push_back(Open(Kind::kCrease, {{39, 26}, {41.3, 26.8}, {43.6, 26}}));
    f.strokes.push_back(Open(Kind::kCrease, {{32, 28.5}, {34.8, 29.6}, {37.6, 28.6}}));
    // tendons of the toes converging on the ankle, the ankle fold and the two ankle bones
    f.strokes.push_back(Open(Kind::kShade, {{64.5, 27}, {61.5, 45}, {57.5, 66}, {55, 78}}));
    f.strokes.push_back(Open(Kind::kShade, {{54, 27}, {52.5, 45}, {51, 66}, {50.2, 78}}));
    f.strokes.push_back(Open(Kind::kShade, {{47.3, 28}, {47.4, 45}, {48, 66}, {48.6, 78}}));
    f.strokes.push_back(Open(Kind::kShade, {{41.5, 29.5}, {43.5, 47}, {46, 66}, {47.2, 78}}));
    f.strokes.push_back(Open(Kind::kCrease, {{39.5, 80}, {46, 81.8}, {54, 81.8}, {61, 79.6}}));
    f.strokes.push_back(Closed(Kind::kBone, Oval(40.2, 80.2, 1.8, 3)));
    f.strokes.push_back(Closed(Kind::kBone, Oval(60, 76.4, 1.8, 3)));
    return f;
}

// The inner side of the foot, the toes to the right: the arch, the big toe and the inner
// ankle bone.
LimbFigure MakeFootInner() {
    LimbFigure f;
    f.strokes.push_back(Closed(
        Kind::kOutline,
        {{24, -1},   {24, 20},    {25.2, 40},  {26.5, 54},  {23.5, 65},  {18.6, 74},
         {17.6, 81}, {20.5, 87},  {30, 89},    {40, 87.2},  {50, 85},    {58, 84.8},
         {68, 87.6}, {80, 88.8},  {88, 88.4},  {92.6, 86.4}, {94.3, 82.4}, {92.8, 78.4},
         {88, 76.8}, {83, 76.4}, {74, 72.4},  {62, 66},    {52, 58},    {45, 50.5},
         {42.2, 40}, {41.2, 20},  {41, -1}}));
    f.strokes.push_back(Closed(Kind::kNail,
                               {{86.5, 77.6}, {90.5, 77.6}, {93.1, 79}, {93, 80.8},
                                {89.8, 80.4}, {86.6, 79.8}}));
    f.strokes.push_back(Closed(Kind::kBone, Oval(35.5, 57.5, 4, 3.6)));
    // where the skin of the sole meets the skin of the side
    f.strokes.push_back(Open(Kind::kShade, {{21, 81}, {30, 84}, {42, 82.2}, {55, 80.4},
                                            {68, 83.2}, {80, 84.6}, {88, 84.8}}));
    f.strokes.push_back(Open(Kind::kCrease, {{82, 77.2}, {81, 83}, {81.5, 88}}));
    f.strokes.push_back(Open(Kind::kShade, {{25, 20}, {26.2, 40}, {27.6, 55}, {25.5, 66}}));
    f.strokes.push_back(Open(Kind::kShade, {{76, 78}, {66, 73.6}, {54, 67}, {44, 58}}));
    return f;
}

// The outer side of the foot, the toes to the right: the flat outer edge, the little toe
// and the outer ankle bone.
LimbFigure MakeFootOuter() {
    LimbFigure f;
    f.strokes.push_back(Closed(
        Kind::kOutline,
        {{24, -1},   {24, 20},   {25.4, 40},  {26.6, 54},  {23.4, 65},  {18.6, 74},
         {17.6, 81}, {20.5, 87}, {30, 89},    {45, 89.2},  {60, 88.8},  {75, 88.8},
         {84, 88.8}, {88.6, 87.4}, {89.6, 84.4}, {87.2, 82}, {82, 81},   {76, 79.4},
         {67, 74.2}, {56, 64.5}, {47, 54},    {43.2, 45},  {42.2, 20},  {42, -1}}));
    f.strokes.push_back(Closed(Kind::kNail,
                               {{84.4, 82.4}, {87.2, 82.6}, {89, 83.8}, {88.6, 85.2},
                                {86.2, 84.8}, {84.6, 84.2}}));
    // the tips of the other toes peeking over the little one
    f.strokes.push_back(Open(Kind::kShade, {{80, 80.8}, {84.5, 80.6}, {88, 81.6}}));
    f.strokes.push_back(Closed(Kind::kBone, Oval(33.6, 62.5, 4.2, 4)));
    f.strokes.push_back(Closed(Kind::kBone, Oval(52.5, 86.2, 3, 1.6)));
    f.strokes.push_back(Open(Kind::kShade, {{21, 81}, {35, 85.2}, {50, 84.2}, {65, 85.2},
                                            {78, 85.6}, {86, 85.2}}));
    f.strokes.push_back(Open(Kind::kCrease, {{79.5, 81.2}, {78.4, 85}, {78.8, 88.8}}));
    f.strokes.push_back(Open(Kind::kShade, {{25, 20}, {26.4, 40}, {27.8, 55}, {25.5, 66}}));
    f.strokes.push_back(Open(Kind::kShade, {{78, 80.5}, {66, 76}, {55, 68}, {46, 58}}));
    return f;
}

struct MeridianPicture {
    LimbView view;
    Side baseSide;  // the side the figure shows unmirrored
    FigurePoint point;
    Points course;
};

// Meridian m at index m - 1: where its source point lies on the figure of its view.
const MeridianPicture& MeridianPictureOf(int m) {
    static const MeridianPicture kTable[12] = {
        // LU: radial end of the wrist crease, the course up the thumb side
        {LimbView::kPalm, Side::kRight, {60.6, 77}, {{61.5, 101}, {60.6, 77}, {70.5, 62}, {80, 49}, {83, 44}}},
        // PC: middle of the wrist crease, the course to the middle finger
        {LimbView::kPalm, Side::kRight, {49.4, 77.8}, {{49.5, 101}, {49.4, 77.8}, {51.5, 55}, {53, 25}, {53, 8}}},
        // HT: ulnar end of the wrist crease, the course to the little finger
        {LimbView::kPalm, Side::kRight, {37.8, 77}, {{37.6, 101}, {37.8, 77}, {35.6, 60}, {34.6, 40}, {34.6, 26}}},
        // SI: ulnar edge of the hand just above the wrist
        {LimbView::kHandBack, Side::kLeft, {31.2, 70}, {{33.6, 101}, {31.2, 70}, {30, 56}, {31, 40}, {33.4, 26}}},
        // TE: back of the wrist, beside the tendons of the fingers
        {LimbView::kHandBack, Side::kLeft, {45.2, 79.2}, {{45.5, 101}, {45.2, 79.2}, {44.6, 55}, {44, 30}, {44, 14}}},
        // LI: the hollow at the base of the thumb
        {LimbView::kHandBack, Side::kLeft, {66.6, 74.6}, {{63.5, 101}, {66.6, 74.6}, {66, 58}, {64.4, 40}, {63.6, 16}}},
        // SP: inner edge of the foot behind the ball of the big toe
        {LimbView::kFootInner, Side::kLeft, {72.5, 81.8}, {{93, 84.6}, {82, 84.2}, {72.5, 81.8}, {58, 77}, {46, 63}, {40, 48}, {39.5, -1}}},
        // LR: between the first two long bones of the foot
        {LimbView::kFootTop, Side::kLeft, {59.6, 44}, {{62, 9}, {60.8, 26}, {59.6, 44}, {57.2, 64}, {54.5, 85}, {53.5, 101}}},
        // KI: below and behind the inner ankle bone, in front of the heel cord
        {LimbView::kFootInner, Side::kLeft, {29.4, 66}, {{48, 88}, {36, 73}, {29.4, 66}, {30.2, 55}, {31.2, 40}, {32, -1}}},
        // BL: outer edge of the foot behind the ball of the little toe
        {LimbView::kFootOuter, Side::kRight, {71.5, 85.4}, {{89.2, 85.8}, {80, 86.4}, {71.5, 85.4}, {52, 84}, {34, 76}, {26, 62}, {27, 40}, {26.5, -1}}},
        // GB: in front of and below the outer ankle bone
        {LimbView::kFootOuter, Side::kRight, {40.6, 67.6}, {{84, 80.6}, {62, 72}, {40.6, 67.6}, {38.2, 55}, {37.5, 40}, {37.5, -1}}},
        // ST: the highest point of the back of the foot
        {LimbView::kFootTop, Side::kLeft, {52.2, 61}, {{53.7, 10.5}, {53, 30}, {52.2, 61}, {51, 80}, {50.5, 101}}},
    };
    return kTable[m - 1];
}

FigurePoint Mirror(FigurePoint p) { return {100.0 - p.x, p.y}; }

}  // namespace

std::string PointPictureFileName(PictureKind kind, int point) {
    static constexpr char kKind[] = {'P', 'G', 'C'};
    const int m = PointMeridian(point);
    std::string name;
    name += kKind[static_cast<int>(kind) - 1];
    name += PointSide(point) == Side::kLeft ? 'L' : 'R';
    name += IsHandPoint(point) ? 'h' : 'f';
    name += std::to_string(m <= 6 ? m : m - 6);
    return name + ".bmp";
}

std::filesystem::path PointPicturePath(const std::filesystem::path& dataFolder, PictureKind kind,
                                       int point) {
    return dataFolder / "DATA" / PointPictureFileName(kind, point);
}

const LimbFigure& FigureOf(LimbView view) {
    static const LimbFigure kPalm = MakePalm();
    static const LimbFigure kBack = MakeHandBack();
    static const LimbFigure kTop = MakeFootTop();
    static const LimbFigure kInner = MakeFootInner();
    static const LimbFigure kOuter = MakeFootOuter();
    switch (view) {
        case LimbView::kPalm:
            return kPalm;
        case LimbView::kHandBack:
            return kBack;
        case LimbView::kFootTop:
            return kTop;
        case LimbView::kFootInner:
            return kInner;
        case LimbView::kFootOuter:
            break;
    }
    return kOuter;
}

PointPicture DescribePointPicture(int point) {
    const int m = PointMeridian(point);
    const MeridianPicture& mp = MeridianPictureOf(m);
    PointPicture pic;
    pic.view = mp.view;
    pic.mirrored = PointSide(point) != mp.baseSide;
    pic.figure = FigureOf(mp.view);
    pic.point = mp.point;
    pic.course = mp.course;
    if (pic.mirrored) {
        for (FigureStroke& s : pic.figure.strokes) {
            for (FigurePoint& p : s.points) p = Mirror(p);
        }
        pic.point = Mirror(pic.point);
        for (FigurePoint& p : pic.course) p = Mirror(p);
    }
    const std::string_view source = Meridian(m).sourcePoint;
    const std::size_t blank = source.rfind(' ');
    pic.code = std::string(blank == std::string_view::npos ? source : source.substr(blank + 1));
    return pic;
}

}  // namespace olva::measuring

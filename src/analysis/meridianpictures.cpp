#include "analysis/meridianpictures.h"

#include <algorithm>
#include <cmath>

#include "model/meridiantable.h"

namespace olva {
namespace {

using Kind = BodyStroke::Kind;
using Line = std::vector<BodyPoint>;

Line Mirrored(Line line) {
    for (BodyPoint& p : line) p.x = 100 - p.x;
    return line;
}

// A closed oval (head, nipple, navel) through `count` points.
Line Oval(double cx, double cy, double rx, double ry, int count = 12) {
    Line line;
    for (int i = 0; i < count; ++i) {
        const double a = 2 * 3.14159265358979 * i / count;
        line.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return line;
}

// The right-hand half of the front and back silhouette, from the neck under the chin down
// the outside of the arm, round the hand, up the inside of the arm, down the trunk and the
// outside of the leg, round the foot and up the inside of the leg.
const Line kHalf = {{54.5, 32},  {55.5, 40},  {60, 43.5},  {67, 45.5},  {72.5, 47.5}, {76.5, 52},
                    {78.5, 60},  {80, 72},    {82, 85},    {83.5, 95},  {86, 106},    {88.5, 117},
                    {91, 126.5}, {93.5, 131}, {96, 136},   {96.5, 140}, {94.5, 141},  {95, 147},
                    {93.5, 153}, {91, 155},   {88, 153.5}, {86, 147},   {85, 138},    {84.5, 127.5},
                    {81.5, 116}, {78.5, 106}, {75.5, 96},  {73, 84},    {71, 72},     {68.5, 62},
                    {67, 72},    {66, 84},    {65, 94},    {66.5, 104}, {69, 112},    {70, 122},
                    {69, 135},   {67, 150},   {66.5, 156}, {65, 165},   {64, 176},    {62, 188},
                    {63.5, 193}, {65, 197},   {63, 199.5}, {56, 199.5}, {53.5, 197},  {53.5, 190},
                    {53, 178},   {53, 165},   {52.8, 156}, {52.5, 145}, {52, 132},    {51, 124}};

Line Silhouette() {
    Line line = kHalf;
    line.push_back({50, 123.5});
    Line other = Mirrored(kHalf);
    std::reverse(other.begin(), other.end());
    line.insert(line.end(), other.begin(), other.end());
    return line;
}

BodyStroke Outline(Line points) { return {Kind::kOutline, true, std::move(points)}; }
BodyStroke Detail(Line points, bool closed = false) {
    return {Kind::kDetail, closed, std::move(points)};
}

// Both sides of a symmetric feature.
void AddPair(BodyFigure& figure, const Line& right, bool closed = false) {
    figure.strokes.push_back(Detail(right, closed));
    figure.strokes.push_back(Detail(Mirrored(right), closed));
}

const Line kEar = {{59.2, 17.5}, {61, 18.5}, {61.2, 22.5}, {59.6, 25.5}};

BodyFigure Front() {
    BodyFigure f;
    f.strokes.push_back(Outline(Silhouette()));
    f.strokes.push_back(Outline(Oval(50, 21, 9.5, 12.5, 16)));
    AddPair(f, kEar);
    AddPair(f, {{52.5, 19.5}, {54, 19}, {55.8, 19.6}});                     // eye
    AddPair(f, {{52, 45}, {60, 45.8}, {70, 47.5}});                         // collarbone
    AddPair(f, Oval(60, 66, 0.9, 0.9, 8), true);                            // nipple
    AddPair(f, {{56.5, 153}, {59.5, 151.5}, {62.5, 153}});                  // knee
    f.strokes.push_back(Detail({{50, 21}, {49, 26}, {50.6, 26.6}}));        // nose
    f.strokes.push_back(Detail({{47.2, 29.6}, {50, 30.3}, {52.8, 29.6}}));  // mouth
    f.strokes.push_back(Detail(Oval(50, 92, 0.9, 1.1, 8), true));           // navel
    f.strokes.push_back(Detail({{47, 116}, {50, 120}, {53, 116}}));         // groin
    return f;
}

BodyFigure Back() {
    BodyFigure f;
    f.strokes.push_back(Outline(Silhouette()));
    f.strokes.push_back(Outline(Oval(50, 21, 9.5, 12.5, 16)));
    AddPair(f, kEar);
    f.strokes.push_back(Detail({{50, 38}, {50, 70}, {50, 112}}));          // spine
    f.strokes.push_back(Detail({{50, 112}, {50, 123}}));                   // cleft
    AddPair(f, {{53, 50}, {63, 49}, {66, 53}, {60, 66}, {55, 56}}, true);  // shoulder blade
    AddPair(f, {{51.5, 123.5}, {60, 126}, {67.5, 123}});                   // buttock fold
    AddPair(f, {{55.5, 156}, {59, 157}, {62.5, 156}});                     // knee crease
    f.strokes.push_back(Detail({{41.5, 15}, {50, 11}, {58.5, 15}}));       // hair line
    return f;
}

// The side figure is drawn from narrow points and widened about the middle.
constexpr double kSideWidening = 1.5;
BodyPoint Widened(BodyPoint p) { return {50 + (p.x - 50) * kSideWidening, p.y}; }
Line Widened(Line line) {
    for (BodyPoint& p : line) p = Widened(p);
    return line;
}

BodyFigure Side() {
    BodyFigure f;
    f.strokes.push_back(
        Outline({{50, 7},   {42, 10},  {39, 16},  {38, 21},  {36, 25},  {38.5, 27}, {39, 30},
                 {40, 33},  {44, 35},  {46, 37},  {46, 43},  {44, 48},  {43, 60},   {44, 75},
                 {46, 90},  {45, 100}, {46, 110}, {47, 120}, {46, 135}, {46, 152},  {47, 158},
                 {47, 175}, {47, 188}, {42, 194}, {38, 197}, {38, 199}, {53, 199},  {55, 196},
                 {53, 188}, {54, 172}, {52, 155}, {55, 135}, {58, 118}, {55, 105},  {53, 90},
                 {55, 70},  {57, 50},  {55, 40},  {57, 33},  {61, 25},  {60, 13}}));
    f.strokes.push_back({Kind::kLimb,
                         true,
                         {{49, 46},
                          {54, 47},
                          {55, 60},
                          {55, 80},
                          {54.5, 93},
                          {53, 110},
                          {52, 125},
                          {52.5, 133},
                          {51, 140},
                          {47.5, 141},
                          {45.5, 134},
                          {46, 125},
                          {46.5, 110},
                          {46.5, 93},
                          {46, 80},
                          {45.5, 60},
                          {46, 50}}});
    f.strokes.push_back(
        Detail({{51, 18}, {53.5, 17.5}, {54.5, 21}, {53.5, 26}, {51.5, 26.5}, {50.8, 22}},
               true));                                                    // ear
    f.strokes.push_back(Detail({{39.6, 20}, {41, 19.6}, {42.2, 20.2}}));  // eye
    f.strokes.push_back(Detail({{49.5, 189.5}, {50.5, 188}, {51.5, 189.5}, {50.5, 191}},
                               true));                                   // ankle bone
    f.strokes.push_back(Detail({{47.5, 154}, {49, 152}, {50.5, 154}}));  // knee
    for (BodyStroke& s : f.strokes) s.points = Widened(s.points);
    return f;
}

struct CourseData {
    BodyView view;
    std::vector<Line> lines;
    BodyPoint point;
    CoursePoint first;
    CoursePoint last;
};

// The courses, textbook level: the superficial line of each meridian from its first to its
// last point, through the points that shape it.
CourseData Course(int m) {
    using V = BodyView;
    switch (m) {
        case 1:  // LU: chest below the collarbone, radial edge of the arm's front, thumb
            return {V::kFront,
                    {{{63, 53},
                      {68, 55},
                      {75, 63},
                      {78.5, 75},
                      {81.2, 94.5},
                      {85, 108},
                      {88.6, 121},
                      {89.6, 126.8},
                      {92.5, 131.5},
                      {95.6, 139.2}}},
                    {89.6, 126.8},
                    {"LU1", {63, 53}},
                    {"LU11", {95.6, 139.2}}};
        case 2:  // PC: beside the nipple, middle of the arm's front, middle finger
            return {V::kFront,
                    {{{62, 65},
                      {66, 62.5},
                      {69.8, 64},
                      {73, 75},
                      {76, 86},
                      {79.2, 95.5},
                      {82.5, 110},
                      {86.3, 121.5},
                      {87.8, 127.2},
                      {89.5, 140},
                      {90.5, 154}}},
                    {87.8, 127.2},
                    {"PC1", {62, 65}},
                    {"PC9", {90.5, 154}}};
        case 3:  // HT: armpit, ulnar edge of the arm's front, little finger
            return {V::kFront,
                    {{{70, 62.5},
                      {72.5, 75},
                      {76.2, 95.5},
                      {80.6, 110},
                      {85.8, 127.6},
                      {86.8, 140},
                      {87.9, 152.8}}},
                    {85.8, 127.6},
                    {"HT1", {70, 62.5}},
                    {"HT9", {87.9, 152.8}}};
        case 4:  // SI: little finger, back of the arm, shoulder blade, neck, in front of the ear
            return {V::kBack,
                    {{{88.3, 152.6},
                      {86.2, 143},
                      {85.3, 131.5},
                      {84.2, 123.5},
                      {80.5, 112},
                      {76.3, 95},
                      {73, 80},
                      {70, 63},
                      {70, 56},
                      {62, 58},
                      {63.5, 51},
                      {57.5, 51.5},
                      {58, 47},
                      {55, 44},
                      {55, 38},
                      {54.2, 32.5},
                      {58.8, 24}}},
                    {85.3, 131.5},
                    {"SI1", {88.3, 152.6}},
                    {"SI19", {58.8, 24}}};
        case 5:  // TE: ring finger, back of the wrist and forearm, shoulder, round the ear
            return {V::kBack,
                    {{{89.6, 153.5},
                      {88.3, 141},
                      {88, 127.3},
                      {86.5, 120},
                      {83.5, 108},
                      {79.5, 93},
                      {77.5, 78},
                      {76, 62},
                      {74, 51.5},
                      {64, 47.5},
                      {55, 40},
                      {56.2, 30},
                      {57.8, 27},
                      {58.8, 20},
                      {58.5, 16.2}}},
                    {88, 127.3},
                    {"TE1", {89.6, 153.5}},
                    {"TE20", {58.5, 16.2}}};
        case 6:  // LI: index finger, radial edge of the arm, shoulder, neck, beside the nose
            return {V::kFront,
                    {{{93.6, 152.5},
                      {94.2, 146},
                      {93.3, 137.5},
                      {90.4, 125.3},
                      {86.8, 112},
                      {84.6, 100},
                      {82.8, 93.5},
                      {79.8, 78},
                      {78, 62},
                      {74.5, 51},
                      {68, 46.5},
                      {59, 44.2},
                      {54.6, 36},
                      {53.5, 30},
                      {50, 29.3},
                      {46.8, 27}}},
                    {90.4, 125.3},
                    {"LI1", {93.6, 152.5}},
                    {"LI20", {46.8, 27}}};
        case 7:  // SP: big toe, inside of the foot and leg, front of the thigh, belly, chest
            return {V::kFront,
                    {{{55.2, 198.5},
                      {54.4, 195},
                      {54.6, 189.5},
                      {54.2, 178},
                      {53.8, 158},
                      {55, 140},
                      {58.5, 121},
                      {61, 110},
                      {61.5, 92},
                      {62.5, 80},
                      {63.5, 68},
                      {63.5, 55},
                      {65.5, 72}}},
                    {54.4, 195},
                    {"SP1", {55.2, 198.5}},
                    {"SP21", {65.5, 72}}};
        case 8:  // LR: big toe, top of the foot, inside of the leg and thigh, groin, ribs
            return {V::kFront,
                    {{{57, 198.8},
                      {57, 194.5},
                      {55, 189.5},
                      {54.3, 176},
                      {53.9, 165},
                      {53.6, 155.5},
                      {54.5, 140},
                      {55.5, 128},
                      {56.5, 121},
                      {52.5, 116.5},
                      {55, 108},
                      {64, 93},
                      {60, 75}}},
                    {57, 194.5},
                    {"LR1", {57, 198.8}},
                    {"LR14", {60, 75}}};
        case 9:  // KI: sole, behind the inner ankle, inside of the leg, belly and chest
            return {V::kFront,
                    {{{56.2, 199},
                      {54.1, 195.5},
                      {54, 191.5},
                      {53.9, 186},
                      {53.8, 172},
                      {53.4, 155},
                      {53, 138},
                      {51.2, 121},
                      {51.5, 108},
                      {51.6, 92},
                      {51.6, 78},
                      {54.5, 72},
                      {54.5, 58},
                      {54.3, 47.5}}},
                    {54, 191.5},
                    {"KI1", {56.2, 199}},
                    {"KI27", {54.3, 47.5}}};
        case 10:  // BL: over the head, two lines down the back, back of the leg, little toe
            return {V::kBack,
                    {{{53, 10},
                      {53, 22},
                      {53.5, 35.5},
                      {54.5, 44},
                      {54.5, 70},
                      {54.5, 90},
                      {54.5, 105},
                      {52.5, 113},
                      {51.5, 121},
                      {57, 124},
                      {58.5, 140},
                      {58.8, 155.5},
                      {58.8, 170},
                      {60.5, 182},
                      {61.5, 188.5},
                      {62.5, 192.5},
                      {63.9, 195.6},
                      {62.8, 198.8}},
                     {{54.5, 44}, {58.5, 47}, {58.5, 100}, {58, 118}, {60.5, 138}, {58.8, 155.5}}},
                    {63.9, 195.6},
                    {"", {53, 10}},
                    {"BL67", {62.8, 198.8}}};
        case 11:  // GB: outer corner of the eye, side of the head, flank, hip, outside of the leg
            return {
                V::kSide,
                {{{42, 20.5},  {49.5, 24.5}, {46.5, 13},    {52.5, 12},   {57, 16.5}, {55.8, 26.5},
                  {50, 11.5},  {42.5, 15},   {45, 10.8},    {53.5, 10.8}, {56.5, 31}, {53, 46.5},
                  {52.5, 58},  {51.5, 64},   {48.5, 76},    {52.5, 88},   {51.5, 96}, {48.5, 108},
                  {51.5, 114}, {55.5, 119},  {51.5, 135},   {51.5, 150},  {51, 159},  {51, 175},
                  {50.5, 184}, {48.5, 191},  {44.5, 194.5}, {40, 197.5}}},
                {48.5, 191},
                {"GB1", {42, 20.5}},
                {"GB44", {40, 197.5}}};
        default:  // ST: face, neck, chest, belly, front of the thigh and leg, second toe
            return {V::kFront,
                    {{{54, 23.5}, {53.8, 28.5}, {54.5, 31}, {56.5, 29.5}, {58.2, 25}, {56, 13}},
                     {{54.5, 31},
                      {54.5, 37},
                      {54, 42.5},
                      {58, 45.5},
                      {60, 49},
                      {60, 60},
                      {60, 66},
                      {60, 72},
                      {56, 80},
                      {56, 92},
                      {56, 118},
                      {60, 127},
                      {61, 140},
                      {60.5, 156},
                      {61.5, 162},
                      {61, 176},
                      {58.5, 189.5},
                      {58.5, 194.5},
                      {58, 199}}},
                    {58.5, 194.5},
                    {"ST1", {54, 23.5}},
                    {"ST45", {58, 199}}};
    }
}

// "肺经" stays, "心包" becomes "心包经".
std::string ChannelName(const MeridianRow& row) {
    std::string name(row.channel);
    name += row.shortName;
    const std::string_view jing = "经";
    if (row.shortName.size() < jing.size() ||
        row.shortName.substr(row.shortName.size() - jing.size()) != jing) {
        name += jing;
    }
    return name;
}

double SegmentDistance(BodyPoint p, BodyPoint a, BodyPoint b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

}  // namespace

const BodyFigure& BodyFigureOf(BodyView view) {
    static const BodyFigure front = Front();
    static const BodyFigure back = Back();
    static const BodyFigure side = Side();
    switch (view) {
        case BodyView::kBack:
            return back;
        case BodyView::kSide:
            return side;
        default:
            return front;
    }
}

MeridianPicture DescribeMeridianPicture(int m) {
    const MeridianRow& row = Meridian(m);
    CourseData data = Course(m);
    if (data.view == BodyView::kSide) {
        for (Line& line : data.lines) line = Widened(line);
        data.point = Widened(data.point);
        data.first.at = Widened(data.first.at);
        data.last.at = Widened(data.last.at);
    }
    MeridianPicture picture;
    picture.meridian = m;
    picture.view = data.view;
    picture.title = ChannelName(row) + " (" + std::string(row.code) + ")";
    picture.course = std::move(data.lines);
    picture.point = data.point;
    picture.label = std::string(row.sourcePoint);
    picture.first = data.first;
    picture.last = data.last;
    return picture;
}

std::string MeridianPictureFileName(int m) { return std::string(Meridian(m).code) + ".png"; }

double DistanceToCourse(const MeridianPicture& picture, BodyPoint p) {
    double best = 1e9;
    for (const Line& line : picture.course) {
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            best = std::min(best, SegmentDistance(p, line[i], line[i + 1]));
        }
    }
    return best;
}

bool InsideOutline(const BodyStroke& outline, BodyPoint p) {
    bool inside = false;
    const Line& v = outline.points;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x) {
            inside = !inside;
        }
    }
    return inside;
}

}  // namespace olva

#include "tools/programmepicture.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "model/meridiantable.h"

namespace olva::tools {
namespace {

struct Point {
    double x, y;
};

constexpr Rgb kPaper{255, 255, 255};
constexpr Rgb kSkin{243, 236, 226};
constexpr Rgb kOutline{150, 140, 130};
constexpr Rgb kFaint{205, 200, 196};

// Element colours: wood, fire, earth, metal, water.
constexpr Rgb kWood{20, 140, 60};
constexpr Rgb kFire{205, 40, 40};
constexpr Rgb kEarth{190, 130, 0};
constexpr Rgb kMetal{90, 100, 130};
constexpr Rgb kWater{30, 70, 200};

void Blend(Bitmap& b, int x, int y, Rgb c, double coverage) {
    if (x < 0 || y < 0 || x >= b.width || y >= b.height || coverage <= 0) return;
    coverage = std::min(coverage, 1.0);
    const Rgb o = b.At(x, y);
    auto mix = [coverage](int from, int to) {
        return static_cast<std::uint8_t>(std::lround(from + (to - from) * coverage));
    };
    b.Set(x, y, Rgb{mix(o.r, c.r), mix(o.g, c.g), mix(o.b, c.b)});
}

double SegmentDistance(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

// The left arm runs from the shoulder to the wrist; the hand meridians follow it.
constexpr Point kShoulder{86, 84};
constexpr Point kWrist{42, 182};

// A point along the left arm: t = 0 at the shoulder, 1 at the wrist, offset across it
// (positive towards the body's midline below the arm).
Point ArmPoint(double t, double offset) {
    const double dx = kWrist.x - kShoulder.x, dy = kWrist.y - kShoulder.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    const double nx = dy / len, ny = -dx / len;
    return {kShoulder.x + t * dx + offset * nx, kShoulder.y + t * dy + offset * ny};
}

// The body as a signed distance (negative inside): head, neck, trunk, arms and legs.
double BodyDistance(Point p) {
    struct Capsule {
        Point a, b;
        double r;
    };
    static const Capsule parts[] = {
        {{120, 40}, {120, 40}, 21},    // head
        {{120, 58}, {120, 72}, 9},     // neck
        {{108, 86}, {108, 150}, 19},   // trunk, left half
        {{132, 86}, {132, 150}, 19},   // trunk, right half
        {{110, 160}, {130, 160}, 20},  // pelvis
        {kShoulder, kWrist, 9},        // left arm
        {{240 - kShoulder.x, kShoulder.y}, {240 - kWrist.x, kWrist.y}, 9},  // right arm
        {{kWrist.x - 1, kWrist.y + 4}, {kWrist.x - 4, kWrist.y + 20}, 7},  // left hand
        {{241 - kWrist.x, kWrist.y + 4}, {244 - kWrist.x, kWrist.y + 20}, 7},  // right hand
        {{108, 170}, {102, 292}, 12},  // left leg
        {{132, 170}, {138, 292}, 12},  // right leg
    };
    double d = 1e9;
    for (const Capsule& c : parts) d = std::min(d, SegmentDistance(p, c.a, c.b) - c.r);
    return d;
}

void DrawBody(Bitmap& b) {
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) {
            const double d = BodyDistance({x + 0.5, y + 0.5});
            if (d < 0.5) Blend(b, x, y, kSkin, std::clamp(0.5 - d, 0.0, 1.0));
            // A thin outline along the edge.
            Blend(b, x, y, kOutline, std::clamp(1.2 - std::abs(d), 0.0, 1.0) * 0.8);
        }
    }
}

void DrawPath(Bitmap& b, const std::vector<Point>& path, double width, Rgb colour) {
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const Point a = path[i], c = path[i + 1];
        const int x0 = static_cast<int>(std::floor(std::min(a.x, c.x) - width - 1));
        const int x1 = static_cast<int>(std::ceil(std::max(a.x, c.x) + width + 1));
        const int y0 = static_cast<int>(std::floor(std::min(a.y, c.y) - width - 1));
        const int y1 = static_cast<int>(std::ceil(std::max(a.y, c.y) + width + 1));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const double d = SegmentDistance({x + 0.5, y + 0.5}, a, c) - width / 2;
                // Blending each segment on its own would darken the joints: take the
                // strongest coverage only where the colour is not there yet.
                const double coverage = std::clamp(0.5 - d, 0.0, 1.0);
                if (coverage <= 0 || x < 0 || y < 0 || x >= b.width || y >= b.height) continue;
                if (b.At(x, y) == colour) continue;
                Blend(b, x, y, colour, coverage);
            }
        }
    }
}

// The path of each meridian on the left half of the figure (the viewer's left), in table
// order LU PC HT SI TE LI SP LR KI BL GB ST; the right half is its mirror.
const std::array<std::vector<Point>, kMeridianCount>& Paths() {
    static const std::array<std::vector<Point>, kMeridianCount> paths = {{
        {{104, 86}, ArmPoint(0.05, 6), ArmPoint(0.5, 6), ArmPoint(1.08, 4)},     // LU
        {{112, 98}, ArmPoint(0.1, 3), ArmPoint(0.55, 3), ArmPoint(1.12, 1)},     // PC
        {{106, 106}, ArmPoint(0.15, 0), ArmPoint(0.6, 0), ArmPoint(1.1, -2)},    // HT
        {ArmPoint(1.08, -8), ArmPoint(0.5, -7), ArmPoint(0, -8), {98, 62}, {108, 46}},   // SI
        {ArmPoint(1.12, -5), ArmPoint(0.5, -5), ArmPoint(0, -6), {102, 56}, {104, 34}},  // TE
        {ArmPoint(1.14, -2), ArmPoint(0.5, -2), ArmPoint(0, -3), {108, 64}, {114, 50}},  // LI
        {{104, 290}, {108, 236}, {112, 176}, {104, 120}, {98, 86}},  // SP
        {{108, 292}, {112, 236}, {116, 180}, {110, 130}},         // LR
        {{110, 288}, {116, 232}, {118, 170}, {116, 92}},          // KI
        {{94, 292}, {94, 230}, {92, 170}, {96, 70}, {112, 24}},   // BL
        {{96, 290}, {98, 228}, {96, 168}, {88, 110}, {100, 36}},  // GB
        {{100, 292}, {104, 230}, {104, 168}, {108, 100}, {114, 50}},  // ST
    }};
    return paths;
}

Rgb ElementColour(int m) {
    switch (m) {
        case 1: case 6: return kMetal;   // LU LI
        case 2: case 3: case 4: case 5: return kFire;  // PC HT SI TE
        case 7: case 12: return kEarth;  // SP ST
        case 8: case 11: return kWood;   // LR GB
        default: return kWater;          // KI BL
    }
}

std::vector<Point> Mirror(const std::vector<Point>& path) {
    std::vector<Point> m = path;
    for (Point& p : m) p.x = kProgrammePictureWidth - p.x;
    return m;
}

// A 5 x 7 pixel font for the capital letters of the meridian codes.
const std::array<std::uint8_t, 7>* Glyph(char c) {
    static const std::array<std::uint8_t, 7> B{0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E};
    static const std::array<std::uint8_t, 7> C{0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E};
    static const std::array<std::uint8_t, 7> E{0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F};
    static const std::array<std::uint8_t, 7> G{0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F};
    static const std::array<std::uint8_t, 7> H{0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11};
    static const std::array<std::uint8_t, 7> I{0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E};
    static const std::array<std::uint8_t, 7> K{0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11};
    static const std::array<std::uint8_t, 7> L{0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F};
    static const std::array<std::uint8_t, 7> P{0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10};
    static const std::array<std::uint8_t, 7> R{0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11};
    static const std::array<std::uint8_t, 7> S{0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E};
    static const std::array<std::uint8_t, 7> T{0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04};
    static const std::array<std::uint8_t, 7> U{0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E};
    switch (c) {
        case 'B': return &B;
        case 'C': return &C;
        case 'E': return &E;
        case 'G': return &G;
        case 'H': return &H;
        case 'I': return &I;
        case 'K': return &K;
        case 'L': return &L;
        case 'P': return &P;
        case 'R': return &R;
        case 'S': return &S;
        case 'T': return &T;
        case 'U': return &U;
        default: return nullptr;
    }
}

// Draws text at (x, y) with each font pixel `scale` pixels wide; returns the x after it.
int DrawText(Bitmap& b, int x, int y, const std::string& text, Rgb colour, int scale) {
    for (char c : text) {
        if (const auto* glyph = Glyph(c)) {
            for (int row = 0; row < 7; ++row) {
                for (int col = 0; col < 5; ++col) {
                    if (!((*glyph)[row] & (0x10 >> col))) continue;
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx)
                            Blend(b, x + col * scale + dx, y + row * scale + dy, colour, 1.0);
                }
            }
        }
        x += 6 * scale;
    }
    return x;
}

}  // namespace

Bitmap DrawProgrammePicture(const std::vector<std::string>& meridianCodes) {
    Bitmap b = MakeBitmap(kProgrammePictureWidth, kProgrammePictureHeight, kPaper);
    DrawBody(b);
    std::vector<int> chosen;
    for (const std::string& code : meridianCodes) {
        const int m = MeridianByCode(code);
        if (m > 0 && std::find(chosen.begin(), chosen.end(), m) == chosen.end()) {
            chosen.push_back(m);
        }
    }
    const auto& paths = Paths();
    for (int m = 1; m <= kMeridianCount; ++m) {
        if (std::find(chosen.begin(), chosen.end(), m) != chosen.end()) continue;
        DrawPath(b, paths[m - 1], 1.0, kFaint);
        DrawPath(b, Mirror(paths[m - 1]), 1.0, kFaint);
    }
    for (int m : chosen) {
        DrawPath(b, paths[m - 1], 3.2, ElementColour(m));
        DrawPath(b, Mirror(paths[m - 1]), 3.2, ElementColour(m));
    }
    // The codes of the programme's meridians, centred under the figure.
    std::string legend;
    for (int m : chosen) {
        if (!legend.empty()) legend += ' ';
        legend += std::string(Meridian(m).code);
    }
    const int scale = 2;
    int x = (kProgrammePictureWidth - static_cast<int>(legend.size()) * 6 * scale) / 2;
    const int y = kProgrammePictureHeight - 7 * scale - 6;
    for (int m : chosen) {
        x = DrawText(b, x, y, std::string(Meridian(m).code), ElementColour(m), scale) + 6 * scale;
    }
    return b;
}

}  // namespace olva::tools

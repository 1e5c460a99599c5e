#include "charts/backgroundpicture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace olva {

std::string BackgroundPictureFileName(BackgroundPicture picture) {
    switch (picture) {
        case BackgroundPicture::kYinYang:
            return "ovbkmc.msi";
        case BackgroundPicture::kQiBlood:
            return "ovbkmb.msi";
        case BackgroundPicture::kMeridianClock:
            return "ovbkma.msi";
        case BackgroundPicture::kEnergyBalance:
            return "ovbkmg.msi";
    }
    return {};
}

std::string BackgroundPicturePath(const std::string& programFolder, BackgroundPicture picture) {
    std::string folder = programFolder;
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    return folder + "DATA/" + BackgroundPictureFileName(picture);
}

const Bitmap* FilePictureSource::Picture(BackgroundPicture picture, std::string* error) {
    auto found = loaded_.find(picture);
    if (found != loaded_.end()) return &found->second;
    BitmapReadResult r = ReadBitmapFile(BackgroundPicturePath(folder_, picture));
    if (!r.ok) {
        if (error) *error = r.error;
        return nullptr;
    }
    return &loaded_.emplace(picture, std::move(r.bitmap)).first->second;
}

namespace {

constexpr Rgb kPaper{255, 255, 255};

// Mixes a pale tint into the pixel by coverage 0 ... 1.
void Tint(Bitmap& b, int x, int y, Rgb tint, double coverage) {
    if (x < 0 || y < 0 || x >= b.width || y >= b.height || coverage <= 0) return;
    coverage = std::min(coverage, 1.0);
    const Rgb c = b.At(x, y);
    auto mix = [coverage](int from, int to) {
        return static_cast<std::uint8_t>(std::lround(from + (to - from) * coverage));
    };
    b.Set(x, y, Rgb{mix(c.r, tint.r), mix(c.g, tint.g), mix(c.b, tint.b)});
}

// Soft-edged coverage of a signed distance (negative inside).
double Cover(double distance) { return std::clamp(0.5 - distance, 0.0, 1.0); }

void Ring(Bitmap& b, double cx, double cy, double r, double thick, Rgb tint) {
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            const double d = std::abs(std::hypot(x - cx, y - cy) - r) - thick / 2;
            Tint(b, x, y, tint, Cover(d));
        }
}

void Disc(Bitmap& b, double cx, double cy, double r, Rgb tint) {
    for (int y = std::max(0, int(cy - r - 1)); y < std::min(b.height, int(cy + r + 2)); ++y)
        for (int x = std::max(0, int(cx - r - 1)); x < std::min(b.width, int(cx + r + 2)); ++x)
            Tint(b, x, y, tint, Cover(std::hypot(x - cx, y - cy) - r));
}

// The taiji: a pale dark half and a pale light half with the two small eyes.
Bitmap YinYangPicture() {
    Bitmap b = MakeBitmap(400, 400, kPaper);
    const double c = 200, r = 180;
    const Rgb dark{214, 222, 240}, light{246, 240, 226};
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            const double dx = x - c, dy = y - c;
            const double inside = Cover(std::hypot(dx, dy) - r);
            if (inside <= 0) continue;
            bool darkSide = dx > 0;
            if (std::hypot(dx, dy + r / 2) < r / 2) darkSide = false;
            if (std::hypot(dx, dy - r / 2) < r / 2) darkSide = true;
            Tint(b, x, y, darkSide ? dark : light, inside);
        }
    Disc(b, c, c - r / 2, r / 7, dark);
    Disc(b, c, c + r / 2, r / 7, light);
    Ring(b, c, c, r, 3, Rgb{200, 206, 224});
    return b;
}

// Two pale flowing waves, one warm for blood and one cool for qi, inside a ring.
Bitmap QiBloodPicture() {
    Bitmap b = MakeBitmap(400, 400, kPaper);
    const double c = 200, r = 180;
    Ring(b, c, c, r, 3, Rgb{226, 206, 206});
    const Rgb warm{247, 218, 218}, cool{214, 232, 246};
    for (int x = 0; x < b.width; ++x) {
        const double t = (x - c) / r;
        if (std::abs(t) >= 1) continue;
        const double half = std::sqrt(1 - t * t) * r;
        const double wave = std::sin(t * std::numbers::pi * 1.5) * r * 0.28;
        for (int y = 0; y < b.height; ++y) {
            const double dy = y - c;
            if (std::abs(dy) > half) continue;
            const double dWarm = std::abs(dy - wave - r * 0.22) - r * 0.14;
            const double dCool = std::abs(dy + wave + r * 0.22) - r * 0.14;
            Tint(b, x, y, warm, Cover(dWarm));
            Tint(b, x, y, cool, Cover(dCool));
        }
    }
    return b;
}

// A pale clock face: twelve hour marks in a ring.
Bitmap ClockPicture() {
    Bitmap b = MakeBitmap(440, 440, kPaper);
    const double c = 220, r = 200;
    Ring(b, c, c, r, 4, Rgb{210, 220, 236});
    Ring(b, c, c, r * 0.62, 2, Rgb{226, 232, 242});
    for (int h = 0; h < 12; ++h) {
        const double a = h * std::numbers::pi / 6;
        Disc(b, c + std::sin(a) * r * 0.85, c - std::cos(a) * r * 0.85, h % 3 == 0 ? 9 : 5,
             Rgb{206, 216, 236});
    }
    return b;
}

// Five pale petals around a centre, one per balance figure.
Bitmap EnergyBalancePicture() {
    Bitmap b = MakeBitmap(400, 400, kPaper);
    const double c = 200, r = 170;
    for (int k = 0; k < 5; ++k) {
        const double a = k * 2 * std::numbers::pi / 5;
        Disc(b, c + std::sin(a) * r * 0.5, c - std::cos(a) * r * 0.5, r * 0.42,
             Rgb{236, 244, 230});
    }
    Ring(b, c, c, r, 3, Rgb{214, 230, 206});
    return b;
}

}  // namespace

Bitmap DrawBackgroundPicture(BackgroundPicture picture) {
    switch (picture) {
        case BackgroundPicture::kYinYang:
            return YinYangPicture();
        case BackgroundPicture::kQiBlood:
            return QiBloodPicture();
        case BackgroundPicture::kMeridianClock:
            return ClockPicture();
        case BackgroundPicture::kEnergyBalance:
            return EnergyBalancePicture();
    }
    return MakeBitmap(1, 1, kPaper);
}

}  // namespace olva

#include "measuring/gauge.h"

#include <algorithm>
#include <cmath>

#include "charts/chartkit.h"

namespace olva::measuring {
namespace {

constexpr Colour kGridGreen{26, 204, 0};
constexpr Colour kGridOlive{128, 128, 0};
constexpr Colour kFrameBlue{194, 206, 255};
constexpr int kTick = 5;

}  // namespace

GaugeFrame MakeGaugeFrame(int width, int height, int pointMs) {
    GaugeFrame f;
    const int w = std::max(1, width - kGaugeLeft);
    const int h = std::max(1, height - kGaugeBottom);
    using Style = GaugeLine::Style;
    for (int i = 1; i <= 24; ++i) {
        const int x = Round(i * w / 25.0) + kGaugeLeft;
        f.lines.push_back({x, 3, x, h - 3, Style::kDotted,
                           (i == 5 || i == 20) ? kGridOlive : kGridGreen, 1});
    }
    for (int i = 1; i <= 5; ++i) {
        const int y = Round(i * h / 6.0);
        f.lines.push_back({35, y, w + 29, y, Style::kDotted, kGridGreen, 1});
    }
    const int cx = Round(12.5 * w / 25.0) + kGaugeLeft;
    const int cy = Round(3.0 * h / 6.0);
    f.lines.push_back({cx, 0, cx, h, Style::kSolid, kGridGreen, 1});
    f.lines.push_back({kGaugeLeft, cy, w + kGaugeLeft, cy, Style::kSolid, kGridGreen, 1});
    for (int i = 0; i < 125; ++i) {
        const int x = Round(i * w / 125.0) + kGaugeLeft;
        f.lines.push_back({x, cy - kTick / 2, x, cy + kTick / 2, Style::kSolid, kGridGreen, 1});
    }
    for (int i = 0; i < 30; ++i) {
        const int y = Round(i * h / 30.0);
        f.lines.push_back({cx - kTick / 2, y, cx + kTick / 2, y, Style::kSolid, kGridGreen, 1});
    }
    f.lines.push_back({kGaugeLeft, 0, w + kGaugeLeft, h, Style::kFrame, kFrameBlue, 3});

    static const char* const kLevels[] = {"  +30", "  +20", "  +10", " 0 uA",
                                          "  -10", "  -20", "  -30"};
    for (int i = 0; i < 7; ++i) {
        f.labels.push_back({0, Round(i * h / 6.0), GaugeLabel::Anchor::kLeftMiddle, kLevels[i]});
    }
    f.labels.push_back({kGaugeLeft, h + 1, GaugeLabel::Anchor::kTopLeft, "0 Sec"});
    if (pointMs > 0) {
        double step = 2.0;
        int n = pointMs / 2000;
        if (pointMs <= 5900) {
            step = 0.5;
            n = pointMs / 500;
        } else if (pointMs <= 10900) {
            step = 1.0;
            n = pointMs / 1000;
        }
        if (n > 0) {
            for (int d = 1; d < n; ++d) {
                f.labels.push_back({d * (w / n) + kGaugeLeft, h + 1,
                                    GaugeLabel::Anchor::kTopCentre, FormatFixed(d * step, 5, 1)});
            }
        }
        f.labels.push_back({w + kGaugeLeft, h + 1, GaugeLabel::Anchor::kTopCentre,
                            FormatFixed(pointMs / 1000.0, 5, 1)});
    }
    return f;
}

GaugeScale::GaugeScale(int width, int height, int pointMs)
    : height_(height),
      pointMs_(std::max(1, pointMs)),
      xPerMs_(static_cast<double>(width - kGaugeLeft) / std::max(1, pointMs)),
      yPerUnit_(static_cast<double>(height - kGaugeBottom) / 600.0) {}

GaugePoint GaugeScale::Origin() const { return {kGaugeLeft, height_ - kGaugeBottom}; }

GaugePoint GaugeScale::Approach(double elapsedMs) const {
    return {Round(elapsedMs * xPerMs_) + kGaugeLeft, Round((600.0 - elapsedMs) * yPerUnit_)};
}

GaugePoint GaugeScale::Deviation(int timeBarPercent, double readingCounts, double referenceCounts,
                                 double countsPerMicroAmp) const {
    const double units = countsPerMicroAmp > 0
                             ? (readingCounts - referenceCounts) / countsPerMicroAmp * 10.0
                             : 0.0;
    int y = Round(300.0 * yPerUnit_ - yPerUnit_ * units);
    y = std::clamp(y, 0, std::max(0, height_));
    const int x =
        Round(pointMs_ / 100.0 * timeBarPercent * xPerMs_ + 50.0 * xPerMs_) + kGaugeLeft;
    return {x, y};
}

}  // namespace olva::measuring

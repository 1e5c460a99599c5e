#pragma once
// The gauge "测量平衡图": its frame (grid lines, ticks, labels) and where the trace of a
// point goes. The y axis spans -30 ... +30 µA around the reference, ten units to the
// microampere; the x axis spans the duration of the point.

#include <string>
#include <vector>

#include "measuring/measuringrules.h"

namespace olva::measuring {

inline constexpr int kGaugeLeft = 32;    // x origin: the labels sit left of it
inline constexpr int kGaugeBottom = 15;  // the time labels sit below the plot

struct GaugeLine {
    enum class Style { kDotted, kSolid, kFrame };
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Style style = Style::kSolid;
    Colour colour;
    int width = 1;
};

struct GaugeLabel {
    enum class Anchor {
        kLeftMiddle,  // (x, y) is the middle of the label's left edge: the level labels
        kTopLeft,     // the top left corner: "0 Sec"
        kTopCentre,   // the middle of the top edge: the time labels
    };
    int x = 0;
    int y = 0;
    Anchor anchor = Anchor::kLeftMiddle;
    std::string text;
};

struct GaugeFrame {
    std::vector<GaugeLine> lines;
    std::vector<GaugeLabel> labels;
};

// The empty gauge of width x height pixels. With pointMs > 0 (a run) the time labels are
// added: every 0.5 s up to 5900 ms, every 1.0 s up to 10900 ms, every 2.0 s above, and the
// total time under the right end.
GaugeFrame MakeGaugeFrame(int width, int height, int pointMs);

struct GaugePoint {
    int x = 0;
    int y = 0;
    friend bool operator==(GaugePoint a, GaugePoint b) { return a.x == b.x && a.y == b.y; }
};

// Scales of a point: x per ms = (width - 32) / T, y per unit = (height - 15) / 600.
class GaugeScale {
public:
    GaugeScale() = default;
    GaugeScale(int width, int height, int pointMs);
    // The trace starts at the bottom left.
    GaugePoint Origin() const;
    // While the reference settles (first 300 ms): a line rising to the centre.
    GaugePoint Approach(double elapsedMs) const;
    // Afterwards: the deviation of a reading from the reference, limited to the gauge.
    GaugePoint Deviation(int timeBarPercent, double readingCounts, double referenceCounts,
                         double countsPerMicroAmp) const;
    double XPerMs() const { return xPerMs_; }
    double YPerUnit() const { return yPerUnit_; }

private:
    int height_ = 0;
    int pointMs_ = 1;
    double xPerMs_ = 0;
    double yPerUnit_ = 0;
};

}  // namespace olva::measuring

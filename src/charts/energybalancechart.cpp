// The energy balance chart: the upper/lower and left/right ratios in a four-quadrant
// field with the normal and warning ranges, and three gauges (yin/yang, body energy,
// autonomic ratio). On paper the 30-pixel inner margin is 6 mm and the other pixel
// offsets follow the frame in proportion.
#include <algorithm>
#include <cmath>
#include <optional>

#include "charts/backgroundpicture.h"
#include "charts/chartformat.h"
#include "charts/chartkit.h"
#include "charts/fullframe.h"
#include "charts/indexcharts.h"
#include "charts/marks.h"

namespace olva {

namespace {

// The plot takes 4 / 5 of the frame's width and 7 / 8 of its height, which leaves the right for
// the two vertical gauges and the bottom for the yin/yang gauge and the values. Positions are
// relative to the frame and pass through f.X and f.Y; the reference to the frame must not outlive
// it.
struct Geometry {
    explicit Geometry(const FullFrame& frame)
        : f(frame),
          PW(frame.W * 4 / 5),
          PH(frame.H * 7 / 8),
          m(frame.paper ? frame.Mm(6) : 30),
          sx(PW - 2 * m),
          sy(PH - 2 * m) {}

    const FullFrame& f;
    double PW, PH;  // plot width and height
    double m;       // inner margin
    double sx, sy;  // length of the ratio scales

    // Ratio scales from 0.3 (right / bottom) to 1.7 (left / top), 1.0 at the cross.
    double XOf(double ratio) const { return m + sx - sx * (ratio - 0.3) / 1.4; }
    double YOf(double ratio) const { return m + sy - sy * (ratio - 0.3) / 1.4; }
    // Body energy 0 ... 140 µA and autonomic ratio 0 ... 5 over the plot height.
    double EOf(double microAmps) const { return m + sy - sy * microAmps / 140; }
    double NOf(double ratio) const { return m + sy - sy * ratio / 5; }
    double CentreX() const { return m + sx / 2; }
    double CentreY() const { return m + sy / 2; }

    double dx(double pixels) const { return f.Dx(pixels); }
    double dy(double pixels) const { return f.Dy(pixels); }
    int X(double relative) const { return f.X(relative); }
    int Y(double relative) const { return f.Y(relative); }
};

// The width is given in screen pixels and passed through f.PenWidth, so lines keep their weight on
// paper.
void SetPen(ChartCanvas& canvas, const FullFrame& f, Rgb colour, int pixels,
            PenStyle style = PenStyle::kSolid) {
    canvas.SetPen(Pen{colour, f.PenWidth(pixels), style});
}

void NoBrush(ChartCanvas& canvas) { canvas.SetBrush(Brush{colours::kWhite, BrushStyle::kNone}); }

void Fill(ChartCanvas& canvas, Rgb colour) { canvas.SetBrush(Brush{colour, BrushStyle::kSolid}); }

void Box(ChartCanvas& canvas, const Geometry& g, double x1, double y1, double x2, double y2) {
    canvas.Rectangle(g.X(x1), g.Y(y1), g.X(x2), g.Y(y2));
}

void Text(ChartCanvas& canvas, const Geometry& g, double x, double y, const std::string& text) {
    canvas.TextOut(g.X(x), g.Y(y), text);
}

// A ratio on the cross scale held inside the plot: at or beyond the ends of the scale
// (1.70 and 0.30) the marker stands 5 pixels from the plot's edge. None for a ratio that
// is not a number.
std::optional<double> HeldRatioPosition(double ratio, double position, double size,
                                        double inset) {
    if (std::isnan(ratio)) return std::nullopt;
    // Beyond the ends the position is taken from the ratio, not from the scaled position: because
    // the scale runs backwards, a high ratio goes to the left or top inset and a low one to the
    // far inset.
    if (ratio >= 1.7) return inset;
    if (ratio <= 0.3) return size - inset;
    return std::clamp(position, inset, size - inset);
}

// No end rule here: the position is clamped to within inset of the plot's edges. An average of 160
// µA maps above the top of the scale and is held 5 pixels below the plot's top.
std::optional<double> HeldPosition(double value, double position, double size, double inset) {
    if (std::isnan(value)) return std::nullopt;
    return std::clamp(position, inset, size - inset);
}

bool DrawPicture(ChartCanvas& canvas, const Geometry& g, const ChartParams& params,
                 ChartResult& result) {
    // Only the screen has the picture; on paper, or when no picture source is set, drawing goes on
    // without it.
    if (g.f.paper || params.pictures == nullptr) return true;
    std::string error;
    const Bitmap* bitmap = params.pictures->Picture(BackgroundPicture::kEnergyBalance, &error);
    // The error is handed back in the result and false makes the caller stop.
    if (bitmap == nullptr) {
        result.drawn = false;
        result.pictureError = error;
        return false;
    }
    // The picture is centred on the cross and set 10 pixels lower, unscaled, as it is drawn only
    // on screen.
    canvas.DrawBitmap(g.X(g.CentreX() - bitmap->width / 2.0),
                      g.Y(g.CentreY() - bitmap->height / 2.0 + 10), *bitmap);
    return true;
}

void DrawFieldFrame(ChartCanvas& canvas, const Geometry& g) {
    NoBrush(canvas);
    // An orange border three wide with a black one two wide over it, both inset by one pixel, give
    // the field a two-coloured edge.
    for (auto [colour, width] : {std::pair{colours::kOrange, 3}, std::pair{colours::kBlack, 2}}) {
        SetPen(canvas, g.f, colour, width);
        Box(canvas, g, g.dx(1), g.dy(1), g.PW - g.dx(1), g.PH - g.dy(1));
    }
    SetPen(canvas, g.f, colours::kBlack, 2);
    Line(canvas, g.X(g.CentreX()), g.Y(g.m), g.X(g.CentreX()), g.Y(g.PH - g.m));
    Line(canvas, g.X(g.m), g.Y(g.CentreY()), g.X(g.PW - g.m), g.Y(g.CentreY()));
}

void DrawRangeBoxes(ChartCanvas& canvas, const Geometry& g, bool male) {
    NoBrush(canvas);
    SetPen(canvas, g.f, colours::kOlive, 1, PenStyle::kDotted);
    // Dotted olive box: the normal range; dotted red box: the warning range. Left/right limits are
    // the same for both sexes; the upper/lower ones are lower for women.
    Box(canvas, g, g.XOf(1.15), g.YOf(male ? 1.20 : 1.10), g.XOf(0.87), g.YOf(male ? 0.87 : 0.77));
    SetPen(canvas, g.f, colours::kRed, 1, PenStyle::kDotted);
    Box(canvas, g, g.XOf(1.35), g.YOf(male ? 1.40 : 1.25), g.XOf(0.67), g.YOf(male ? 0.73 : 0.64));
}

void DrawFieldWords(ChartCanvas& canvas, const Geometry& g) {
    // On paper the words take the size of the scale labels beside them: in the report's
    // size the lower one would cross the frame's bottom edge and the label of 0.3.
    SetFrameFont(canvas, g.f, colours::kBlue, false, 0, g.f.DenseTextSize());
    Text(canvas, g, g.CentreX() - g.dx(9), g.PH - g.dy(20), "-下-");
    Text(canvas, g, g.CentreX() - g.dx(9), g.dy(10), "-上-");
    Text(canvas, g, g.dx(5), g.CentreY() - g.dy(9), g.f.paper ? "左" : "-左-");
    Text(canvas, g, g.PW - g.dx(25), g.CentreY() - g.dy(9), g.f.paper ? "右" : "-右-");

    SetFrameFont(canvas, g.f, colours::kGreen, false, 18, g.f.fontPointSize + 2);
    Text(canvas, g, g.PW - g.dx(36), g.m, "I");
    Text(canvas, g, g.m, g.m, "II");
    Text(canvas, g, g.m, g.PH - 2 * g.m, "III");
    Text(canvas, g, g.PW - g.dx(50), g.PH - 2 * g.m, "IV");
}

void DrawCrossScales(ChartCanvas& canvas, const Geometry& g) {
    const double cx = g.CentreX(), cy = g.CentreY();
    // i = 0 ... 14 gives ratios 0.3 ... 1.7 in steps of 0.1; i = 7 (1.0) is left out since the
    // cross stands there. Grey half ticks at r + 0.05 stop before 1.75.
    for (int i = 0; i <= 14; ++i) {
        if (i == 7) continue;
        const double r = (i + 3) / 10.0;
        SetPen(canvas, g.f, colours::kBlack, 1);
        Line(canvas, g.X(cx - g.dx(6)), g.Y(g.YOf(r)), g.X(cx + g.dx(6)), g.Y(g.YOf(r)));
        Line(canvas, g.X(g.XOf(r)), g.Y(cy - g.dy(6)), g.X(g.XOf(r)), g.Y(cy + g.dy(6)));
        if (i != 14) {
            const double half = r + 0.05;
            SetPen(canvas, g.f, colours::kGrey, 1);
            Line(canvas, g.X(cx - g.dx(4)), g.Y(g.YOf(half)), g.X(cx + g.dx(4)), g.Y(g.YOf(half)));
            Line(canvas, g.X(g.XOf(half)), g.Y(cy - g.dy(4)), g.X(g.XOf(half)), g.Y(cy + g.dy(4)));
        }
        SetFrameFont(canvas, g.f, colours::kMaroon, false, 0, g.f.DenseTextSize());
        const std::string label = FormatFixed(r, 1, 1);
        Text(canvas, g, cx + g.dx(8), g.YOf(r) - g.dy(6), label);
        Text(canvas, g, g.XOf(r) - g.dx(6), cy + g.dy(8), label);
    }
}

void DrawMainMarker(ChartCanvas& canvas, const Geometry& g, const EnergyIndices& e) {
    const auto x = HeldRatioPosition(e.LeftRightRatio, g.XOf(e.LeftRightRatio), g.PW, g.dx(5));
    const auto y = HeldRatioPosition(e.UpperLowerRatio, g.YOf(e.UpperLowerRatio), g.PH, g.dy(5));
    // With either ratio not a number there is no marker.
    if (!x || !y) return;
    // On paper the circle is 2 mm in radius and the rest of the marker follows it.
    const double u = g.f.paper ? g.f.Mm(2) / 12.0 : 1.0;
    SetPen(canvas, g.f, colours::kBlack, 2);
    // The fill follows the worse of the two levels.
    Fill(canvas, MainMarkerColour(e.UpperLowerLevel, e.LeftRightLevel));
    canvas.Ellipse(g.X(*x - 12 * u), g.Y(*y - 12 * u), g.X(*x + 12 * u), g.Y(*y + 12 * u));
    SetPen(canvas, g.f, colours::kBlack, 1);
    Line(canvas, g.X(*x - 3 * u), g.Y(*y), g.X(*x - 23 * u), g.Y(*y));
    Line(canvas, g.X(*x + 3 * u), g.Y(*y), g.X(*x + 23 * u), g.Y(*y));
    Line(canvas, g.X(*x), g.Y(*y - 3 * u), g.X(*x), g.Y(*y - 23 * u));
    Line(canvas, g.X(*x), g.Y(*y + 3 * u), g.X(*x), g.Y(*y + 23 * u));
    SetPen(canvas, g.f, colours::kOrange, 2);
    NoBrush(canvas);
    canvas.Ellipse(g.X(*x - 19 * u), g.Y(*y - 19 * u), g.X(*x + 19 * u), g.Y(*y + 19 * u));
}

void DrawYinYangGauge(ChartCanvas& canvas, const Geometry& g, const EnergyIndices& e) {
    const double PW = g.PW, PH = g.PH, m = g.m;
    auto dy = [&](double p) { return g.dy(p); };
    NoBrush(canvas);
    SetPen(canvas, g.f, colours::kOrange, 3);
    // A horizontal bar under the field, silver on the yin (left) half and white on the yang half,
    // on the same backwards ratio scale as the field.
    Box(canvas, g, m, PH + dy(10), PW - m, PH + dy(30));
    SetPen(canvas, g.f, colours::kBlack, 1);
    Fill(canvas, colours::kSilver);
    Box(canvas, g, m, PH + dy(10), PW / 2, PH + dy(30));
    Fill(canvas, colours::kWhite);
    Box(canvas, g, PW / 2, PH + dy(10), PW - m, PH + dy(30));
    SetPen(canvas, g.f, colours::kBlack, 3);
    // The mid line stands at the rounded half of the plot width, one pixel to the left.
    const double mid = std::round(PW / 2) - g.dx(1);
    Line(canvas, g.X(mid), g.Y(PH + dy(6)), g.X(mid), g.Y(PH + dy(34)));
    // Dotted limits inside the bar: attention at 1.25 and 0.81 (olive), warning at 1.45 and 0.61
    // (red).
    for (auto [ratio, colour] : {std::pair{1.25, colours::kOlive}, std::pair{0.81, colours::kOlive},
                                 std::pair{1.45, colours::kRed}, std::pair{0.61, colours::kRed}}) {
        SetPen(canvas, g.f, colour, 1, PenStyle::kDotted);
        Line(canvas, g.X(g.XOf(ratio)), g.Y(PH + dy(10)), g.X(g.XOf(ratio)), g.Y(PH + dy(30)));
    }
    SetFrameFont(canvas, g.f, colours::kBlue);
    Text(canvas, g, g.dx(7), PH + dy(15), "阴");
    Text(canvas, g, std::round(PW) - g.dx(18), PH + dy(15), "阳");

    SetPen(canvas, g.f, colours::kBlack, 2);
    Line(canvas, g.X(m), g.Y(PH + dy(45)), g.X(PW - m), g.Y(PH + dy(45)));
    // The scale under the bar has the same ticks as the cross scales, 1.0 included here as nothing
    // crosses it.
    for (int i = 0; i <= 14; ++i) {
        const double r = (i + 3) / 10.0;
        SetPen(canvas, g.f, colours::kBlack, 1);
        Line(canvas, g.X(g.XOf(r)), g.Y(PH + dy(45)), g.X(g.XOf(r)), g.Y(PH + dy(55)));
        if (i != 14) {
            SetPen(canvas, g.f, colours::kGrey, 1);
            const double half = g.XOf(r + 0.05);
            Line(canvas, g.X(half), g.Y(PH + dy(45)), g.X(half), g.Y(PH + dy(52)));
        }
        SetFrameFont(canvas, g.f, colours::kMaroon, false, 0, g.f.DenseTextSize());
        Text(canvas, g, g.XOf(r) - g.dx(6), PH + dy(57), FormatFixed(r, 1, 1));
    }

    // A yin/yang ratio that is not a number leaves the gauge without a marker.
    const auto x = HeldRatioPosition(e.YinYangRatio, g.XOf(e.YinYangRatio), PW, g.dx(5));
    if (!x) return;
    SetPen(canvas, g.f, colours::kBlack, 2);
    Fill(canvas, LevelMarkerColour(e.YinYangLevel));
    Box(canvas, g, *x - g.dx(6), PH + dy(9), *x + g.dx(6), PH + dy(31));
    SetPen(canvas, g.f, colours::kOrange, 2);
    NoBrush(canvas);
    Box(canvas, g, *x - g.dx(10), PH + dy(5), *x + g.dx(11), PH + dy(36));
    SetPen(canvas, g.f, colours::kBlack, 1);
    Line(canvas, g.X(*x), g.Y(PH + dy(9)), g.X(*x), g.Y(PH + dy(2)));
    Line(canvas, g.X(*x), g.Y(PH + dy(31)), g.X(*x), g.Y(PH + dy(38)));
}

// Marker of a vertical gauge whose column starts at left (screen PW + 10).
void DrawVerticalMarker(ChartCanvas& canvas, const Geometry& g, double left, double y,
                        Rgb colour) {
    // x lies 10 pixels left of the column, so the filled box from x + 9 to x + 31 overhangs the
    // 20-wide column by about a pixel on each side.
    const double x = left - g.dx(10);  // PW (+ 100 for the autonomic gauge)
    SetPen(canvas, g.f, colours::kBlack, 2);
    Fill(canvas, colour);
    Box(canvas, g, x + g.dx(9), y - g.dy(6), x + g.dx(31), y + g.dy(6));
    SetPen(canvas, g.f, colours::kOrange, 2);
    NoBrush(canvas);
    Box(canvas, g, x + g.dx(5), y - g.dy(10), x + g.dx(36), y + g.dy(11));
    SetPen(canvas, g.f, colours::kBlack, 1);
    Line(canvas, g.X(x + g.dx(9)), g.Y(y), g.X(x + g.dx(1)), g.Y(y));
    Line(canvas, g.X(x + g.dx(31)), g.Y(y), g.X(x + g.dx(38)), g.Y(y));
}

// A band between two scale positions, from the upper one to the lower one.
struct Band {
    double from, to;  // scale positions (top, bottom)
    Rgb colour;
};

// A gauge column: the bands filled without outline, then orange and black outlines, the
// scale line and its ticks.
void DrawGaugeColumn(ChartCanvas& canvas, const Geometry& g, double left,
                     const std::vector<Band>& bands) {
    // With no pen the bands are filled without outline; later bands cover earlier ones, so a chart
    // lists them from the widest (warning, the whole column) to the narrowest (normal).
    const double right = left + g.dx(20);
    canvas.SetPen(Pen{colours::kBlack, 0, PenStyle::kNone});
    for (const Band& b : bands) {
        Fill(canvas, b.colour);
        Box(canvas, g, left, b.from, right, b.to);
    }
    NoBrush(canvas);
    SetPen(canvas, g.f, colours::kOrange, 3);
    Box(canvas, g, left, g.m, right, g.PH - g.m);
    SetPen(canvas, g.f, colours::kBlack, 1);
    Box(canvas, g, left, g.m, right, g.PH - g.m);
}

void DrawGaugeScale(ChartCanvas& canvas, const Geometry& g, double lineX,
                    const std::vector<std::pair<double, std::string>>& ticks,
                    const std::vector<double>& halfTicks) {
    // Labelled ticks are 10 long and half ticks 6; the labels stand 15 to the right of the line.
    SetPen(canvas, g.f, colours::kBlack, 2);
    Line(canvas, g.X(lineX), g.Y(g.m), g.X(lineX), g.Y(g.PH - g.m));
    SetPen(canvas, g.f, colours::kBlack, 1);
    for (const auto& [y, label] : ticks) Line(canvas, g.X(lineX), g.Y(y), g.X(lineX + g.dx(10)), g.Y(y));
    SetPen(canvas, g.f, colours::kGrey, 1);
    for (double y : halfTicks) Line(canvas, g.X(lineX), g.Y(y), g.X(lineX + g.dx(6)), g.Y(y));
    SetFrameFont(canvas, g.f, colours::kMaroon, false, 0, g.f.DenseTextSize());
    for (const auto& [y, label] : ticks) Text(canvas, g, lineX + g.dx(15), y - g.dy(6), label);
}

void DrawBodyEnergyGauge(ChartCanvas& canvas, const Geometry& g, const EnergyIndices& e,
                         bool male) {
    const double left = g.PW + g.dx(10);
    // Warning fills the column; attention covers 19 ... 75 µA for men and 18 ... 72 for women;
    // normal covers 30 ... 65 and 28 ... 62.
    DrawGaugeColumn(canvas, g, left,
                    {{g.m, g.PH - g.m, colours::kWarning},
                     {g.EOf(male ? 75 : 72), g.EOf(male ? 19 : 18), colours::kAttention},
                     {g.EOf(male ? 65 : 62), g.EOf(male ? 30 : 28), colours::kNormal}});
    std::vector<std::pair<double, std::string>> ticks;
    std::vector<double> halves;
    // Labelled ticks every 10 µA from 0 to 140, half ticks at every 5 in between.
    for (int i = 0; i <= 14; ++i) {
        ticks.emplace_back(g.EOf(10.0 * i), FormatInt(10 * i, 3));
        if (i != 14) halves.push_back(g.EOf(10.0 * i + 5));
    }
    DrawGaugeScale(canvas, g, g.PW + g.dx(45), ticks, halves);
    SetFrameFont(canvas, g.f, colours::kBlue, false, 0, g.f.DenseTextSize());
    Text(canvas, g, left, g.PH - g.dy(20), "身体能量");
    // The marker stands at the average, held 5 pixels inside the plot; none when the average is
    // not a number.
    if (const auto y = HeldPosition(e.Average, g.EOf(e.Average), g.PH, g.dy(5)))
        DrawVerticalMarker(canvas, g, left, *y, LevelMarkerColour(e.EnergyLevel));
}

void DrawAutonomicGauge(ChartCanvas& canvas, const Geometry& g, const EnergyIndices& e) {
    const double left = g.PW + g.dx(110);
    const double bottom = g.m + g.sy;
    // The bands reach from their upper ratio down to the bottom of the scale (ratio 0): normal up
    // to 1.5, attention up to 2.0, warning above.
    DrawGaugeColumn(canvas, g, left,
                    {{g.m, g.PH - g.m, colours::kWarning},
                     {g.NOf(2.0), bottom, colours::kAttention},
                     {g.NOf(1.5), bottom, colours::kNormal}});
    std::vector<std::pair<double, std::string>> ticks;
    std::vector<double> halves;
    // i = 2 ... 10 labels 1.0 ... 5.0 in steps of 0.5, with half ticks at every 0.25 in between.
    for (int i = 2; i <= 10; ++i) {
        ticks.emplace_back(g.NOf(i / 2.0), FormatFixed(i / 2.0, 1, 1));
        if (i != 10) halves.push_back(g.NOf(i / 2.0 + 0.25));
    }
    const double lineX = g.PW + g.dx(145);
    DrawGaugeScale(canvas, g, lineX, ticks, halves);
    // A grey strip beside the scale line from ratio 1.0 down to one pixel below the scale.
    canvas.SetPen(Pen{colours::kBlack, 0, PenStyle::kNone});
    Fill(canvas, colours::kGrey);
    Box(canvas, g, lineX, g.NOf(1.0), lineX + g.dx(5), g.PH - g.m + g.dy(1));
    SetFrameFont(canvas, g.f, colours::kBlue, false, 0, g.f.DenseTextSize());
    Text(canvas, g, left, g.PH - g.dy(20), "自律神经");
    if (const auto y = HeldPosition(e.AutonomicRatio, g.NOf(e.AutonomicRatio), g.PH, g.dy(5)))
        DrawVerticalMarker(canvas, g, left, *y, LevelMarkerColour(e.AutonomicLevel));
}

void DrawValues(ChartCanvas& canvas, const Geometry& g, const EnergyIndices& e) {
    SetFrameFont(canvas, g.f, colours::kNavy, false, 0, g.f.DenseTextSize());
    const std::string first[3] = {"上/下 : " + FormatFixed(e.UpperLowerRatio, 1, 2),
                                  "左/右 : " + FormatFixed(e.LeftRightRatio, 1, 2),
                                  "阴/阳 : " + FormatFixed(e.YinYangRatio, 1, 2)};
    const std::string second[2] = {"身体能量 : " + FormatFixed(e.Average, 3, 1),
                                   "自律神经 : " + FormatFixed(e.AutonomicRatio, 1, 2)};
    const double x1 = g.PW + g.dx(20);
    // On screen the second column starts at PW + 100 and the lines are 17 pixels apart.
    double x2 = g.PW + g.dx(100), step = 17;
    if (g.f.paper) {
        // The texts are wider and taller than the panel's in proportion: the second
        // column starts after the first and the lines keep apart.
        int widest = 0;
        for (const std::string& t : first) widest = std::max(widest, canvas.TextWidth(t));
        // The second column starts at least 8 scaled pixels after the widest text of the first,
        // and the line step is at least one text height.
        x2 = std::max(x2, x1 + widest + g.dx(8));
        step = std::max(g.dy(17), static_cast<double>(canvas.TextHeight("X")));
    }
    for (int i = 0; i < 3; ++i) Text(canvas, g, x1, g.PH + g.dy(15) + step * i, first[i]);
    for (int i = 0; i < 2; ++i) Text(canvas, g, x2, g.PH + g.dy(15) + step * i, second[i]);
}

}  // namespace

// Level 0 is lime, levels -2 ... 2 other than 0 are signal yellow, and anything further is red;
// level -3 is red.
Rgb LevelMarkerColour(int level) {
    if (level == 0) return colours::kLime;
    if (level > 2 || level < -2) return colours::kRed;
    return colours::kSignalYellow;
}

// The worse of the two levels by size decides: levels -1 and 3 give 3, so red.
Rgb MainMarkerColour(int upperLowerLevel, int leftRightLevel) {
    const int worst = std::max(std::abs(upperLowerLevel), std::abs(leftRightLevel));
    return LevelMarkerColour(worst);
}

ChartResult DrawEnergyBalanceChart(ChartCanvas& canvas, const ChartInput& input,
                                   const ChartParams& params) {
    const FullFrame frame(params);
    const Geometry g(frame);
    const EnergyIndices& e = input.indices;
    ChartResult result;
    // If the picture fails the chart stops; otherwise the field comes first so the marker is drawn
    // over it, then the gauges and the values below.
    if (!DrawPicture(canvas, g, params, result)) return result;
    DrawFieldFrame(canvas, g);
    DrawRangeBoxes(canvas, g, input.male);
    DrawFieldWords(canvas, g);
    DrawCrossScales(canvas, g);
    DrawMainMarker(canvas, g, e);
    DrawYinYangGauge(canvas, g, e);
    DrawBodyEnergyGauge(canvas, g, e, input.male);
    DrawAutonomicGauge(canvas, g, e);
    DrawValues(canvas, g, e);
    return result;
}

}  // namespace olva

// The E.C.I. chart: the meridian balances of the twelve display rows as a rose with the
// overall E.C.I. in the centre, and the table of the twenty-four point balances.
#include <algorithm>
#include <cmath>

#include "charts/chartformat.h"
#include "charts/fullframe.h"
#include "charts/indexcharts.h"
#include "charts/marks.h"
#include "charts/rose.h"
#include "charts/roselabels.h"

namespace olva {

namespace {

// Point balances are tenths, so their means are exact to a few decimals; the noise of
// floating point (7.1 + 6.9 giving 13.999...) must not move a value off a limit.
double Tidy(double value) { return std::round(value * 1.0e6) / 1.0e6; }

// The rose takes the frame's width from W / 14 to 8.3 W / 14, which leaves the lower right free
// for the table; top and bottom are inset by 30 scaled pixels.
Rose EciRose(const FullFrame& f) {
    RoseBox box;
    box.x1 = f.ox + RoundPos(f.W / 14);
    box.x2 = f.ox + RoundPos(f.W / 14 * 8.3);
    box.y1 = f.oy + f.Dy(30);
    box.y2 = f.oy + RoundPos(f.H - f.Dy(30));
    return MakeRose(box);
}

// Display row k gets the sector from 30 (k - 1) + 90 to 30 k + 90 degrees. Its radius fraction (mb
// + 4) / 14 puts a balance of -4 at the centre and 10 on the circle; mb = 8 gives 12 / 14. The
// inner disc of 3 / 14 matches a balance of -1.
void DrawRoseAndLabels(ChartCanvas& canvas, const FullFrame& f, const Rose& rose,
                       const ChartInput& input) {
    const EnergyIndices& e = input.indices;
    for (int k = 1; k <= 12; ++k) {
        const double mb = MeridianBalanceOf(e, input.displayOrder[k - 1]);
        DrawRoseSector(canvas, rose, 30.0 * (k - 1) + 90, 30.0 * k + 90, (mb + 4) / 14,
                       EciSectorColour(mb), f.PenWidth(2));
    }
    const int raise = f.Py(5);
    for (int k = 1; k <= 12; ++k) {
        const int m = input.displayOrder[k - 1];
        // Labels stand at the middle of their sector, 15 degrees past its start; names in rows 1
        // ... 6 are shifted half their width one way and the rest half their width the other.
        const double a = 30.0 * (k - 1) + 105;
        SetFrameFont(canvas, f, colours::kBlack);
        const std::string name = MeridianShortName(m);
        const int w = canvas.TextWidth(name);
        RoseLabelOut(canvas, rose, RoseNameX(rose, a, w, k <= 6 ? -0.5 : 0.5),
                     RoseNameY(rose, a, raise), name, f.paper ? f.Mm(0.5) : 0);
        const double mb = MeridianBalanceOf(e, m);
        // The balance uses a narrower format on paper than on screen.
        RoseTextAtHalfRadius(canvas, rose, a, f.paper ? FormatFixed(mb, 2, 1) : FormatFixed(mb, 3, 1),
                             raise);
    }
    DrawRoseOuterCircle(canvas, rose, f.PenWidth(3));
    DrawRoseInnerDisc(canvas, rose, 3.0 / 14, f.PenWidth(1));
}

void DrawCentre(ChartCanvas& canvas, const FullFrame& f, const Rose& rose, double eci) {
    // The overall value is larger, bold, blue and in Times New Roman, with its caption 5 mm
    // (paper) or 20 pixels (screen) above it.
    SetFrameFont(canvas, f, colours::kBlue, true, 23, f.fontPointSize + 4, "Times New Roman");
    TextCentred(canvas, rose.cx, rose.cy, FormatFixed(eci, 3, 1));
    SetFrameFont(canvas, f, colours::kBlack);
    if (f.paper)
        TextCentred(canvas, rose.cx, rose.cy - f.Mm(5), "整体指标");
    else
        TextCentred(canvas, rose.cx, rose.cy - 20, "整体平衡指标");
}

// The point-balance table at the lower right. On paper its offsets follow the frame in
// proportion and its font is at most 7 points, so that the rows and columns stay apart.
void DrawTable(ChartCanvas& canvas, const FullFrame& f, const ChartInput& input) {
    // Columns are sevenths of the table width tw, counted from X0; rows are scaled pixel offsets
    // from Y0, a third of the height above the bottom.
    const EnergyIndices& e = input.indices;
    const double W = f.W, H = f.H;
    const double X0 = f.paper ? W - W / 3 - f.Dx(50) : RoundPos(W - W / 3 - 50);
    const double Y0 = RoundPos(H - H / 3);
    const double tw = W - X0 - f.Dx(80);
    auto col = [&](double c) { return f.ox + RoundPos(X0 + tw / 7 * c); };
    auto row = [&](double offset) { return f.oy + RoundPos(Y0 + f.Dy(offset)); };
    const double tableSize = f.paper ? f.DenseTextSize() : 0;
    auto font = [&](Rgb colour, bool bold = false) {
        SetFrameFont(canvas, f, colour, bold, 0, tableSize);
    };
    const int rowTitleX = col(1) - f.Px(5);

    font(colours::kBlue);
    TextCentred(canvas, col(4.5), row(-40), "经络组成平衡指标");
    const int lineRight = f.ox + RoundPos(X0 + tw + f.Dx(15));
    // Three rules: a heavy one under the title (-20), a heavy one under the two blocks (130) and a
    // thin one between the blocks (50).
    for (auto [offset, width] : {std::pair{-20, 2}, std::pair{130, 2}, std::pair{50, 1}}) {
        canvas.SetPen(Pen{colours::kBlack, f.PenWidth(width), PenStyle::kSolid});
        canvas.MoveTo(rowTitleX, row(offset));
        canvas.LineTo(lineRight, row(offset));
    }
    font(colours::kMaroon);
    canvas.TextOut(rowTitleX, row(10), "左侧");
    canvas.TextOut(rowTitleX, row(30), "右侧");
    canvas.TextOut(rowTitleX, row(80), "左侧");
    canvas.TextOut(rowTitleX, row(100), "右侧");

    double leftSum = 0, rightSum = 0;
    // Rows 1 ... 6 fill columns 2 ... 7 of the upper block; rows 7 ... 12 fill the same columns of
    // the lower block, 70 pixels lower, so row 7 lands in column 2.
    for (int k = 1; k <= 12; ++k) {
        const int m = input.displayOrder[k - 1];
        const bool hand = k <= 6;
        const int x = col(hand ? k + 1 : k - 5);
        const double base = hand ? 0 : 70;
        font(colours::kNavy);
        TextCentred(canvas, x, row(base - 10), MeridianShortName(m));
        const double left = e.PointBalance[LeftPoint(m) - 1];
        const double right = e.PointBalance[RightPoint(m) - 1];
        leftSum += left;
        rightSum += right;
        font(EciValueColour(left), true);
        TextCentred(canvas, x, row(base + 10), FormatFixed(left, 2, 1));
        font(EciValueColour(right), true);
        TextCentred(canvas, x, row(base + 30), FormatFixed(right, 2, 1));
    }

    font(colours::kBlue);
    TextCentred(canvas, col(4), row(140), "左侧");
    TextCentred(canvas, col(5), row(140), "右侧");
    TextCentred(canvas, col(7), row(140), "合并");
    font(colours::kNavy, true);
    canvas.TextOut(rowTitleX, row(160), "平均");
    // Left and right means each cover 12 points; the combined mean covers all 24.
    const double leftMean = leftSum / 12, rightMean = rightSum / 12;
    const double allMean = (leftSum + rightSum) / 24;
    font(EciValueColour(leftMean), true);
    TextCentred(canvas, col(4), row(160), FormatFixed(leftMean, 2, 1));
    font(EciValueColour(rightMean), true);
    TextCentred(canvas, col(5), row(160), FormatFixed(rightMean, 2, 1));
    // The combined mean is larger than the rest, which marks it as the chart's summary value.
    SetFrameFont(canvas, f, EciValueColour(allMean), true, 14, tableSize + 4);
    TextCentred(canvas, col(7), row(160), FormatFixed(allMean, 2, 1));
}

}  // namespace

// Tidy rounds to six decimals before the comparison, so a mean that floating point leaves at
// 6.9999999 counts as 7 (attention), not warning. From 8 up the colour is normal, from 7 up
// attention, below 7 warning.
Rgb EciSectorColour(double balance) {
    const double b = Tidy(balance);
    if (b >= 8) return colours::kNormal;
    if (b >= 7) return colours::kAttention;
    return colours::kWarning;
}

// Same limits as the sector colours, but darker colours that stay readable as text on white.
Rgb EciValueColour(double balance) {
    const double b = Tidy(balance);
    if (b >= 8) return colours::kValueGreen;
    if (b >= 7) return colours::kOlive;
    return colours::kRed;
}

// The meridian's balance is the plain mean of its left and right point balances.
double MeridianBalanceOf(const EnergyIndices& indices, int meridian) {
    return (indices.PointBalance[LeftPoint(meridian) - 1] +
            indices.PointBalance[RightPoint(meridian) - 1]) /
           2;
}

// There is no background picture, so the result keeps its defaults: drawn, with no picture error.
ChartResult DrawEciChart(ChartCanvas& canvas, const ChartInput& input, const ChartParams& params) {
    const FullFrame f(params);
    const Rose rose = EciRose(f);
    DrawRoseAndLabels(canvas, f, rose, input);
    DrawCentre(canvas, f, rose, input.indices.Eci);
    DrawTable(canvas, f, input);
    return {};
}

}  // namespace olva

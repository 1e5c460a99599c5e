// The two meridian-clock charts: deviation bars with the meridians in the order of the
// meridian clock (子午流注), the meridian whose two-hour window holds the measuring time
// marked in its row texts.
#include <algorithm>
#include <cmath>

#include "charts/backgroundpicture.h"
#include "charts/chartkit.h"
#include "charts/elementclockcharts.h"
#include "charts/scales.h"
#include "model/datetime.h"
#include "model/meridiantable.h"

namespace olva {

namespace {

// GB LR LU LI ST SP HT SI BL KI PC TE: the two meridians of each element stand together.
constexpr int kClockOrder[12] = {11, 8, 1, 6, 12, 7, 3, 4, 10, 9, 2, 5};

void SetWindowFont(ChartCanvas& canvas, const ChartLayout& layout, double paperSize, Rgb colour,
                   bool bold) {
    if (!layout.paper) return SetChartFont(canvas, layout, colour, bold);
    Font font;
    font.name = layout.fontName;
    font.pointSize = paperSize;
    font.colour = colour;
    font.bold = bold;
    canvas.SetFont(font);
}

// Paper: the report font is wider than a row in proportion; the time windows get the
// largest size up to 7 points at which the widest of them fits its row.
double PaperWindowSize(ChartCanvas& canvas, const ChartLayout& layout) {
    double size = std::min(layout.fontPointSize, 7.0);
    const int room = layout.W / 12 - layout.Mm(1);
    for (; size > 4; size -= 0.5) {
        SetWindowFont(canvas, layout, size, colours::kBlack, true);
        int widest = 0;
        for (int k = 1; k <= 12; ++k) {
            const std::string window(Meridian(ClockRowMeridian(k)).timeWindow);
            widest = std::max(widest, canvas.TextWidth("[" + window + "]"));
        }
        if (widest <= room) break;
    }
    return size;
}

void DrawRowTexts(ChartCanvas& canvas, const ChartLayout& layout, int currentRow) {
    const double windowSize = layout.paper ? PaperWindowSize(canvas, layout) : 0;
    const int nameY = layout.paper ? layout.Y(layout.H - layout.Mm(7)) : layout.H - 46;
    const int windowY = layout.paper ? layout.Y(layout.H - layout.Mm(3)) : layout.H - 30;
    const int elementY = layout.paper ? layout.Y(layout.H + layout.Mm(2)) : layout.H - 15;
    for (int k = 1; k <= 12; ++k) {
        const MeridianRow& row = Meridian(ClockRowMeridian(k));
        const int cx = layout.RowCentre(k);
        const std::string window(row.timeWindow);
        if (k == currentRow) {
            SetChartFont(canvas, layout, colours::kHighlightOrange, true);
            TextCentred(canvas, cx, nameY, std::string(row.shortName));
            SetWindowFont(canvas, layout, windowSize, colours::kRed, false);
            TextCentred(canvas, cx, windowY, "[" + window + "]");
        } else {
            SetChartFont(canvas, layout, colours::kGreen);
            TextCentred(canvas, cx, nameY, std::string(row.shortName));
            SetWindowFont(canvas, layout, windowSize, colours::kBlack, true);
            TextCentred(canvas, cx, windowY, window);
        }
        if (k % 2 == 0) {
            SetChartFont(canvas, layout, colours::kBlue);
            TextCentred(canvas, layout.L + Round(layout.W / 12.0 * (k - 1)), elementY,
                        std::string(row.element));
        }
    }
}

ChartResult DrawClockChart(ChartCanvas& canvas, const ChartInput& input,
                           const ChartParams& params, bool pointBars) {
    const ChartLayout layout(params);
    const EnergyIndices& e = input.indices;
    ChartResult result;
    if (!DrawChartPicture(canvas, layout, params, BackgroundPicture::kMeridianClock, result))
        return result;

    DrawBarAxes(canvas, layout);
    DrawBaselineAverage(canvas, layout, e.Average);
    DrawDivider(canvas, layout, layout.paper ? layout.H - (layout.H / 10) * 9 : layout.H / 8);
    DrawRowBorders(canvas, layout, layout.H / 6, layout.H - layout.Len(20, 3));
    DrawRowCentreLines(canvas, layout, layout.B, layout.H - Round(layout.H / 10.0));

    for (int k = 1; k <= 12; ++k) {
        const int m = ClockRowMeridian(k);
        if (pointBars) {
            const int points[2] = {LeftPoint(m), RightPoint(m)};
            for (int s = 0; s < 2; ++s) {
                const int p = points[s];
                DrawDeviationBar(canvas, layout, layout.SlotStart(2 * k - 1 + s),
                                 layout.SlotStart(2 * k + s), e.Deviation[p - 1], e.Average,
                                 StateColour(e.PointState[p - 1]));
            }
        } else {
            DrawDeviationBar(canvas, layout, layout.L + Round(layout.W / 12.0 * (k - 1)),
                             layout.L + Round(layout.W / 12.0 * k), MeridianDeviation(e, m),
                             e.Average, StateColour(e.MeridianMeanState[m - 1]));
        }
    }
    for (int k = 1; k <= 12; ++k)
        DrawSideArrow(canvas, layout, layout.RowCentre(k), e.SideState[ClockRowMeridian(k) - 1],
                      false);
    DrawBandLines(
        canvas, layout, BandLimitsOf(e),
        [&](double d) { return DeviationY(d, e.Average, layout.B); }, layout.L,
        layout.L + layout.W, true, e.Average);
    DrawBarTicks(canvas, layout);
    DrawStateLegend(canvas, layout, LegendStyle{}, kStateWords, kStateFills);
    DrawRowTexts(canvas, layout, ClockCurrentRow(input.MeDate));
    return result;
}

}  // namespace

int ClockRowMeridian(int row) { return kClockOrder[row - 1]; }

int ClockCurrentRow(double dateTime) {
    // The time of day is the fraction's size (before 1899 too), rounded to the second as
    // the date-times are; only the hour is needed, so no calendar date is formed.
    long seconds = 0;
    if (std::isfinite(dateTime)) {
        seconds = std::lround(std::fabs(dateTime - std::trunc(dateTime)) * kSecondsPerDay);
        if (seconds >= static_cast<long>(kSecondsPerDay)) seconds = 0;
    }
    const int hour = static_cast<int>(seconds / 3600);
    const int row = (hour + 1) / 2 + 1;
    return row > 12 ? 1 : row;
}

ChartResult DrawMeridianClockA(ChartCanvas& canvas, const ChartInput& input,
                               const ChartParams& params) {
    return DrawClockChart(canvas, input, params, false);
}

ChartResult DrawMeridianClockB(ChartCanvas& canvas, const ChartInput& input,
                               const ChartParams& params) {
    return DrawClockChart(canvas, input, params, true);
}

}  // namespace olva

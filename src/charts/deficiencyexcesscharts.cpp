// The four deficiency-excess charts: bars on the deviation scale over a background
// picture, one bar per row (A) or two (B), in the fixed column order of the pairs.
#include <cmath>
#include <string>
#include <vector>

#include "charts/backgroundpicture.h"
#include "charts/balancecharts.h"
#include "charts/chartkit.h"
#include "charts/scales.h"

namespace olva {

namespace {

// One bar: its signed deviation from the average, which sets its length on the deviation scale,
// and its fill colour, both passed to DrawDeviationBar as they are.
struct Bar {
    double deviation;
    Rgb fill;
};

// A text under the chart, centred on display row `row` (1 ... 12) and drawn in `colour` without
// any width limit.
struct RowText {
    int row;
    std::string text;
    Rgb colour;
};

// Everything the four public charts vary, so that one drawing routine serves them all. With
// twoBars false, bars holds 12 entries, one per row; with twoBars true it holds 24, the two bars
// of a row next to each other.
struct ExcessSpec {
    bool twoBars = false;
    std::vector<Bar> bars;  // 12 or 24, row by row
    // State of each row's side arrow, index k - 1 for row k; all 12 arrows are drawn in both
    // modes.
    std::array<int, 12> arrowState{};
    BackgroundPicture picture = BackgroundPicture::kYinYang;
    std::array<std::string, 12> names;   // green, centred on the row (one bar per row)
    // Read only when twoBars is set; an empty entry makes that row fall back to one name from
    // names, centred on the row.
    std::array<std::string, 12> names2;  // two bars per row: names over the two slots
    std::array<std::string, 12> elements;
    std::vector<RowText> bottom;
};

// The picture comes first: if it cannot be drawn, the result carries the error and nothing else is
// drawn. The other steps go in order so that bars lie over the grid, and arrows, band lines and
// texts lie over the bars.
ChartResult DrawDeficiencyExcess(ChartCanvas& canvas, const ChartInput& input,
                                 const ChartParams& params, const ExcessSpec& spec) {
    const ChartLayout layout(params);
    const EnergyIndices& e = input.indices;
    ChartResult result;
    if (!DrawChartPicture(canvas, layout, params, spec.picture, result)) return result;

    DrawBarAxes(canvas, layout);
    DrawBaselineAverage(canvas, layout, e.Average);
    // On paper the integer division matters: with H = 1000 the divider lies at 1000 - 100 * 9 =
    // 100; on screen H / 12 gives 83.
    DrawDivider(canvas, layout, layout.paper ? layout.H - (layout.H / 10) * 9 : layout.H / 12);
    DrawRowBorders(canvas, layout, layout.H / 6, layout.H - layout.Len(20, 3));
    DrawRowCentreLines(canvas, layout, layout.B, layout.H - Round(layout.H / 10.0));

    for (std::size_t i = 0; i < spec.bars.size(); ++i) {
        int x1, x2;
        // Bar i spans from the start of slot i + 1 to the start of slot i + 2, so bars 0 and 1
        // fill the two halves of row 1.
        if (spec.twoBars) {
            x1 = layout.SlotStart(static_cast<int>(i) + 1);
            x2 = layout.SlotStart(static_cast<int>(i) + 2);
        } else {
            // Each row is a twelfth of the width, rounded at both ends so that neighbouring bars
            // meet exactly; with W = 600, bar 0 runs from L to L + 50 and bar 11 from L + 550 to L
            // + 600.
            x1 = layout.L + Round(layout.W / 12.0 * i);
            x2 = layout.L + Round(layout.W / 12.0 * (i + 1));
        }
        DrawDeviationBar(canvas, layout, x1, x2, spec.bars[i].deviation, e.Average,
                         spec.bars[i].fill);
    }
    for (int k = 1; k <= 12; ++k)
        DrawSideArrow(canvas, layout, layout.RowCentre(k), spec.arrowState[k - 1], false);
    // The band lines use the same deviation-to-y mapping as the bars, so the attention and warning
    // limits line up with the bar ends, and they run across the full width.
    DrawBandLines(
        canvas, layout, BandLimitsOf(e),
        [&](double d) { return DeviationY(d, e.Average, layout.B); }, layout.L,
        layout.L + layout.W, true, e.Average);
    DrawBarTicks(canvas, layout);

    LegendStyle legend;
    DrawStateLegend(canvas, layout, legend, kStateWords, kStateFills);

    // On paper the text lines are set in millimetres from the bottom of the plot through layout.Y;
    // on screen they are fixed pixel offsets above H.
    const int nameY = layout.paper ? layout.Y(layout.H - layout.Mm(7)) : layout.H - 46;
    const int elementY = layout.paper ? layout.Y(layout.H - layout.Mm(3)) : layout.H - 30;
    const int bottomY = layout.paper ? layout.Y(layout.H + layout.Mm(2)) : layout.H - 15;
    // rowRoom is the width a row's text may take; slotRoom is half of it, for the two names of a
    // two-bar row.
    const int rowRoom = layout.W / 12 - layout.Len(0, 1);
    const int slotRoom = layout.W / 24 - layout.Len(0, 0.5);
    for (int k = 1; k <= 12; ++k) {
        // The two names are centred at one and three quarters of the row: with W = 480, a row is
        // 40 wide and the names sit 10 and 30 past its start.
        if (spec.twoBars && !spec.names2[k - 1].empty()) {
            const double row = layout.W / 12.0 * (k - 1);
            TextCentredFitted(canvas, layout, colours::kGreen, layout.L + Round(row + layout.W / 48.0),
                              nameY, spec.names[k - 1], slotRoom);
            TextCentredFitted(canvas, layout, colours::kGreen,
                              layout.L + Round(row + 3 * layout.W / 48.0), nameY,
                              spec.names2[k - 1], slotRoom);
        } else {
            TextCentredFitted(canvas, layout, colours::kGreen, layout.RowCentre(k), nameY,
                              spec.names[k - 1], rowRoom);
        }
        TextCentredFitted(canvas, layout, colours::kBlue, layout.RowCentre(k), elementY,
                          spec.elements[k - 1], rowRoom);
    }
    for (const RowText& t : spec.bottom) {
        SetChartFont(canvas, layout, t.colour);
        TextCentred(canvas, layout.RowCentre(t.row), bottomY, t.text);
    }
    return result;
}

// Captions under rows 4 and 10, the middles of the two halves of six rows.
std::vector<RowText> OrganBottom() {
    return {{4, "Yin  阴脏", colours::kNavy}, {10, "Yang  阳腑", colours::kHighlightOrange}};
}

std::vector<RowText> SideBottom() {
    return {{4, "Left 左侧", colours::kNavy}, {10, "Right 右侧", colours::kHighlightOrange}};
}

// Name and element of the meridian that owns each organ column, shared by both qi-blood charts.
void OrganRowLabels(ExcessSpec& spec) {
    for (int k = 1; k <= 12; ++k) {
        const int m = OrganColumnMeridian(k);
        spec.names[k - 1] = MeridianShortName(m);
        spec.elements[k - 1] = MeridianElement(m);
    }
}

}  // namespace

// A positive deviation is tested against the high limits and a negative one by its size against
// the low limits, and each limit already counts as the next state. With HighAttention 10 and
// HighWarning 20: d = 9.9 is normal, d = 10 attention, d = 20 warning. Zero takes the high branch.
Rgb PairDeviationColour(double d, const EnergyIndices& e) {
    if (d >= 0) {
        if (d < e.HighAttention) return colours::kNormal;
        if (d < e.HighWarning) return colours::kAttention;
        return colours::kWarning;
    }
    if (-d < e.LowAttention) return colours::kNormal;
    if (-d < e.LowWarning) return colours::kAttention;
    return colours::kWarning;
}

// One bar per organ column: the meridian's deviation, coloured by the meridian's mean state; the
// row's arrow shows that meridian's side state.
ChartResult DrawQiBloodDeficiencyExcessA(ChartCanvas& canvas, const ChartInput& input,
                                         const ChartParams& params) {
    const EnergyIndices& e = input.indices;
    ExcessSpec spec;
    spec.picture = BackgroundPicture::kQiBlood;
    for (int k = 1; k <= 12; ++k) {
        const int m = OrganColumnMeridian(k);
        spec.bars.push_back({MeridianDeviation(e, m), StateColour(e.MeridianMeanState[m - 1])});
        spec.arrowState[k - 1] = e.SideState[m - 1];
    }
    OrganRowLabels(spec);
    spec.bottom = OrganBottom();
    return DrawDeficiencyExcess(canvas, input, params, spec);
}

// Two bars per organ column, the left point first, then the right one, each coloured by its own
// point state; red left/right captions mark rows 1 and 7.
ChartResult DrawQiBloodDeficiencyExcessB(ChartCanvas& canvas, const ChartInput& input,
                                         const ChartParams& params) {
    const EnergyIndices& e = input.indices;
    ExcessSpec spec;
    spec.twoBars = true;
    spec.picture = BackgroundPicture::kQiBlood;
    for (int k = 1; k <= 12; ++k) {
        const int m = OrganColumnMeridian(k);
        for (int p : {LeftPoint(m), RightPoint(m)})
            spec.bars.push_back({e.Deviation[p - 1], StateColour(e.PointState[p - 1])});
        spec.arrowState[k - 1] = e.SideState[m - 1];
    }
    OrganRowLabels(spec);
    spec.bottom = OrganBottom();
    spec.bottom.push_back({1, "左    右", colours::kRed});
    spec.bottom.push_back({7, "左    右", colours::kRed});
    return DrawDeficiencyExcess(canvas, input, params, spec);
}

// The bar is the pair mean minus the average. Rows 7 ... 12 use element pairs 1 ... 6 again, so
// row 7 has the same names and element as row 1, and the element shown is that of the yin
// meridian.
ChartResult DrawYinYangDeficiencyExcessA(ChartCanvas& canvas, const ChartInput& input,
                                         const ChartParams& params) {
    const EnergyIndices& e = input.indices;
    ExcessSpec spec;
    spec.picture = BackgroundPicture::kYinYang;
    for (int k = 1; k <= 12; ++k) {
        const double d = e.PairMean[k - 1] - e.Average;
        spec.bars.push_back({d, PairDeviationColour(d, e)});
        spec.arrowState[k - 1] = e.PairBalanceState[k - 1];
        const ElementPair pair = ElementPairOf(k <= 6 ? k : k - 6);
        spec.names[k - 1] =
            MeridianShortName(pair.yinMeridian) + "-" + MeridianShortName(pair.yangMeridian);
        spec.elements[k - 1] = MeridianElement(pair.yinMeridian);
    }
    spec.bottom = SideBottom();
    return DrawDeficiencyExcess(canvas, input, params, spec);
}

// Two bars per row, the yin point first, then the yang point of the row's pair slot; the yin and
// yang names stand over their own slots.
ChartResult DrawYinYangDeficiencyExcessB(ChartCanvas& canvas, const ChartInput& input,
                                         const ChartParams& params) {
    const EnergyIndices& e = input.indices;
    ExcessSpec spec;
    spec.twoBars = true;
    spec.picture = BackgroundPicture::kYinYang;
    for (int k = 1; k <= 12; ++k) {
        const PairSlot slot = PairSlotPoints(k);
        for (int p : {slot.yinPoint, slot.yangPoint})
            spec.bars.push_back({e.Deviation[p - 1], StateColour(e.PointState[p - 1])});
        spec.arrowState[k - 1] = e.PairBalanceState[k - 1];
        const ElementPair pair = ElementPairOf(k <= 6 ? k : k - 6);
        spec.names[k - 1] = MeridianShortName(pair.yinMeridian);
        spec.names2[k - 1] = MeridianShortName(pair.yangMeridian);
        spec.elements[k - 1] = MeridianElement(pair.yinMeridian);
    }
    spec.bottom = SideBottom();
    spec.bottom.push_back({1, "阴    阳", colours::kRed});
    spec.bottom.push_back({7, "阴    阳", colours::kRed});
    return DrawDeficiencyExcess(canvas, input, params, spec);
}

}  // namespace olva

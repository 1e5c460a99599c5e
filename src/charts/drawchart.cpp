/*
 * Maps each chart kind to its drawing function through a table indexed by the kind, and sends both
 * screen and paper drawing through DrawChart. PrintChart places the chart below the page position,
 * builds paper parameters from the page state, sends the drawing through a MonochromeCanvas when
 * monochrome is asked, writes the title, draws the chart and advances the page position. A kind
 * with no function gets only its frame with its title in the middle.
 */
#include "charts/drawchart.h"

#include <array>

#include "charts/balancecharts.h"
#include "charts/elementclockcharts.h"
#include "charts/indexcharts.h"
#include "charts/marks.h"
#include "charts/valuecharts.h"

namespace olva {

namespace {

// One entry per ChartKind, in its order; nullptr while a kind has no function yet.
const std::array<ChartFunction, kChartKindCount> kChartFunctions{
    DrawBarChart,                  // kBar
    DrawSlopeCurveChart,           // kSlopeCurve
    DrawRyodorakuChart,            // kRyodoraku
    DrawQualityChart,              // kQuality
    DrawYinYangBalanceA,           // kYinYangBalanceA
    DrawYinYangBalanceB,           // kYinYangBalanceB
    DrawYinYangDeficiencyExcessA,  // kYinYangDeficiencyExcessA
    DrawYinYangDeficiencyExcessB,  // kYinYangDeficiencyExcessB
    DrawQiBloodBalanceA,           // kQiBloodBalanceA
    DrawQiBloodBalanceB,           // kQiBloodBalanceB
    DrawQiBloodDeficiencyExcessA,  // kQiBloodDeficiencyExcessA
    DrawQiBloodDeficiencyExcessB,  // kQiBloodDeficiencyExcessB
    DrawEnergyBalanceChart,        // kEnergyBalance
    DrawEciChart,                  // kEci
    DrawAutonomicBalanceChart,     // kAutonomicBalance
    DrawFiveElementChart,          // kFiveElement
    DrawMeridianClockA,            // kMeridianClockA
    DrawMeridianClockB,            // kMeridianClockB
};

// On paper the frame comes from the parameters; on screen the plot takes the full panel height and
// leaves kScreenLeftMargin free on the left.
ChartFrame PlotFrame(ChartChoice choice, const ChartParams& params) {
    if (params.paper) return params.paperFrame;
    (void)choice;
    return ChartFrame{kScreenLeftMargin, 0, params.panelWidth - kScreenLeftMargin,
                      params.panelHeight};
}

}  // namespace

// The kind's numeric value is the table index, so the table's order must follow the order of
// ChartKind.
ChartFunction ChartFunctionOf(ChartKind kind) { return kChartFunctions[static_cast<int>(kind)]; }

ChartResult DrawChart(ChartCanvas& canvas, ChartChoice choice, const ChartInput& input,
                      const ChartParams& params) {
    const ChartFunction function = ChartFunctionOf(choice.kind);
    if (function == nullptr) {
        DrawChartFrameOnly(canvas, choice, params);
        ChartResult r;
        r.drawn = false;
        return r;
    }
    // The chosen variant is set on a copy, so the chart function sees it while the caller's
    // parameters stay as they were.
    ChartParams p = params;
    p.variant = choice.variant;
    return function(canvas, input, p);
}

void DrawChartFrameOnly(ChartCanvas& canvas, ChartChoice choice, const ChartParams& params) {
    const ChartLayout layout(params);
    const ChartFrame f = PlotFrame(choice, params);
    // A grey outline with a hollow brush, so only the rectangle's border is drawn.
    canvas.SetPen(Pen{colours::kGrey, layout.AxisWidth(1), PenStyle::kSolid});
    canvas.SetBrush(Brush{colours::kWhite, BrushStyle::kNone});
    canvas.Rectangle(f.left, f.top, f.left + f.width, f.top + f.height);
    SetChartFont(canvas, layout, colours::kBlue);
    const std::string title = ChartScreenTitle(choice.kind, choice.variant);
    // Moving the text up by half its height centres the title vertically on the frame.
    TextCentred(canvas, f.left + f.width / 2,
                f.top + f.height / 2 - canvas.TextHeight(title) / 2, title);
}

// state.y is read to place the chart and replaced by place.nextY once it is drawn; the title is
// centred on the usable page width, not on the chart frame.
ChartResult PrintChart(ChartCanvas& page, ChartChoice choice, const ChartInput& input,
                       PrintedChartState& state) {
    const PrintChartPlacement place =
        PlacePrintedChart(state.y, state.lineHeight, state.dpi, IsRoundChart(choice.kind));
    ChartParams params = PaperChartParams(place.frame, state.dpi, state.monochrome,
                                          state.fontPointSize, state.lineHeight);
    params.fontName = state.fontName;
    MonochromeCanvas grey(page);
    // The grey wrapper is only used when monochrome is set, so every colour drawn through it is
    // turned to grey.
    ChartCanvas& canvas = state.monochrome ? static_cast<ChartCanvas&>(grey) : page;

    const ChartLayout layout(params);
    SetChartFont(canvas, layout, colours::kBlue);
    const std::string title = ChartPrintedTitle(choice.kind, choice.variant);
    canvas.TextOut(state.usableWidth / 2 - canvas.TextWidth(title) / 2, place.titleY, title);

    ChartResult result = DrawChart(canvas, choice, input, params);
    state.y = place.nextY;
    return result;
}

}  // namespace olva

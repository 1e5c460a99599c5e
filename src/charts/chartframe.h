#pragma once
// Where a chart is drawn: the screen panel or a frame on a printed page, the millimetre
// conversion of paper, and the geometry every chart derives from that frame.

#include <string>

namespace olva {

class PictureSource;

// mm(x): x millimetres in device units of a surface with the given horizontal resolution;
// vertical lengths use the same resolution.
int Mm(double millimetres, int dpi);

inline constexpr int kPanelWidth = 965;
inline constexpr int kPanelHeight = 554;
inline constexpr int kScreenLeftMargin = 50;

// The plot area: left edge, top, width and height in device units.
struct ChartFrame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The small parameter object every chart function takes besides the values.
struct ChartParams {
    bool paper = false;
    // Paper: the printer's horizontal resolution; the screen ignores it.
    int dpi = 96;
    // Screen: the panel's size; the frame is derived from it.
    int panelWidth = kPanelWidth;
    int panelHeight = kPanelHeight;
    // Paper: the print frame (left edge x0, top y0, W, H).
    ChartFrame paperFrame;
    // Paper in monochrome: the caller draws through a MonochromeCanvas; the charts only
    // read the flag where they change a shape (circles instead of squares).
    bool monochrome = false;
    std::string fontName = "Tahoma";
    double fontPointSize = 8;
    // Paper: the report's line height (legends stand one line above the frame).
    int lineHeight = 0;
    // Five-element variant (1 整合, 2 阴脏, 3 阳腑); other charts ignore it.
    int variant = 1;
    // Screen only: where the background pictures come from; none means no picture.
    PictureSource* pictures = nullptr;
};

ChartParams ScreenChartParams(int panelWidth = kPanelWidth, int panelHeight = kPanelHeight);
ChartParams PaperChartParams(const ChartFrame& frame, int dpi, bool monochrome,
                             double reportFontPointSize, int lineHeight);

// The common frame: left margin L, plot width W, height H, baseline B = H div 2 measured
// from the top T. On screen T = 0, L = 50, W = panel width - 50, H = panel height; on
// paper the print frame. Lengths given as (screen pixels, paper millimetres) pick one.
struct ChartLayout {
    explicit ChartLayout(const ChartParams& params);

    bool paper;
    int dpi;
    int L;
    int T;
    int W;
    int H;
    int B;  // relative to T
    int lineHeight;
    bool monochrome;
    std::string fontName;
    double fontPointSize;

    int Mm(double millimetres) const { return olva::Mm(millimetres, dpi); }
    int Len(int screenPixels, double paperMillimetres) const {
        return paper ? Mm(paperMillimetres) : screenPixels;
    }
    // Pens on paper: axes 0.3 mm, grid 0.1 mm, outlines mm(1) div 5, band lines mm(1) div 7.
    int AxisWidth(int screenPixels = 3) const { return paper ? Mm(0.3) : screenPixels; }
    int GridWidth() const { return paper ? Mm(0.1) : 1; }
    int OutlineWidth() const { return paper ? Mm(1) / 5 : 1; }
    int BandWidth() const { return paper ? Mm(1) / 7 : 1; }

    // Centre of display row k (1 ... 12) and start of slot i (1 ... 24).
    int RowCentre(int k) const;
    int SlotStart(int i) const;
    // Absolute y of a y measured from the frame top.
    int Y(int relative) const { return T + relative; }
};

// Print frame of a chart whose page position (PrintLayout y) is y with line height lh.
struct PrintChartPlacement {
    ChartFrame frame;
    int titleY = 0;  // the printed title's top
    int nextY = 0;   // page position after the chart
};
PrintChartPlacement PlacePrintedChart(int y, int lineHeight, int dpi, bool roundChart);

// A chart needs a new page first unless 86 mm plus five lines still fit.
bool ChartNeedsNewPage(int pageHeight, int y, int lineHeight, int dpi);

}  // namespace olva

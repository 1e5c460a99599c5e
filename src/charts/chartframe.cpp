/*
 * Builds chart parameters for the screen or for paper and turns them into a ChartLayout, the frame
 * every chart draws against. It also places printed charts on the page. Paper lengths pass through
 * Mm, so they scale with the printer's resolution.
 */
#include "charts/chartframe.h"

#include <cmath>

namespace olva {

int Mm(double millimetres, int dpi) {
    // 25.4 mm to the inch. At 600 dpi, Mm(90) = lround(2125.98) = 2126.
    return static_cast<int>(std::lround(dpi * millimetres / 25.4));
}

ChartParams ScreenChartParams(int panelWidth, int panelHeight) {
    ChartParams p;
    p.paper = false;
    p.panelWidth = panelWidth;
    p.panelHeight = panelHeight;
    return p;
}

ChartParams PaperChartParams(const ChartFrame& frame, int dpi, bool monochrome,
                             double reportFontPointSize, int lineHeight) {
    ChartParams p;
    p.paper = true;
    p.dpi = dpi;
    p.paperFrame = frame;
    p.monochrome = monochrome;
    p.fontPointSize = reportFontPointSize;
    p.lineHeight = lineHeight;
    return p;
}

// On screen the frame starts 50 to the right. With the default 965 × 554 panel this gives W = 915,
// H = 554 and B = 277. Monochrome stays false on screen whatever params says.
ChartLayout::ChartLayout(const ChartParams& params)
    : paper(params.paper),
      dpi(params.dpi),
      L(params.paper ? params.paperFrame.left : kScreenLeftMargin),
      T(params.paper ? params.paperFrame.top : 0),
      W(params.paper ? params.paperFrame.width : params.panelWidth - kScreenLeftMargin),
      H(params.paper ? params.paperFrame.height : params.panelHeight),
      B(H / 2),
      lineHeight(params.lineHeight),
      monochrome(params.paper && params.monochrome),
      fontName(params.fontName),
      fontPointSize(params.fontPointSize) {}

int ChartLayout::RowCentre(int k) const {
    // Each row is a twelfth of W and its centre lies half a twelfth in. With W = 915, row 1 is at
    // L + lround(38.125) = L + 38.
    return L + static_cast<int>(std::lround(W / 12.0 * (k - 1) + W / 24.0));
}

int ChartLayout::SlotStart(int i) const {
    return L + static_cast<int>(std::lround(W / 24.0 * (i - 1)));
}

PrintChartPlacement PlacePrintedChart(int y, int lineHeight, int dpi, bool roundChart) {
    PrintChartPlacement p;
    p.frame.left = Mm(roundChart ? 10 : 30, dpi);
    p.frame.top = y + 3 * lineHeight;
    p.frame.width = Mm(roundChart ? 160 : 150, dpi);
    p.frame.height = Mm(90, dpi);
    p.titleY = y + lineHeight;
    p.nextY = y + 2 * lineHeight + Mm(90, dpi) + 2 * lineHeight;
    return p;
}

bool ChartNeedsNewPage(int pageHeight, int y, int lineHeight, int dpi) {
    // Keeps a 5 mm margin at the page bottom.
    return pageHeight - Mm(5, dpi) < y + Mm(86, dpi) + 5 * lineHeight;
}

}  // namespace olva

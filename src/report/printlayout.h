#pragma once
// The page state shared by every routine of the printed report and the printed charts.

namespace olva {

struct PrintLayout {
    int y = 0;            // device units: top of the next line on the current page
    int lh = 0;           // device units: mm(1) + height of "X" in the report font
    int w = 0;            // device units: the smaller of the page width and 8 inches
    double top = 0;       // millimetres: extra top space on every page after the first
    double fontSize = 10; // points: 10 "正常", 8 "小型"
    bool colour = true;   // "彩色"; false prints the monochrome conversion
};

}  // namespace olva

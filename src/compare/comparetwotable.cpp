#include "compare/comparetwotable.h"

#include <algorithm>
#include <cmath>

#include "charts/chartformat.h"
#include "charts/colour.h"
#include "charts/valuecharts.h"
#include "model/meridiantable.h"
#include "records/subjectrecord.h"

namespace olva::compare {

namespace {

std::string OneDecimal(double v) { return records::TrimBlanks(FormatFixed(v, 3, 1)); }

}  // namespace

std::string DifferenceText(double difference) {
    const double tenths = std::round(difference * 10);
    if (tenths == 0) return "0.0";
    return (tenths > 0 ? "+" : "-") + OneDecimal(std::fabs(tenths) / 10);
}

Rgb DifferenceColour(double difference) {
    const double tenths = std::round(difference * 10);
    if (tenths > 0) return colours::kRed;
    if (tenths < 0) return colours::kBlue;
    return colours::kBlack;
}

int CompareTableRowHeight(ChartCanvas& canvas, const CompareTableBox& box) {
    canvas.SetFont(Font{box.fontName, box.fontPointSize, colours::kBlack, false});
    return canvas.TextHeight("X") * 3 / 2;
}

void DrawCompareTwoTable(ChartCanvas& canvas, const CompareTwoChartInput& input,
                         const CompareTableBox& box,
                         const std::function<std::string(double)>& shortDate) {
    const int rowHeight = CompareTableRowHeight(canvas, box);
    auto font = [&](Rgb colour, bool bold = false) {
        canvas.SetFont(Font{box.fontName, box.fontPointSize, colour, bold});
    };
    font(colours::kBlack, true);
    const int labelWidth = std::max(canvas.TextWidth("2.  0000-00-00"), canvas.TextWidth("差值 (2-1)")) +
                           canvas.TextWidth("X");
    const int left = box.x + labelWidth;
    const double column = static_cast<double>(box.x + box.width - left) / 24;
    auto columnX = [&](int i) { return left + static_cast<int>(std::lround(column * i)); };
    auto rowY = [&](int r) { return box.y + r * rowHeight; };
    auto centred = [&](int fromX, int toX, int r, const std::string& text) {
        const int textHeight = canvas.TextHeight(text);
        canvas.TextOut((fromX + toX - canvas.TextWidth(text)) / 2,
                       rowY(r) + (rowHeight - textHeight) / 2, text);
    };

    // Grid: the rows and, heavier, the meridians' borders.
    canvas.SetPen(Pen{colours::kSilver, 0, PenStyle::kSolid});
    for (int r = 1; r <= kCompareTableRows; ++r) {
        canvas.MoveTo(box.x, rowY(r));
        canvas.LineTo(columnX(24), rowY(r));
    }
    for (int i = 0; i <= 24; ++i) {
        canvas.SetPen(Pen{i % 2 == 0 ? colours::kGrey : colours::kSilver, 0, PenStyle::kSolid});
        canvas.MoveTo(columnX(i), rowY(i % 2 == 0 ? 0 : 1));
        canvas.LineTo(columnX(i), rowY(kCompareTableRows));
    }

    for (int k = 0; k < 12; ++k) {
        const int m = input.order[static_cast<std::size_t>(k)];
        font(colours::kBlue, true);
        centred(columnX(2 * k), columnX(2 * k + 2), 0, std::string(Meridian(m).shortName));
        font(colours::kGreen);
        centred(columnX(2 * k), columnX(2 * k + 1), 1, "左");
        centred(columnX(2 * k + 1), columnX(2 * k + 2), 1, "右");
    }

    const CompareRecord* records[2] = {input.record1, input.record2};
    for (int n = 0; n < 2; ++n) {
        const int r = 2 + n;
        font(colours::kBlack, true);
        std::string label = std::to_string(n + 1) + ".";
        if (records[n] && records[n]->MeDate > 0 && shortDate) label += "  " + shortDate(records[n]->MeDate);
        canvas.TextOut(box.x, rowY(r) + (rowHeight - canvas.TextHeight(label)) / 2, label);
        if (!records[n]) continue;
        font(colours::kBlack);
        for (int i = 0; i < 24; ++i) {
            const int p = SlotPoint(input.order, i + 1);
            centred(columnX(i), columnX(i + 1), r,
                    OneDecimal(records[n]->indices.Compensated[static_cast<std::size_t>(p - 1)]));
        }
    }
    font(colours::kBlack, true);
    const std::string label = "差值 (2-1)";
    canvas.TextOut(box.x, rowY(4) + (rowHeight - canvas.TextHeight(label)) / 2, label);
    if (!input.record1 || !input.record2) return;
    for (int i = 0; i < 24; ++i) {
        const auto p = static_cast<std::size_t>(SlotPoint(input.order, i + 1) - 1);
        const double d = input.record2->indices.Compensated[p] - input.record1->indices.Compensated[p];
        font(DifferenceColour(d));
        centred(columnX(i), columnX(i + 1), 4, DifferenceText(d));
    }
}

}  // namespace olva::compare

#include "charts/marks.h"

#include <cmath>

#include "charts/chartformat.h"
#include "charts/chartkit.h"
#include "model/meridiantable.h"

namespace olva {

namespace {

void NoPen(ChartCanvas& canvas) { canvas.SetPen(Pen{colours::kBlack, 0, PenStyle::kNone}); }

}  // namespace

void SetChartFont(ChartCanvas& canvas, const ChartLayout& layout, Rgb colour, bool bold) {
    Font font;
    font.name = layout.fontName;
    font.pointSize = layout.fontPointSize;
    font.colour = colour;
    font.bold = bold;
    canvas.SetFont(font);
}

void TextCentred(ChartCanvas& canvas, int cx, int y, const std::string& text) {
    canvas.TextOut(cx - canvas.TextWidth(text) / 2, y, text);
}

void TextCentredFitted(ChartCanvas& canvas, const ChartLayout& layout, Rgb colour, int cx, int y,
                       const std::string& text, int maxWidth) {
    Font font;
    font.name = layout.fontName;
    font.pointSize = layout.fontPointSize;
    font.colour = colour;
    canvas.SetFont(font);
    if (layout.paper) {
        while (font.pointSize > 5 && canvas.TextWidth(text) > maxWidth) {
            font.pointSize -= 0.5;
            canvas.SetFont(font);
        }
    }
    TextCentred(canvas, cx, y, text);
}

void DrawLineLabel(ChartCanvas& canvas, const ChartLayout& layout, int lineY,
                   const std::string& text, int screenX, int screenRaise, double paperLeftMm) {
    if (layout.paper) {
        const int x = layout.L - layout.Mm(paperLeftMm) - canvas.TextWidth(text);
        canvas.TextOut(x, layout.Y(lineY) - layout.Mm(2), text);
    } else {
        canvas.TextOut(screenX, layout.Y(lineY) - screenRaise, text);
    }
}

void DrawBandLines(ChartCanvas& canvas, const ChartLayout& layout, const BandLimits& limits,
                   const DeviationToY& yOf, int x1, int x2, bool labels, double average) {
    struct Band {
        double deviation;
        Rgb colour;
    };
    const Band bands[] = {{limits.HighWarning, colours::kRed},
                          {-limits.LowWarning, colours::kRed},
                          {limits.HighAttention, colours::kOlive},
                          {-limits.LowAttention, colours::kOlive}};
    for (const Band& band : bands) {
        const int y = yOf(band.deviation);
        if (layout.paper && (y < 0 || y > layout.H)) continue;
        canvas.SetPen(Pen{band.colour, layout.BandWidth(), PenStyle::kDotted});
        canvas.MoveTo(x1, layout.Y(y));
        canvas.LineTo(x2, layout.Y(y));
        if (labels) {
            SetChartFont(canvas, layout, band.colour);
            DrawLineLabel(canvas, layout, y, FormatFixed(average + band.deviation, 5, 1));
        }
    }
}

void DrawSideArrow(ChartCanvas& canvas, const ChartLayout& layout, int cx, int state,
                   bool stateColours) {
    if (state == 0) return;
    const bool strong = state >= 2 || state <= -2;
    Rgb fill = strong ? colours::kRed : colours::kSignalYellow;
    if (stateColours && !layout.paper) fill = strong ? colours::kWarning : colours::kAttention;
    NoPen(canvas);
    canvas.SetBrush(Brush{fill, BrushStyle::kSolid});
    const int dir = state > 0 ? 1 : -1;  // +1: left larger, points right
    if (layout.paper) {
        const int y0 = layout.T;
        const int near = layout.Mm(0.5), far = layout.Mm(1);
        if (dir > 0)
            canvas.Rectangle(cx - far, y0 + layout.Mm(1), cx - near, y0 + layout.Mm(4));
        else
            canvas.Rectangle(cx + near, y0 + layout.Mm(1), cx + far, y0 + layout.Mm(4));
        canvas.Polygon({{cx + dir * layout.Mm(2.5), y0 + layout.Mm(2.5)},
                        {cx, y0 + layout.Mm(1)},
                        {cx, y0 + layout.Mm(4)}});
    } else {
        if (dir > 0)
            canvas.Rectangle(cx - 5, 22, cx - 1, 40);
        else
            canvas.Rectangle(cx + 1, 22, cx + 5, 40);
        canvas.Polygon({{cx + dir * 13, 30}, {cx + dir * 1, 22}, {cx + dir * 1, 38}});
    }
}

int PairAlertLevel(double difference, double diffAttention, double diffWarning) {
    const double d = std::abs(difference);
    if (d >= diffWarning) return 2;
    if (d >= diffAttention) return 1;
    return 0;
}

void DrawPairAlert(ChartCanvas& canvas, const ChartLayout& layout, int cx, int level) {
    if (level == 0) return;
    const bool strong = level >= 2 || level <= -2;
    NoPen(canvas);
    if (layout.paper) {
        canvas.SetBrush(
            Brush{strong ? colours::kRed : colours::kSignalYellow, BrushStyle::kSolid});
        const int y0 = layout.T;
        canvas.Rectangle(cx - layout.Mm(2), y0 + layout.Mm(3.5), cx + layout.Mm(2),
                         y0 + layout.Mm(4));
        canvas.Polygon({{cx + layout.Mm(2), y0 + layout.Mm(3)},
                        {cx, y0},
                        {cx - layout.Mm(2), y0 + layout.Mm(3)}});
    } else {
        canvas.SetBrush(Brush{strong ? colours::kRed : colours::kYellow, BrushStyle::kSolid});
        canvas.Rectangle(cx - 8, 19, cx + 9, 23);
        canvas.Polygon({{cx + 8, 17}, {cx, 3}, {cx - 8, 17}});
    }
}

void DrawStateLegend(ChartCanvas& canvas, const ChartLayout& layout, const LegendStyle& style,
                     const std::array<std::string, 3>& words, const std::array<Rgb, 3>& fills) {
    const int screenKs[3] = {15, 18, 21};
    const int paperKs[3] = {14, 18, 22};
    for (int i = 0; i < 3; ++i) {
        if (layout.paper) {
            const int k = paperKs[i];
            const int at = layout.L + Round(layout.W / 24.0 * k);
            const int w = layout.Mm(style.paperWidthMm), h = layout.Mm(style.paperHeightMm);
            const int x1 = style.paperCentred ? at - w / 2 : at;
            const int y1 = layout.T - layout.lineHeight;
            const int outline = style.paperOutline >= 0 ? style.paperOutline : layout.OutlineWidth();
            canvas.SetPen(Pen{colours::kBlack, outline, PenStyle::kSolid});
            canvas.SetBrush(Brush{fills[i], BrushStyle::kSolid});
            canvas.Rectangle(x1, y1, x1 + w, y1 + h);
            SetChartFont(canvas, layout, colours::kBlack);
            canvas.TextOut(x1 + layout.Mm(style.paperWordMm), y1 - layout.Mm(style.paperWordRaiseMm),
                           words[i]);
        } else {
            const int k = screenKs[i];
            const double at = layout.W / 24.0 * k;
            canvas.SetPen(Pen{colours::kBlack, 1, PenStyle::kSolid});
            canvas.SetBrush(Brush{fills[i], BrushStyle::kSolid});
            canvas.Rectangle(layout.L + Round(at) + style.x1Offset, style.y1,
                             layout.L + Round(at + style.x2Offset), style.y2);
            SetChartFont(canvas, layout, colours::kBlue);
            canvas.TextOut(layout.L + Round(layout.W * k / 24.0 + 32), 4, words[i]);
        }
    }
}

std::string MeridianShortName(int m) { return std::string(Meridian(m).shortName); }
std::string MeridianElement(int m) { return std::string(Meridian(m).element); }

void DrawMeridianLabels(ChartCanvas& canvas, const ChartLayout& layout,
                        const std::array<int, 12>& displayOrder, int nameY, int elementY,
                        int redY) {
    for (int k = 1; k <= 12; ++k) {
        const int m = displayOrder[k - 1];
        if (m < 1 || m > 12) continue;
        const int cx = layout.RowCentre(k);
        const int room = layout.W / 12 - layout.Len(0, 1);
        TextCentredFitted(canvas, layout, colours::kGreen, cx, nameY, MeridianShortName(m), room);
        TextCentredFitted(canvas, layout, colours::kBlue, cx, elementY, MeridianElement(m), room);
    }
    SetChartFont(canvas, layout, colours::kRed);
    const std::string leftRight = layout.paper ? "左   右" : "左    右";
    TextCentred(canvas, layout.RowCentre(1), redY, leftRight);
    TextCentred(canvas, layout.RowCentre(7), redY, leftRight);
    TextCentred(canvas, layout.RowCentre(4), redY, "Hand  手");
    TextCentred(canvas, layout.RowCentre(10), redY, "Foot 足");
}

void DrawMeridianLabelsUnderBars(ChartCanvas& canvas, const ChartLayout& layout,
                                 const std::array<int, 12>& displayOrder) {
    if (layout.paper) {
        DrawMeridianLabels(canvas, layout, displayOrder, layout.Y(layout.H - layout.Mm(7)),
                           layout.Y(layout.H - layout.Mm(3)), layout.Y(layout.H + layout.Mm(2)));
    } else {
        DrawMeridianLabels(canvas, layout, displayOrder, layout.H - 46, layout.H - 30,
                           layout.H - 15);
    }
}

}  // namespace olva

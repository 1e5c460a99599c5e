#include "history/historychart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "analysis/assessmenttexts.h"
#include "display/analysisdisplay.h"
#include "charts/chartformat.h"
#include "charts/colour.h"
#include "charts/marks.h"
#include "model/datetime.h"
#include "model/pointindex.h"

namespace olva::history {
namespace {

constexpr Rgb kNormalBand{226, 245, 218};
constexpr Rgb kGridLine{200, 200, 200};
constexpr Rgb kStandardLine{0, 0, 128};
constexpr Rgb kHighLine{128, 0, 128};

int Scaled(const HistoryChartBox& box, double pixels) {
    return std::max(1, static_cast<int>(std::lround(pixels * box.unit)));
}

void SetText(ChartCanvas& canvas, const HistoryChartBox& box, Rgb colour, bool bold = false,
             double sizeFactor = 1.0) {
    Font f;
    f.pointSize = box.fontPointSize * sizeFactor;
    f.colour = colour;
    f.bold = bold;
    canvas.SetFont(f);
}

void SetPen(ChartCanvas& canvas, Rgb colour, int width, PenStyle style = PenStyle::kSolid) {
    canvas.SetPen(Pen{colour, width, style});
}

std::string ShortDate(double date) { return FormatIsoDate(DecodeDateTime(date)); }

std::string Fixed(double value, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string s = buf;
    // A decimal comma of the locale would read as two numbers.
    std::replace(s.begin(), s.end(), ',', '.');
    return s;
}

Rgb PointColour(const EnergyIndices& e, HistoryFigure figure) {
    if (figure == HistoryFigure::kEci) return colours::kNavy;
    const int level = FigureLevel(e, figure);
    return figure == HistoryFigure::kAutonomic ? AutonomicBarColour(level) : LevelBarColour(level);
}

// Standard measurements are discs, high-potential ones squares.
void DrawMarker(ChartCanvas& canvas, int x, int y, int r, bool high, Rgb fill) {
    canvas.SetPen(Pen{colours::kBlack, 0, PenStyle::kSolid});
    canvas.SetBrush(Brush{fill, BrushStyle::kSolid});
    if (high)
        canvas.Rectangle(x - r, y - r, x + r + 1, y + r + 1);
    else
        canvas.Ellipse(x - r, y - r, x + r + 1, y + r + 1);
}

// Clears the box to white. With fewer than two visits the text that stands instead of a
// chart is drawn and false returned; otherwise the chart's text is set up.
bool StartChart(ChartCanvas& canvas, const SubjectHistory& history, const HistoryChartBox& box) {
    canvas.SetPen(Pen{colours::kBlack, 0, PenStyle::kNone});
    canvas.SetBrush(Brush{colours::kWhite, BrushStyle::kSolid});
    canvas.Rectangle(box.x, box.y, box.x + box.width, box.y + box.height);
    if (history.visits.size() < 2) {
        SetText(canvas, box, colours::kBlack, false, 1.2);
        const std::string text = HistoryEmptyText(history.visits.size());
        TextCentred(canvas, box.x + box.width / 2,
                    box.y + box.height / 2 - canvas.TextHeight(text) / 2, text);
        return false;
    }
    SetText(canvas, box, colours::kBlack);
    return true;
}

struct Strip {
    HistoryFigure figure;
    int top;
    int bottom;
};

}  // namespace

std::optional<NormalRange> FigureNormalRange(HistoryFigure figure, bool male) {
    switch (figure) {
        case HistoryFigure::kAverage: return EnergyNormalRange(male);
        case HistoryFigure::kEci: return std::nullopt;
        case HistoryFigure::kUpperLower: return UpperLowerNormalRange(male);
        case HistoryFigure::kLeftRight: return LeftRightNormalRange();
        case HistoryFigure::kYinYang: return YinYangNormalRange();
        case HistoryFigure::kAutonomic: return AutonomicNormalRange();
    }
    return std::nullopt;
}

std::string FigureRangeText(HistoryFigure figure, bool male) {
    switch (figure) {
        case HistoryFigure::kAverage: return std::string(NormalRangeText(Assessment::kBodyEnergy, male));
        case HistoryFigure::kEci: return {};
        case HistoryFigure::kUpperLower:
            return std::string(NormalRangeText(Assessment::kMentalStress, male));
        case HistoryFigure::kLeftRight:
            return std::string(NormalRangeText(Assessment::kMusculoskeletal, male));
        case HistoryFigure::kYinYang: return std::string(NormalRangeText(Assessment::kMetabolism, male));
        case HistoryFigure::kAutonomic: return std::string(NormalRangeText(Assessment::kAutonomic, male));
    }
    return {};
}

FigureAxis MakeFigureAxis(const std::vector<double>& values, std::optional<NormalRange> normal,
                          double minimumSpan, int maxLabels) {
    double lo = values.empty() ? 0 : *std::min_element(values.begin(), values.end());
    double hi = values.empty() ? 1 : *std::max_element(values.begin(), values.end());
    if (normal) {
        lo = std::min(lo, normal->low);
        hi = std::max(hi, normal->high);
        minimumSpan = std::max(minimumSpan, normal->high - normal->low);
    }
    if (hi - lo < minimumSpan) {
        const double middle = (lo + hi) / 2;
        lo = middle - minimumSpan / 2;
        hi = middle + minimumSpan / 2;
    }
    if (!(hi - lo > 0)) {
        // One value and nothing to span: a unit around it.
        lo -= 0.5;
        hi += 0.5;
    }
    const double room = (hi - lo) * 0.06;
    lo -= room;
    hi += room;
    // Steps of 1, 2, 2.5 and 5 times a power of ten, the smallest that keeps the labels few.
    maxLabels = std::max(2, maxLabels);
    double step = 1;
    const double rough = (hi - lo) / (maxLabels - 1);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        step = m * power;
        if (step >= rough) break;
    }
    FigureAxis axis;
    axis.step = step;
    axis.low = std::floor(lo / step + 1e-9) * step;
    axis.high = std::ceil(hi / step - 1e-9) * step;
    return axis;
}

std::vector<int> VisitPositions(const std::vector<double>& dates, int left, int right, int gap) {
    const std::size_t n = dates.size();
    std::vector<int> xs(n);
    if (n == 0) return xs;
    if (n == 1) {
        xs[0] = (left + right) / 2;
        return xs;
    }
    const long evenGap = (right - left) / static_cast<long>(n - 1);
    gap = static_cast<int>(std::min<long>(gap, evenGap));
    const double first = dates.front(), last = dates.back();
    for (std::size_t i = 0; i < n; ++i) {
        // Visits all of one day stand evenly across the width.
        xs[i] = last > first ? DateX(dates[i], first, last, left, right)
                             : left + static_cast<int>(evenGap * static_cast<long>(i));
    }
    // Push crowded visits to the right, then back from the right edge.
    for (std::size_t i = 1; i < n; ++i) xs[i] = std::max(xs[i], xs[i - 1] + gap);
    xs[n - 1] = std::min(xs[n - 1], right);
    for (std::size_t i = n - 1; i-- > 0;) xs[i] = std::min(xs[i], xs[i + 1] - gap);
    return xs;
}

int HistoryChartMinimumPixels(int figures) {
    // The legend and the dates under the strips take about 60 pixels.
    return 60 + std::max(1, figures) * kStripMinimumPixels;
}

std::string HistoryEmptyText(std::size_t visits) {
    if (visits == 0) return "该受测者还没有完整的测量记录，无法显示趋势。";
    if (visits == 1) return "该受测者只有一次完整的测量，至少需要两次测量才能显示趋势。";
    return {};
}

int DateX(double date, double first, double last, int left, int right) {
    if (!(last > first)) return (left + right) / 2;
    const double t = (date - first) / (last - first);
    return left + static_cast<int>(std::lround(t * (right - left)));
}

double MeridianMeanValue(const EnergyIndices& e, int meridian) {
    return (e.Compensated[static_cast<std::size_t>(LeftPoint(meridian) - 1)] +
            e.Compensated[static_cast<std::size_t>(RightPoint(meridian) - 1)]) /
           2;
}

void DrawHistoryChart(ChartCanvas& canvas, const SubjectHistory& history,
                      const FigureChoice& figures, const HistoryChartBox& box) {
    if (!StartChart(canvas, history, box)) return;
    const int lineHeight = canvas.TextHeight("平均值 0.9");
    const int pad = Scaled(box, 6);
    const int left = box.x + canvas.TextWidth("000.00") + 3 * pad;
    const int right = box.x + box.width - 3 * pad;
    const int legendTop = box.y + pad;
    const int plotTop = legendTop + lineHeight + pad;
    const int plotBottom = box.y + box.height - lineHeight - 2 * pad;

    // Legend: the two potentials.
    const int r = Scaled(box, 3.5);
    int lx = left;
    const int ly = legendTop + lineHeight / 2;
    DrawMarker(canvas, lx + r, ly, r, false, colours::kSilver);
    SetText(canvas, box, colours::kBlack);
    canvas.TextOut(lx + 3 * r, legendTop, "标准电位");
    lx += 3 * r + canvas.TextWidth("标准电位") + 4 * pad;
    DrawMarker(canvas, lx + r, ly, r, true, colours::kSilver);
    canvas.TextOut(lx + 3 * r, legendTop, "高电位");
    lx += 3 * r + canvas.TextWidth("高电位") + 4 * pad;
    canvas.SetBrush(Brush{kNormalBand, BrushStyle::kSolid});
    canvas.SetPen(Pen{kNormalBand, 0, PenStyle::kSolid});
    canvas.Rectangle(lx, legendTop + lineHeight / 4, lx + 4 * r, legendTop + lineHeight * 3 / 4);
    canvas.TextOut(lx + 5 * r, legendTop, "正常范围");

    std::vector<HistoryFigure> shown;
    for (int f = 0; f < kHistoryFigureCount; ++f) {
        if (figures[static_cast<std::size_t>(f)]) shown.push_back(static_cast<HistoryFigure>(f));
    }
    if (shown.empty()) return;
    const double first = history.visits.front().record.MeDate;
    const double last = history.visits.back().record.MeDate;
    const int stripHeight = (plotBottom - plotTop) / static_cast<int>(shown.size());
    const bool male = history.subject.Sex;

    std::vector<double> dates;
    for (const HistoryVisit& v : history.visits) dates.push_back(v.record.MeDate);
    const int markerRadius = history.visits.size() > 120 ? Scaled(box, 2) : r;
    const std::vector<int> xs =
        VisitPositions(dates, left + 3 * r, right - 3 * r, 2 * markerRadius + Scaled(box, 2));

    for (std::size_t s = 0; s < shown.size(); ++s) {
        const HistoryFigure figure = shown[s];
        const FigureInfo& info = InfoOf(figure);
        const int top = plotTop + static_cast<int>(s) * stripHeight;
        const int bottom = top + stripHeight - pad;
        const int areaTop = top + lineHeight + pad / 2;

        // The scale holds every value and the normal range, never narrower than the range.
        std::vector<double> values;
        for (const HistoryVisit& v : history.visits) values.push_back(FigureValue(v.indices, figure));
        const auto normal = FigureNormalRange(figure, male);
        const int maxLabels = std::max(2, (bottom - areaTop) / std::max(1, lineHeight * 3 / 2) + 1);
        const FigureAxis axis = MakeFigureAxis(
            values, normal, figure == HistoryFigure::kEci ? kEciMinimumSpan : 0, maxLabels);
        const double lo = axis.low, hi = axis.high;
        auto yOf = [&](double value) {
            return bottom - static_cast<int>(std::lround((value - lo) / (hi - lo) * (bottom - areaTop)));
        };

        canvas.SetPen(Pen{kGridLine, 0, PenStyle::kSolid});
        canvas.SetBrush(Brush{colours::kWhite, BrushStyle::kNone});
        canvas.Rectangle(left, areaTop, right + 1, bottom + 1);
        if (normal) {
            canvas.SetPen(Pen{kNormalBand, 0, PenStyle::kNone});
            canvas.SetBrush(Brush{kNormalBand, BrushStyle::kSolid});
            canvas.Rectangle(left + 1, yOf(normal->high), right, yOf(normal->low) + 1);
        }
        SetText(canvas, box, colours::kBlack, true);
        std::string title = info.name;
        if (normal) title += "  正常 " + FigureRangeText(figure, male);
        canvas.TextOut(left, top, title);
        // Every step labelled, with a light grid line across the strip.
        const int stepDecimals = axis.step >= 1 && std::fabs(axis.step - std::round(axis.step)) < 1e-9
                                     ? 0
                                     : (axis.step * 10 >= 1 &&
                                                std::fabs(axis.step * 10 - std::round(axis.step * 10)) < 1e-9
                                            ? 1
                                            : 2);
        const int steps = static_cast<int>(std::lround((hi - lo) / axis.step));
        for (int k = 0; k <= steps; ++k) {
            const double value = lo + k * axis.step;
            const int y = yOf(value);
            if (k > 0 && k < steps) {
                canvas.SetPen(Pen{kGridLine, 0, PenStyle::kDotted});
                canvas.MoveTo(left + 1, y);
                canvas.LineTo(right, y);
            }
            canvas.SetPen(Pen{colours::kGrey, 0, PenStyle::kSolid});
            canvas.MoveTo(left - pad / 2, y);
            canvas.LineTo(left, y);
            SetText(canvas, box, colours::kGrey, false, 0.9);
            const std::string t = Fixed(value, stepDecimals);
            canvas.TextOut(left - canvas.TextWidth(t) - pad, y - canvas.TextHeight(t) / 2, t);
        }

        // Lines join visits of the same potential only: the two are not on one scale.
        for (const bool high : {false, true}) {
            SetPen(canvas, high ? kHighLine : kStandardLine, Scaled(box, 1.2),
                   high ? PenStyle::kDotted : PenStyle::kSolid);
            bool started = false;
            for (std::size_t i = 0; i < history.visits.size(); ++i) {
                const HistoryVisit& v = history.visits[i];
                if (v.High() != high) continue;
                const int y = yOf(FigureValue(v.indices, figure));
                if (started)
                    canvas.LineTo(xs[i], y);
                else
                    canvas.MoveTo(xs[i], y);
                started = true;
            }
        }
        for (std::size_t i = 0; i < history.visits.size(); ++i) {
            const HistoryVisit& v = history.visits[i];
            DrawMarker(canvas, xs[i], yOf(FigureValue(v.indices, figure)), markerRadius, v.High(),
                       PointColour(v.indices, figure));
        }
    }

    // Dates under the last strip: the first, the last and evenly between, as many as fit.
    SetText(canvas, box, colours::kBlack, false, 0.9);
    const int labelWidth = canvas.TextWidth("2000-00-00") + 2 * pad;
    const int axisY = plotTop + static_cast<int>(shown.size()) * stripHeight;
    const int dateLeft = left + 3 * r, dateRight = right - 3 * r;
    int ticks = std::max(1, (dateRight - dateLeft) / std::max(1, labelWidth));
    // At least a day between two dates, so that no date stands twice on a short course.
    ticks = std::min(ticks, static_cast<int>(std::floor(last - first)));
    if (!(last > first)) ticks = 0;
    canvas.SetPen(Pen{colours::kBlack, 0, PenStyle::kSolid});
    for (int t = 0; t <= ticks; ++t) {
        const double date = ticks == 0 ? first : first + (last - first) * t / ticks;
        const int x = DateX(date, first, last, dateLeft, dateRight);
        canvas.MoveTo(x, axisY - pad);
        canvas.LineTo(x, axisY);
        const std::string text = ShortDate(date);
        const int w = canvas.TextWidth(text);
        canvas.TextOut(std::clamp(x - w / 2, box.x, box.x + box.width - w), axisY, text);
    }
}

void DrawMeridianHistoryChart(ChartCanvas& canvas, const SubjectHistory& history,
                              const DisplayOrder& order, const HistoryChartBox& box) {
    if (!StartChart(canvas, history, box)) return;
    const int lineHeight = canvas.TextHeight("肺经 0");
    const int pad = Scaled(box, 5);
    const int nameWidth = canvas.TextWidth("心包经") + 2 * pad;
    const int left = box.x + nameWidth;
    const int right = box.x + box.width - pad;
    // Title, the row of high-potential marks, the row of dates, then the table.
    const int top = box.y + 2 * pad + 3 * lineHeight;
    const int bottom = box.y + box.height - pad - lineHeight - pad;
    const int columns = static_cast<int>(history.visits.size());
    const double cellWidth = static_cast<double>(right - left) / columns;
    const int cellHeight = (bottom - top) / kMeridianCount;

    SetText(canvas, box, colours::kBlack, true);
    canvas.TextOut(box.x + pad, box.y + pad, "十二经络平均值(补偿后)与状态");

    SetText(canvas, box, colours::kBlack, false, 0.85);
    const bool values = canvas.TextWidth("000.0") + pad <= cellWidth;
    for (int row = 0; row < kMeridianCount; ++row) {
        const int m = order[static_cast<std::size_t>(row)];
        const int y = top + row * cellHeight;
        SetText(canvas, box, colours::kBlack);
        canvas.TextOut(box.x + pad, y + (cellHeight - lineHeight) / 2, MeridianShortName(m));
        for (int c = 0; c < columns; ++c) {
            const EnergyIndices& e = history.visits[static_cast<std::size_t>(c)].indices;
            const int x1 = left + static_cast<int>(std::lround(c * cellWidth));
            const int x2 = left + static_cast<int>(std::lround((c + 1) * cellWidth));
            canvas.SetPen(Pen{colours::kWhite, 0, cellWidth >= 6 * box.unit ? PenStyle::kSolid : PenStyle::kNone});
            canvas.SetBrush(Brush{StateColour(e.MeridianMeanState[static_cast<std::size_t>(m - 1)]),
                                  BrushStyle::kSolid});
            canvas.Rectangle(x1, y, x2 + 1, y + cellHeight + 1);
            if (values) {
                SetText(canvas, box, colours::kBlack, false, 0.85);
                const std::string t = Fixed(MeridianMeanValue(e, m), 1);
                canvas.TextOut((x1 + x2 - canvas.TextWidth(t)) / 2,
                               y + (cellHeight - canvas.TextHeight(t)) / 2, t);
            }
        }
    }

    // Column heads: the date of every visit that has room.
    SetText(canvas, box, colours::kBlack, false, 0.85);
    const int headWidth = canvas.TextWidth("00-00") + pad;
    const int every = std::max(1, static_cast<int>(std::ceil(headWidth / cellWidth)));
    for (int c = 0; c < columns; c += every) {
        const HistoryVisit& v = history.visits[static_cast<std::size_t>(c)];
        const CalendarDateTime d = DecodeDateTime(v.record.MeDate);
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d-%02d", d.month, d.day);
        const int cx = left + static_cast<int>(std::lround((c + 0.5) * cellWidth));
        TextCentred(canvas, cx, top - lineHeight - pad / 2, buf);
    }
    // Every high-potential visit is marked above its column, dated or not: "高" where it
    // fits, else a short bar.
    SetText(canvas, box, kHighLine, true, 0.85);
    const bool word = canvas.TextWidth("高") + pad / 2 <= cellWidth;
    const int markY = top - 2 * lineHeight - pad / 2;
    for (int c = 0; c < columns; ++c) {
        if (!history.visits[static_cast<std::size_t>(c)].High()) continue;
        const int x1 = left + static_cast<int>(std::lround(c * cellWidth));
        const int x2 = left + static_cast<int>(std::lround((c + 1) * cellWidth));
        if (word) {
            TextCentred(canvas, (x1 + x2) / 2, markY, "高");
        } else {
            canvas.SetPen(Pen{kHighLine, 0, PenStyle::kNone});
            canvas.SetBrush(Brush{kHighLine, BrushStyle::kSolid});
            canvas.Rectangle(x1, markY + lineHeight / 2, std::max(x1 + 1, x2 - 1),
                             markY + lineHeight * 5 / 6);
        }
    }
    SetText(canvas, box, colours::kBlack, false, 0.85);
    // Years under the table: the first and the last.
    const std::string from = ShortDate(history.visits.front().record.MeDate);
    const std::string to = ShortDate(history.visits.back().record.MeDate);
    canvas.TextOut(left, bottom + pad, from);
    canvas.TextOut(right - canvas.TextWidth(to), bottom + pad, to);

    // Legend of the three states.
    int lx = left + canvas.TextWidth(from) + 6 * pad;
    for (const auto& [state, text] : {std::pair{0, "正常"}, std::pair{1, "注意"}, std::pair{2, "警告"}}) {
        canvas.SetPen(Pen{colours::kBlack, 0, PenStyle::kSolid});
        canvas.SetBrush(Brush{StateColour(state), BrushStyle::kSolid});
        canvas.Rectangle(lx, bottom + pad + lineHeight / 5, lx + lineHeight * 3 / 5, bottom + pad + lineHeight * 4 / 5);
        canvas.TextOut(lx + lineHeight, bottom + pad, text);
        lx += lineHeight + canvas.TextWidth(text) + 3 * pad;
    }
    SetText(canvas, box, kHighLine, true, 0.85);
    canvas.TextOut(lx, bottom + pad, "高 = 高电位测量");
}

}  // namespace olva::history

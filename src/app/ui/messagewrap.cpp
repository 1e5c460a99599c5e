#include "app/ui/messagewrap.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <limits>
#include <vector>

namespace olva {
namespace {

// A line ends best after punctuation or a blank, or before an opening bracket.
bool IsPreferredBreak(const QString& paragraph, int at) {
    static const QString kAfter = QStringLiteral("，。；：！？、）」』》”’,.;:!?)] \t\u3000");
    static const QString kBefore = QStringLiteral("（「『《“‘([");
    if (at <= 0 || at >= paragraph.size()) return true;
    return kAfter.contains(paragraph[at - 1]) || kBefore.contains(paragraph[at]);
}

// The positions where a line may break (before that position), from Qt's line-breaking
// rules: between two Chinese characters, after a blank or a punctuation mark, not inside a
// Latin word or a number.
std::vector<int> BreakOpportunities(const QString& paragraph) {
    std::vector<int> out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, paragraph);
    for (int p = finder.toNextBoundary(); p > 0; p = finder.toNextBoundary()) out.push_back(p);
    if (out.empty() || out.back() != paragraph.size()) out.push_back(static_cast<int>(paragraph.size()));
    return out;
}

// The text of a line from `from` to `to`: blanks where the line was broken are dropped.
QString Line(const QString& paragraph, int from, int to) {
    while (from < to && paragraph[from].isSpace()) ++from;
    QString line = paragraph.mid(from, to - from);
    while (!line.isEmpty() && line.back().isSpace()) line.chop(1);
    return line;
}

struct Candidate {
    int at;
    double penalty;  // for ending a line here
};

// What a line costs: every line counts, a break away from punctuation counts less, room
// left empty at the end of a line counts least. The cheapest set of breaks wins, so
// lines end at punctuation where that costs no extra line and leaves no line half empty.
constexpr double kLineCost = 1.0;
constexpr double kPlainBreakCost = 2.0;  // between two Chinese characters
constexpr double kForcedBreakCost = 3.0;  // inside a run wider than a line
constexpr double kEmptyRoomCost = 4.0;    // times the squared empty share of the line

std::vector<Candidate> Candidates(const QString& paragraph, int widthPx,
                                  const TextWidthFn& widthOf) {
    std::vector<Candidate> out{{0, 0}};
    int from = 0;
    for (int at : BreakOpportunities(paragraph)) {
        if (widthOf(Line(paragraph, from, at)) > widthPx) {
            // A run wider than a line may break between any two of its characters.
            QTextBoundaryFinder chars(QTextBoundaryFinder::Grapheme, paragraph);
            chars.setPosition(from);
            for (int p = chars.toNextBoundary(); p > 0 && p < at; p = chars.toNextBoundary()) {
                out.push_back({p, kForcedBreakCost});
            }
        }
        out.push_back({at, at < paragraph.size() && !IsPreferredBreak(paragraph, at)
                               ? kPlainBreakCost
                               : 0.0});
        from = at;
    }
    return out;
}

void WrapParagraph(const QString& paragraph, int widthPx, const TextWidthFn& widthOf,
                   QStringList& lines) {
    const std::vector<Candidate> candidates = Candidates(paragraph, widthPx, widthOf);
    const std::size_t n = candidates.size();
    std::vector<double> best(n, std::numeric_limits<double>::infinity());
    std::vector<std::size_t> previous(n, 0);
    best[0] = 0;
    for (std::size_t j = 1; j < n; ++j) {
        const bool last = j + 1 == n;
        for (std::size_t i = j; i-- > 0;) {
            const int width = widthOf(Line(paragraph, candidates[i].at, candidates[j].at));
            // One step always fits, even a character wider than the line.
            if (width > widthPx && i + 1 < j) break;
            double cost = kLineCost;
            if (!last) {
                const double empty = std::max(0.0, 1.0 - static_cast<double>(width) / widthPx);
                cost += candidates[j].penalty + kEmptyRoomCost * empty * empty;
            }
            if (best[i] + cost < best[j]) {
                best[j] = best[i] + cost;
                previous[j] = i;
            }
        }
    }
    QStringList reversed;
    for (std::size_t j = n - 1; j > 0; j = previous[j]) {
        reversed.prepend(Line(paragraph, candidates[previous[j]].at, candidates[j].at));
    }
    lines << reversed;
}

}  // namespace

QStringList WrapMessageText(const QString& text, int widthPx, const TextWidthFn& widthOf) {
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        WrapParagraph(paragraph, widthPx, widthOf, lines);
    }
    return lines;
}

int WidestUnbreakableRun(const QString& text, const TextWidthFn& widthOf) {
    int widest = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        int from = 0;
        for (int at : BreakOpportunities(paragraph)) {
            widest = std::max(widest, widthOf(Line(paragraph, from, at)));
            from = at;
        }
    }
    return widest;
}

}  // namespace olva

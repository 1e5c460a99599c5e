#pragma once
// The history window's keeping, apart from its drawing: the subject and its visits read
// in one go, the figures chosen for the chart, the table rows with their level colours
// and changes, the texts that stand instead of charts, and the visit a double-click opens.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "charts/colour.h"
#include "history/historychart.h"
#include "history/subjecthistory.h"
#include "model/messages.h"
#include "model/tonekind.h"
#include "store/database.h"
#include "records/displayfields.h"

namespace olva::history {

// What a change shows when there is no earlier visit of the same potential to compare
// with: a standard and a high-potential measurement are not on one scale.
inline constexpr char kNoChangeText[] = "—";
// After the potential of a visit whose values were typed in by hand.
inline constexpr char kHandEnteredMark[] = "·手动";

enum HistoryColumn : int {
    kDateColumn,
    kTimeColumn,
    kPotentialColumn,
    kAverageColumn,
    kEciColumn,
    kUpperLowerColumn,
    kLeftRightColumn,
    kYinYangColumn,
    kAutonomicColumn,
    kChangeFromPreviousColumn,
    kChangeFromFirstColumn,
    kHistoryColumnCount,
};
const char* HistoryColumnTitle(int column);

struct HistoryCell {
    std::string text;
    Rgb colour = colours::kBlack;
};

class HistoryView {
public:
    virtual ~HistoryView() = default;
    // The visits were read (anew): subject line, table and both charts.
    virtual void ShowHistory() = 0;
    // The figures of the chart or of the change columns were chosen anew.
    virtual void ShowFigures() = 0;
};

struct HistorySessionParts {
    store::Database& db;
    std::string custNo;
    const CoefficientTable& coefficients;
    MessagePresenter& messages;
    // Plays a signal tone of the instrument (1 before a notice); may be empty.
    ToneFn playTone = {};
    // Dates and times as the windows show them.
    records::DateTimeFormat format = records::DateTimeFormat::Iso();
};

// Visit `visit`'s nearest earlier visit, and the first visit, of the same potential; none
// when there is no such earlier visit.
std::optional<std::size_t> PreviousOfSamePotential(const SubjectHistory& history,
                                                   std::size_t visit);
std::optional<std::size_t> FirstOfSamePotential(const SubjectHistory& history, std::size_t visit);

// A change as the table shows it: signed, with the figure's decimals ("+1.5", "-0.03",
// "0.0"); kNoChangeText for none.
std::string ChangeText(std::optional<double> change, int decimals);

// Visit `row`'s figure minus that of the earlier visit; none without one.
std::optional<double> ChangeBetween(const SubjectHistory& history, int row,
                                    std::optional<std::size_t> earlier, HistoryFigure figure);

// The table's cell of visit `row` (oldest first): dates and times in `format`, the last
// two columns the changes of `changeFigure` from the previous and the first visit of the
// same potential. Empty outside the table.
HistoryCell VisitCell(const SubjectHistory& history, int row, int column,
                      HistoryFigure changeFigure, const records::DateTimeFormat& format);

class HistorySession {
public:
    HistorySession(HistorySessionParts parts, HistoryView& view);

    // Reads the subject and its complete measurements (one query) and shows them. A number
    // that names no subject (kind 5), or a database error (kind 6), is told with the
    // message window after tone 1 and leaves an empty history; false then.
    bool Open();

    bool Found() const { return found_; }
    const SubjectHistory& History() const { return history_; }
    std::size_t VisitCount() const { return history_.visits.size(); }
    // The text that stands instead of the charts; empty from two visits on.
    std::string EmptyText() const { return HistoryEmptyText(VisitCount()); }
    // "编号: A7    姓名: 李四    性别: 女    生日: 1970-05-06    完整测量: 3 次".
    std::string SubjectLine() const;

    const FigureChoice& Figures() const { return figures_; }
    void ShowFigure(HistoryFigure figure, bool shown);
    // The figure whose changes the last two columns show (Average at first).
    HistoryFigure ChangeFigure() const { return changeFigure_; }
    void SetChangeFigure(HistoryFigure figure);

    // Table rows: one per visit, oldest first.
    int RowCount() const { return static_cast<int>(VisitCount()); }
    HistoryCell Cell(int row, int column) const;
    // Changes of the chosen figure from the previous and from the first visit of the same
    // potential.
    std::optional<double> ChangeFromPreviousOfSamePotential(int row) const;
    std::optional<double> ChangeFromFirstOfSamePotential(int row) const;

    // The stored key of the visit a double-click on `row` opens; none outside the table.
    std::optional<std::int64_t> VisitToOpen(int row) const;

private:
    // The chosen figure of the row's visit minus that of the earlier visit; none without one.
    std::optional<double> ChangeSince(int row, std::optional<std::size_t> earlier) const;
    void Tell(int kind, const std::string& text);

    HistorySessionParts parts_;
    HistoryView& view_;
    SubjectHistory history_;
    bool found_ = false;
    FigureChoice figures_ = kAllFigures;
    HistoryFigure changeFigure_ = HistoryFigure::kAverage;
};

}  // namespace olva::history

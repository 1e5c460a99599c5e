#include "history/historysession.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "display/analysisdisplay.h"
#include "records/failure.h"
#include "records/subjectrecord.h"

namespace olva::history {
namespace {

std::string Fixed(double value, int decimals, bool sign = false) {
    char buf[48];
    std::snprintf(buf, sizeof buf, sign ? "%+.*f" : "%.*f", decimals, value);
    std::string s = buf;
    // A decimal comma of the locale would read as two numbers in the table.
    std::replace(s.begin(), s.end(), ',', '.');
    // A change that rounds to nothing is no rise and no fall.
    if (sign && (s.rfind("+0", 0) == 0 || s.rfind("-0", 0) == 0) &&
        s.find_first_not_of("+-0.") == std::string::npos) {
        s.erase(0, 1);
    }
    return s;
}

Rgb LevelColour(const EnergyIndices& e, HistoryFigure figure) {
    if (!FigureHasLevel(figure)) return colours::kBlack;
    const int level = FigureLevel(e, figure);
    return figure == HistoryFigure::kAutonomic ? AutonomicBarColour(level) : LevelBarColour(level);
}

}  // namespace

const char* HistoryColumnTitle(int column) {
    static const char* const kTitles[kHistoryColumnCount] = {
        "测量日期", "时间", "电位", "平均值", "E.C.I.", "上下比", "左右比", "阴阳比",
        "自律神经比", "较前次", "较首次"};
    return column >= 0 && column < kHistoryColumnCount ? kTitles[column] : "";
}

std::optional<std::size_t> PreviousOfSamePotential(const SubjectHistory& h, std::size_t visit) {
    if (visit >= h.visits.size()) return std::nullopt;
    for (std::size_t v = visit; v-- > 0;) {
        if (h.visits[v].High() == h.visits[visit].High()) return v;
    }
    return std::nullopt;
}

std::optional<std::size_t> FirstOfSamePotential(const SubjectHistory& h, std::size_t visit) {
    if (visit >= h.visits.size()) return std::nullopt;
    for (std::size_t v = 0; v < visit; ++v) {
        if (h.visits[v].High() == h.visits[visit].High()) return v;
    }
    return std::nullopt;
}

std::string ChangeText(std::optional<double> change, int decimals) {
    return change ? Fixed(*change, decimals, true) : std::string(kNoChangeText);
}

HistorySession::HistorySession(HistorySessionParts parts, HistoryView& view)
    : parts_(std::move(parts)), view_(view) {}

void HistorySession::Tell(int kind, const std::string& text) {
    if (parts_.playTone) parts_.playTone(ToneKind::kNotice);
    parts_.messages.ShowMessage(kind, text);
}

bool HistorySession::Open() {
    history_ = SubjectHistory{};
    found_ = false;
    std::string problem;
    int kind = kInformAttention;
    try {
        const auto subject = FindSubjectByNumber(parts_.db, parts_.custNo);
        if (subject) {
            history_ = ReadSubjectHistory(parts_.db, *subject, parts_.coefficients);
            found_ = true;
        } else {
            problem = "找不到编号为 " + records::TrimBlanks(parts_.custNo) + " 的受测者资料。";
        }
    } catch (const store::DatabaseError& e) {
        history_ = SubjectHistory{};
        problem = records::FailureText(records::FailureOf(e));
        kind = kInformImportant;
    }
    view_.ShowHistory();
    if (!problem.empty()) Tell(kind, problem);
    return found_;
}

std::string HistorySession::SubjectLine() const {
    if (!found_) return {};
    const records::SubjectRecord& s = history_.subject;
    std::string line = "编号: " + records::TrimBlanks(s.CustNo) + "    姓名: " +
                       records::TrimBlanks(s.Name) + "    性别: " + (s.Sex ? "男" : "女");
    if (HasBirthDate(s.DBirth) && parts_.format.shortDate) {
        line += "    生日: " + parts_.format.shortDate(s.DBirth);
    }
    line += "    完整测量: " + std::to_string(VisitCount()) + " 次";
    return line;
}

void HistorySession::ShowFigure(HistoryFigure figure, bool shown) {
    bool& slot = figures_[static_cast<std::size_t>(figure)];
    if (slot == shown) return;
    slot = shown;
    view_.ShowFigures();
}

void HistorySession::SetChangeFigure(HistoryFigure figure) {
    if (changeFigure_ == figure) return;
    changeFigure_ = figure;
    view_.ShowFigures();
}

std::optional<double> HistorySession::ChangeFromPreviousOfSamePotential(int row) const {
    if (row < 0 || row >= RowCount()) return std::nullopt;
    return ChangeSince(row, PreviousOfSamePotential(history_, static_cast<std::size_t>(row)));
}

std::optional<double> HistorySession::ChangeFromFirstOfSamePotential(int row) const {
    if (row < 0 || row >= RowCount()) return std::nullopt;
    return ChangeSince(row, FirstOfSamePotential(history_, static_cast<std::size_t>(row)));
}

std::optional<double> HistorySession::ChangeSince(int row,
                                                  std::optional<std::size_t> earlier) const {
    return ChangeBetween(history_, row, earlier, changeFigure_);
}

HistoryCell HistorySession::Cell(int row, int column) const {
    return VisitCell(history_, row, column, changeFigure_, parts_.format);
}

std::optional<double> ChangeBetween(const SubjectHistory& history, int row,
                                    std::optional<std::size_t> earlier, HistoryFigure figure) {
    if (!earlier || row < 0 || static_cast<std::size_t>(row) >= history.visits.size()) {
        return std::nullopt;
    }
    return FigureValue(history.visits[static_cast<std::size_t>(row)].indices, figure) -
           FigureValue(history.visits[*earlier].indices, figure);
}

HistoryCell VisitCell(const SubjectHistory& history, int row, int column,
                      HistoryFigure changeFigure, const records::DateTimeFormat& format) {
    if (row < 0 || static_cast<std::size_t>(row) >= history.visits.size()) return {};
    const auto visit = static_cast<std::size_t>(row);
    const HistoryVisit& v = history.visits[visit];
    const double date = v.record.MeDate;
    switch (column) {
        case kDateColumn:
            return {format.shortDate ? format.shortDate(date) : std::string()};
        case kTimeColumn:
            return {format.longTime ? format.longTime(date) : std::string()};
        case kPotentialColumn: {
            // Values typed in by hand are marked: their scores were not measured with them.
            HistoryCell cell = v.High() ? HistoryCell{"高电位", colours::kRed}
                                        : HistoryCell{"标准电位", colours::kGreen};
            if (v.handEntered) cell.text += kHandEnteredMark;
            return cell;
        }
        case kChangeFromPreviousColumn:
            return {ChangeText(ChangeBetween(history, row, PreviousOfSamePotential(history, visit),
                                             changeFigure),
                               InfoOf(changeFigure).decimals)};
        case kChangeFromFirstColumn:
            return {ChangeText(ChangeBetween(history, row, FirstOfSamePotential(history, visit),
                                             changeFigure),
                               InfoOf(changeFigure).decimals)};
        default:
            break;
    }
    if (column >= kAverageColumn && column <= kAutonomicColumn) {
        const auto figure = static_cast<HistoryFigure>(column - kAverageColumn);
        return {Fixed(FigureValue(v.indices, figure), InfoOf(figure).decimals),
                LevelColour(v.indices, figure)};
    }
    return {};
}

std::optional<std::int64_t> HistorySession::VisitToOpen(int row) const {
    if (row < 0 || row >= RowCount()) return std::nullopt;
    return history_.visits[static_cast<std::size_t>(row)].record.MKEY;
}

}  // namespace olva::history

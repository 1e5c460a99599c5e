#pragma once
// The rules of the comparison windows, apart from the drawing: which record is compared
// with which, and how the choice of the multiple comparison is added to and taken from.
// The windows are thin views over these (compare/ui/comparetwowindow.h,
// compareselectwindow.h).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "compare/comparerecord.h"
#include "compare/compareselection.h"
#include "compare/comparetwochart.h"
#include "compare/compareviews.h"
#include "compare/multicomparechart.h"
#include "model/messages.h"
#include "model/tonekind.h"
#include "records/displayfields.h"

namespace olva::compare {

inline constexpr char kCompareTwoStatus[] = "请双击 [数据数据] 栏更改或加载欲比对数据";

// The two-record comparison: record 1 the current measurement, record 2 chosen by the
// user, bar or curve mode.
class CompareTwoSession {
public:
    CompareTwoSession(CompareRecord record1, DisplayOrder order, CompareTwoView& view)
        : view_(view), record1_(std::move(record1)), order_(order) {}

    // What the window shows when it opens: record 1, no record 2.
    void Open();

    const CompareRecord& Record1() const { return record1_; }
    const std::optional<CompareRecord>& Record2() const { return record2_; }
    void ChooseRecord2(CompareRecord record);

    bool Curve() const { return curve_; }
    void SetCurve(bool curve);

    CompareTwoChartInput ChartInput() const;

private:
    CompareTwoView& view_;
    CompareRecord record1_;
    std::optional<CompareRecord> record2_;
    DisplayOrder order_;
    bool curve_ = false;
};

inline constexpr char kMultiCompareEmptyStatus[] = "请点选 [加载数据] 选择欲比对数据.";
inline constexpr char kMultiCompareStatus[] =
    "请至 [受测者资料] 中点选以绘出生理界线及查阅相关资料.";
inline constexpr char kHideBoundsItem[] = "[隐藏生理界线]";

// An entry as the list and the legend's tip name it: its name and its measuring date and
// time, so that visits of one subject can be told apart.
std::string MultiCompareEntryText(const CompareEntry& entry, const records::DateTimeFormat& format);
// The list of the multiple comparison: "n.  name  date time" per entry, then
// "[隐藏生理界线]".
std::vector<std::string> MultiCompareListItems(
    const CompareSelection& selection,
    const records::DateTimeFormat& format = records::DateTimeFormat::Iso());
const char* MultiCompareStatusText(const CompareSelection& selection);

// The choosing window's buttons and the selected row of its chosen-records grid.
class CompareSelectSession {
public:
    CompareSelectSession(CompareSelection& selection, CompareSelectView& view,
                         MessagePresenter& messages, ToneFn playTone);

    // What the window shows when it opens: add and remove disabled, the chosen records.
    void Open();

    const CompareSelection& Selection() const { return selection_; }
    bool AddEnabled() const { return addEnabled_; }
    bool RemoveEnabled() const { return removeEnabled_; }
    // Row 1 ... 6 of the chosen grid.
    int SelectedRow() const { return selectedRow_; }

    void SubjectListFocused();
    void MeasurementListFocused(bool listHasRows);
    void ChosenGridFocused();
    void ChosenRowClicked(int row);

    // Adds the measurement of the current row; a seventh one or one already chosen is
    // refused after tone 1 with its message. The new entry's row becomes selected.
    // Every change below is shown at once: the buttons after each, the grid after an add
    // or a remove, the mark after a click or the focus on the grid.
    AddOutcome Add(CompareEntry entry);
    // Removes the entry of the selected row; false when there is none.
    bool Remove();

private:
    void ShowButtons() { view_.SetButtons(addEnabled_, removeEnabled_); }

    CompareSelection& selection_;
    CompareSelectView& view_;
    MessagePresenter& messages_;
    ToneFn playTone_;
    bool addEnabled_ = false;
    bool removeEnabled_ = false;
    int selectedRow_ = 1;
};

}  // namespace olva::compare

#include "compare/comparesessions.h"

#include <algorithm>

namespace olva::compare {

void CompareTwoSession::Open() {
    view_.ShowRecord(1, &record1_);
    view_.ShowRecord(2, record2_ ? &*record2_ : nullptr);
}

void CompareTwoSession::ChooseRecord2(CompareRecord record) {
    record2_ = std::move(record);
    view_.ShowRecord(2, &*record2_);
    view_.RedrawChart();
}

void CompareTwoSession::SetCurve(bool curve) {
    curve_ = curve;
    view_.RedrawChart();
}

CompareTwoChartInput CompareTwoSession::ChartInput() const {
    CompareTwoChartInput in;
    in.record1 = &record1_;
    in.record2 = record2_ ? &*record2_ : nullptr;
    in.order = order_;
    in.curve = curve_;
    return in;
}

std::string MultiCompareEntryText(const CompareEntry& entry,
                                  const records::DateTimeFormat& format) {
    std::string text = entry.name;
    if (entry.MeDate != 0 && format.shortDate) {
        text += "  " + format.shortDate(entry.MeDate);
        if (format.longTime) text += " " + format.longTime(entry.MeDate);
    }
    return text;
}

std::vector<std::string> MultiCompareListItems(const CompareSelection& selection,
                                               const records::DateTimeFormat& format) {
    std::vector<std::string> items;
    for (int n = 1; n <= selection.Count(); ++n) {
        items.push_back(std::to_string(n) + ".  " + MultiCompareEntryText(selection.At(n), format));
    }
    items.emplace_back(kHideBoundsItem);
    return items;
}

const char* MultiCompareStatusText(const CompareSelection& selection) {
    return selection.Empty() ? kMultiCompareEmptyStatus : kMultiCompareStatus;
}

CompareSelectSession::CompareSelectSession(CompareSelection& selection, CompareSelectView& view,
                                           MessagePresenter& messages, ToneFn playTone)
    : selection_(selection), view_(view), messages_(messages), playTone_(std::move(playTone)) {}

void CompareSelectSession::Open() {
    SubjectListFocused();
    view_.ShowChosen(selection_, selectedRow_);
}

void CompareSelectSession::SubjectListFocused() {
    addEnabled_ = false;
    removeEnabled_ = false;
    ShowButtons();
}

void CompareSelectSession::MeasurementListFocused(bool listHasRows) {
    addEnabled_ = listHasRows;
    removeEnabled_ = false;
    ShowButtons();
}

void CompareSelectSession::ChosenGridFocused() {
    addEnabled_ = false;
    view_.MarkChosenRow(selectedRow_);
    ShowButtons();
}

void CompareSelectSession::ChosenRowClicked(int row) {
    if (row > selection_.Count()) {
        removeEnabled_ = false;
        selectedRow_ = std::max(selection_.Count(), 1);
    } else {
        removeEnabled_ = row >= 1;
        selectedRow_ = std::max(row, 1);
    }
    view_.MarkChosenRow(selectedRow_);
    ShowButtons();
}

AddOutcome CompareSelectSession::Add(CompareEntry entry) {
    const AddOutcome outcome = selection_.Add(std::move(entry));
    if (outcome == AddOutcome::kAdded) {
        selectedRow_ = selection_.Count();
        view_.ShowChosen(selection_, selectedRow_);
        ShowButtons();
        return outcome;
    }
    if (playTone_) playTone_(ToneKind::kNotice);
    messages_.ShowMessage(kInformAttention, outcome == AddOutcome::kFull
                                                ? kSelectionFullMessage
                                                : kAlreadyChosenMessage);
    ShowButtons();
    return outcome;
}

bool CompareSelectSession::Remove() {
    const int count = selection_.Count();
    if (count == 0 || selectedRow_ < 1 || selectedRow_ > count) {
        ShowButtons();
        return false;
    }
    const bool last = selectedRow_ == count;
    selection_.Remove(selectedRow_);
    if (last) {
        selectedRow_ = std::max(selection_.Count(), 1);
        if (selection_.Empty()) removeEnabled_ = false;
    }
    view_.ShowChosen(selection_, selectedRow_);
    ShowButtons();
    return true;
}

}  // namespace olva::compare

#pragma once
// What the comparison windows show of their sessions. The windows implement these and
// only draw what they receive; tests record the calls.

#include "compare/comparerecord.h"
#include "compare/compareselection.h"

namespace olva::compare {

class CompareTwoView {
public:
    virtual ~CompareTwoView() = default;
    // The data panel of record 1 or 2; null empties it.
    virtual void ShowRecord(int index, const CompareRecord* record) = 0;
    // The chart is drawn again from the session's chart input.
    virtual void RedrawChart() = 0;
};

class CompareSelectView {
public:
    virtual ~CompareSelectView() = default;
    // "载入资料" and "移  除".
    virtual void SetButtons(bool add, bool remove) = 0;
    // The grid of chosen records, rows 1 ... 6, with `selectedRow` marked.
    virtual void ShowChosen(const CompareSelection& selection, int selectedRow) = 0;
    // Only the mark moves to `selectedRow`.
    virtual void MarkChosenRow(int selectedRow) = 0;
};

}  // namespace olva::compare

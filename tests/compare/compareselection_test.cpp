// The comparison sessions: adding to and removing from the records of the multiple
// comparison, and record 2 and the chart mode of the two-record comparison.
#include <gtest/gtest.h>

#include "comparefixture.h"
#include "compare/comparesessions.h"
#include "support/scriptedmessages.h"

namespace olva::compare {
namespace {

// Keeps what the window would show last.
struct RecordingSelectView : CompareSelectView {
    void SetButtons(bool a, bool r) override {
        add = a;
        remove = r;
        ++buttonCalls;
    }
    void ShowChosen(const CompareSelection& s, int row) override {
        numbers.clear();
        for (int n = 1; n <= s.Count(); ++n) numbers.push_back(s.At(n).number);
        marked = row;
    }
    void MarkChosenRow(int row) override { marked = row; }

    bool add = true;
    bool remove = true;
    int buttonCalls = 0;
    std::vector<std::string> numbers;  // the grid's rows
    int marked = 0;
};

struct Fixture {
    CompareSelection selection;
    RecordingSelectView view;
    test::ScriptedMessages messages;
    std::vector<int> tones;
    CompareSelectSession session{selection, view, messages, [this](olva::ToneKind t) {
                                     tones.push_back(static_cast<int>(t));
                                 }};

    // The window shows exactly the session's state.
    void ExpectShown() const {
        EXPECT_EQ(view.add, session.AddEnabled());
        EXPECT_EQ(view.remove, session.RemoveEnabled());
        EXPECT_EQ(view.marked, session.SelectedRow());
        ASSERT_EQ(int(view.numbers.size()), selection.Count());
        for (int n = 1; n <= selection.Count(); ++n)
            EXPECT_EQ(view.numbers[n - 1], selection.At(n).number) << n;
    }
};

// Opening shows the records chosen before with the first marked; add and remove wait for
// a list's focus.
TEST(CompareSelection, OpenShowsTheChosenRecords) {
    Fixture f;
    f.selection.Add(test::EntryOf("O1", 46000, 40));
    f.selection.Add(test::EntryOf("O2", 46001, 40));
    f.session.Open();
    EXPECT_FALSE(f.view.add);
    EXPECT_FALSE(f.view.remove);
    EXPECT_EQ(f.view.numbers, (std::vector<std::string>{"O1", "O2"}));
    EXPECT_EQ(f.view.marked, 1);
}

// A measurement already chosen is refused even after others were added in between; two
// measurements of one subject at different times are both taken; a seventh is refused.
TEST(CompareSelection, RefusalsAfterToneOne) {
    Fixture f;
    struct Step {
        const char* number;
        double MeDate;
        AddOutcome expected;
    };
    const Step steps[] = {
        {"P1", 46000.25, AddOutcome::kAdded},
        {"P1", 46000.50, AddOutcome::kAdded},         // same subject, another time
        {"P2", 46000.25, AddOutcome::kAdded},         // another subject, same time
        {"P1", 46000.25, AddOutcome::kAlreadyChosen},  // others were added in between
        {"P3", 46001.00, AddOutcome::kAdded},
        {"P4", 46002.00, AddOutcome::kAdded},
        {"P5", 46003.00, AddOutcome::kAdded},
        {"P6", 46004.00, AddOutcome::kFull},          // a seventh
        {"P1", 46000.50, AddOutcome::kFull},          // full is told first
    };
    for (const Step& s : steps) {
        const int before = f.selection.Count();
        const std::size_t shown = f.messages.shown.size();
        EXPECT_EQ(f.session.Add(test::EntryOf(s.number, s.MeDate, 40)), s.expected)
            << s.number << " " << s.MeDate;
        f.ExpectShown();
        if (s.expected == AddOutcome::kAdded) {
            EXPECT_EQ(f.selection.Count(), before + 1);
            EXPECT_EQ(f.session.SelectedRow(), f.selection.Count());
            EXPECT_EQ(f.messages.shown.size(), shown);
        } else {
            EXPECT_EQ(f.selection.Count(), before);
            ASSERT_EQ(f.messages.shown.size(), shown + 1);
            EXPECT_EQ(f.messages.shown.back().first, kInformAttention);
            EXPECT_EQ(f.messages.shown.back().second, s.expected == AddOutcome::kFull
                                                          ? kSelectionFullMessage
                                                          : kAlreadyChosenMessage);
        }
    }
    EXPECT_EQ(f.tones, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(f.selection.Count(), 6);
}

// The same second is the same measurement, however the fraction of the day was stored.
TEST(CompareSelection, SameSecondIsTheSameMeasurement) {
    CompareSelection s;
    ASSERT_EQ(s.Add(test::EntryOf("Q1", 46000.5, 40)), AddOutcome::kAdded);
    EXPECT_EQ(s.Add(test::EntryOf("Q1", 46000.5 + 0.2 / 86400, 40)), AddOutcome::kAlreadyChosen);
    EXPECT_EQ(s.Add(test::EntryOf("Q1", 46000.5 + 1.0 / 86400, 40)), AddOutcome::kAdded);
}

// Removing a middle row keeps the selection there; removing the last row moves it up;
// at no entries remove is off.
TEST(CompareSelection, RemoveMovesLaterEntriesUp) {
    Fixture f;
    for (int n = 1; n <= 4; ++n) f.session.Add(test::EntryOf("R" + std::to_string(n), 46000 + n, 10.0 * n));
    f.session.ChosenGridFocused();
    f.session.ChosenRowClicked(2);
    EXPECT_TRUE(f.session.RemoveEnabled());
    f.ExpectShown();
    ASSERT_TRUE(f.session.Remove());
    f.ExpectShown();
    EXPECT_EQ(f.selection.Count(), 3);
    EXPECT_EQ(f.selection.At(2).number, "R3");
    EXPECT_EQ(f.session.SelectedRow(), 2);
    EXPECT_DOUBLE_EQ(f.selection.At(2).average, MeanOf(f.selection.At(2).compensated));

    f.session.ChosenRowClicked(3);
    ASSERT_TRUE(f.session.Remove());
    EXPECT_EQ(f.session.SelectedRow(), 2);
    EXPECT_TRUE(f.session.RemoveEnabled());

    // A click below the entries: remove off, selection on the last entry.
    f.session.ChosenRowClicked(5);
    EXPECT_FALSE(f.session.RemoveEnabled());
    EXPECT_EQ(f.session.SelectedRow(), 2);
    f.ExpectShown();

    f.session.ChosenRowClicked(2);
    ASSERT_TRUE(f.session.Remove());
    f.session.ChosenRowClicked(1);
    ASSERT_TRUE(f.session.Remove());
    EXPECT_TRUE(f.selection.Empty());
    EXPECT_FALSE(f.session.RemoveEnabled());
    EXPECT_EQ(f.session.SelectedRow(), 1);
    f.ExpectShown();
    EXPECT_FALSE(f.session.Remove());
    f.ExpectShown();
}

TEST(CompareSelection, FocusDecidesTheButtons) {
    Fixture f;
    f.session.MeasurementListFocused(true);
    EXPECT_TRUE(f.session.AddEnabled());
    EXPECT_FALSE(f.session.RemoveEnabled());
    EXPECT_TRUE(f.view.add);
    EXPECT_FALSE(f.view.remove);
    f.session.MeasurementListFocused(false);
    EXPECT_FALSE(f.session.AddEnabled());
    EXPECT_FALSE(f.view.add);
    f.session.MeasurementListFocused(true);
    f.session.ChosenGridFocused();
    EXPECT_FALSE(f.session.AddEnabled());
    EXPECT_FALSE(f.view.add);
    EXPECT_EQ(f.view.marked, 1);
    f.session.SubjectListFocused();
    EXPECT_FALSE(f.session.AddEnabled());
    EXPECT_FALSE(f.session.RemoveEnabled());
    EXPECT_FALSE(f.view.add);
    EXPECT_FALSE(f.view.remove);
}

// The average of an entry is the mean of its compensated values, unlike the average
// energy of the analysis and the two-record comparison (mean of the stored values).
TEST(CompareSelection, AverageOfCompensatedValues) {
    MeasurementRecord r = test::CompareSample();
    const CompareEntry e = MakeCompareEntry("S1", "甲", r, BuiltInCoefficients());
    const CompareRecord two = test::CompareRecordOf(r);
    EXPECT_DOUBLE_EQ(e.average, MeanOf(Compensate(r.ME, BuiltInCoefficients())));
    EXPECT_GT(std::abs(e.average - two.indices.Average), 0.1);
    CoefficientTable ones;
    ones.fill(1.0);
    EXPECT_DOUBLE_EQ(MakeCompareEntry("S1", "甲", r, ones).average, two.indices.Average);
}

struct RecordingTwoView : CompareTwoView {
    void ShowRecord(int index, const CompareRecord* record) override {
        shown[index - 1] = record ? record->number : "(none)";
    }
    void RedrawChart() override { ++redraws; }
    std::string shown[2];
    int redraws = 0;
};

// Record 1 is shown on opening and record 2 only once chosen; choosing it and switching
// between bars and curves draw the chart again.
TEST(CompareTwoSession, ShowsRecordsAndRedraws) {
    RecordingTwoView view;
    CompareRecord one = test::CompareRecordOf(test::CompareSample());
    one.number = "C1";
    CompareTwoSession session(one, TableOrder(), view);
    session.Open();
    EXPECT_EQ(view.shown[0], "C1");
    EXPECT_EQ(view.shown[1], "(none)");
    EXPECT_EQ(session.ChartInput().record2, nullptr);

    CompareRecord two = one;
    two.number = "C2";
    session.ChooseRecord2(two);
    EXPECT_EQ(view.shown[1], "C2");
    EXPECT_EQ(view.redraws, 1);
    ASSERT_NE(session.ChartInput().record2, nullptr);
    EXPECT_EQ(session.ChartInput().record2->number, "C2");

    session.SetCurve(true);
    EXPECT_TRUE(session.ChartInput().curve);
    EXPECT_EQ(view.redraws, 2);
}

TEST(MultiCompareList, ItemsAndStatus) {
    CompareSelection s;
    EXPECT_EQ(MultiCompareListItems(s), std::vector<std::string>{"[隐藏生理界线]"});
    EXPECT_STREQ(MultiCompareStatusText(s), "请点选 [加载数据] 选择欲比对数据.");
    s.Add(test::EntryOf("T1", 46000.5, 40));
    s.Add(test::EntryOf("T1", 46000.75, 42));
    // Two visits of one subject on one day told apart by their times.
    EXPECT_EQ(MultiCompareListItems(s),
              (std::vector<std::string>{"1.  受测者T1  2025-12-09 12:00:00",
                                        "2.  受测者T1  2025-12-09 18:00:00", "[隐藏生理界线]"}));
    EXPECT_STREQ(MultiCompareStatusText(s), "请至 [受测者资料] 中点选以绘出生理界线及查阅相关资料.");
}

// The legend's tip names the entry under the pointer: number, line and marker of each.
TEST(MultiCompareList, LegendEntryUnderThePointer) {
    const int width = 995;  // W = 965: entry t from round(965 / 7 * t)
    struct Case {
        int x;
        int y;
        int count;
        int entry;
    } cases[] = {{138, 5, 3, 1},  {202, 10, 3, 1}, {203, 10, 3, 0}, {276, 10, 3, 2},
                 {420, 10, 3, 3}, {552, 10, 3, 0}, {150, 30, 3, 0}, {138, 5, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(MultiCompareLegendAt(width, c.count, c.x, c.y), c.entry) << c.x << "," << c.y;
    }
}

}  // namespace
}  // namespace olva::compare

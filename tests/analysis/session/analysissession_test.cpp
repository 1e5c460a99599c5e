// The analysis window's record keeping over a fresh in-memory database: the record list
// with "*" for incomplete rows, switching records, and writing the treatment record.

#include "analysis/session/analysissession.h"

#include <gtest/gtest.h>

#include "analysis/session/recordlist.h"
#include "samplemeasurements.h"

namespace olva {
namespace {

const MeridianModel kNoCompensation(MeridianConfig{kCoefficientNone, {}, kOrderTable, {}});

class AnalysisSessionTest : public ::testing::Test {
protected:
    AnalysisSessionTest() {
        subjectKey = data.AddSubject("A001", "王小明");
        // Stored oldest first; listed newest first.
        older = data.Store(subjectKey, WithNotes(test::EvenRecord(Day(1), 40), "旧记录"));
        middle = data.Store(subjectKey, WithNotes(test::MixedStatesRecord(Day(2)), "中间"));
        MeasurementRecord unfinished = test::EvenRecord(Day(3), 45);
        unfinished.ME[10] = 0;
        latestIncomplete = data.Store(subjectKey, unfinished);
    }
    static double Day(int d) { return EncodeDateTime({2026, 4, d, 9, 15, 0}); }
    static MeasurementRecord WithNotes(MeasurementRecord r, std::string notes) {
        r.MEMO1 = std::move(notes);
        return r;
    }
    // Makes the stored row with that key the current measurement of subject A001.
    void MakeCurrent(std::int64_t mkey) {
        for (const records::MeasurementRow& row : records::ListMeasurements(*data.db, "A001")) {
            if (row.MKEY == mkey) {
                records::LoadMeasurement(records::ReadSubject(*data.db, subjectKey), row, current,
                                         subject);
            }
        }
    }
    AnalysisSession Session() {
        return AnalysisSession({*data.db, current, subject, kNoCompensation});
    }

    test::SampleDatabase data;
    std::int64_t subjectKey = 0;
    std::int64_t older = 0;
    std::int64_t middle = 0;
    std::int64_t latestIncomplete = 0;
    MeasurementRecord current;
    CurrentSubject subject;
};

TEST_F(AnalysisSessionTest, WithoutASubjectTheRecordListIsEmptyAndDisabled) {
    current = test::EvenRecord(Day(5), 50);
    AnalysisSession s = Session();
    s.Open();
    EXPECT_FALSE(s.HasSubject());
    EXPECT_TRUE(s.Rows().empty());
    EXPECT_FALSE(s.RecordListEnabled());
    EXPECT_EQ(s.ShownRow(), -1);
    EXPECT_DOUBLE_EQ(s.Indices().Average, 50);
    EXPECT_EQ(s.ChooseRecord(0), AnalysisSession::Choice::kUnchanged);
}

TEST_F(AnalysisSessionTest, ASubjectWithoutStoredRowsHasADisabledList) {
    data.AddSubject("B002", "李四");
    current = test::EvenRecord(Day(5), 50);
    subject.CustNo = "B002";
    AnalysisSession s = Session();
    s.Open();
    EXPECT_TRUE(s.HasSubject());
    EXPECT_FALSE(s.RecordListEnabled());
}

TEST_F(AnalysisSessionTest, ListNewestFirstWithTheIncompleteRowStarred) {
    MakeCurrent(middle);
    AnalysisSession s = Session();
    s.Open();
    ASSERT_EQ(s.Rows().size(), 3u);
    EXPECT_TRUE(s.RecordListEnabled());
    const auto list = MakeRecordList(s.Rows(), records::DateTimeFormat::Iso());
    EXPECT_EQ(list[0].number, "*1");
    EXPECT_FALSE(list[0].complete);
    EXPECT_EQ(list[0].date, "2026-04-03");
    EXPECT_EQ(list[0].time, "09:15:00");
    EXPECT_EQ(list[1].number, "2");
    EXPECT_EQ(list[2].number, "3");
    // The row of the current measurement is the one on display.
    EXPECT_EQ(s.ShownRow(), 1);
    EXPECT_EQ(s.TreatmentRecord(), "中间");
}

TEST_F(AnalysisSessionTest, ChoosingTheIncompleteRowKeepsThePreviousRecord) {
    MakeCurrent(middle);
    AnalysisSession s = Session();
    s.Open();
    const double before = s.Indices().Average;
    EXPECT_EQ(s.ChooseRecord(0), AnalysisSession::Choice::kUnfinished);
    EXPECT_EQ(s.ShownRow(), 1);
    EXPECT_EQ(s.Shown().MKEY, middle);
    EXPECT_DOUBLE_EQ(s.Indices().Average, before);
    EXPECT_EQ(s.ChooseRecord(1), AnalysisSession::Choice::kUnchanged);
}

TEST_F(AnalysisSessionTest, ChoosingAnotherRowLoadsAndAnalysesIt) {
    MakeCurrent(middle);
    AnalysisSession s = Session();
    s.Open();
    EXPECT_EQ(s.FoodEntries().size(), 3u);
    EXPECT_EQ(s.ChooseRecord(2), AnalysisSession::Choice::kLoaded);
    EXPECT_EQ(s.Shown().MKEY, older);
    EXPECT_DOUBLE_EQ(s.Indices().Average, 40);
    EXPECT_EQ(s.TreatmentRecord(), "旧记录");
    EXPECT_EQ(s.AnalysisEntries().size(), 5u);
    EXPECT_TRUE(s.FoodEntries().empty());
    EXPECT_DOUBLE_EQ(s.Shown().Quality[0], 85.0);
    // The current measurement itself is untouched.
    EXPECT_EQ(current.MKEY, middle);
}

TEST_F(AnalysisSessionTest, AnEditedTreatmentRecordIsWrittenBeforeTheNextRowLoads) {
    MakeCurrent(middle);
    AnalysisSession s = Session();
    s.Open();
    s.EditTreatmentRecord("头痛, 针刺合谷");
    EXPECT_TRUE(s.TreatmentChanged());
    ASSERT_EQ(s.ChooseRecord(2), AnalysisSession::Choice::kLoaded);
    EXPECT_EQ(data.StoredNotes(middle), "头痛, 针刺合谷");
    EXPECT_EQ(current.MEMO1, "头痛, 针刺合谷");  // it was the current measurement
    EXPECT_FALSE(s.TreatmentChanged());
    EXPECT_EQ(s.TreatmentRecord(), "旧记录");
    // Coming back shows what was written, not what was read at opening.
    ASSERT_EQ(s.ChooseRecord(1), AnalysisSession::Choice::kLoaded);
    EXPECT_EQ(s.TreatmentRecord(), "头痛, 针刺合谷");
}

TEST_F(AnalysisSessionTest, AnotherStoredRowIsWrittenButTheCurrentNotesStay) {
    MakeCurrent(middle);
    AnalysisSession s = Session();
    s.Open();
    ASSERT_EQ(s.ChooseRecord(2), AnalysisSession::Choice::kLoaded);
    s.EditTreatmentRecord("复诊");
    s.Close();
    EXPECT_EQ(data.StoredNotes(older), "复诊");
    EXPECT_EQ(current.MEMO1, "中间");
    EXPECT_EQ(data.StoredNotes(middle), "中间");
}

TEST_F(AnalysisSessionTest, AnUnsavedMeasurementKeepsItsNotesInMemoryOnly) {
    current = test::EvenRecord(Day(6), 55);
    current.MEMO1 = "初诊";
    subject.CustNo = "A001";
    AnalysisSession s = Session();
    s.Open();
    EXPECT_EQ(s.ShownRow(), -1);  // not among the stored rows
    EXPECT_TRUE(s.RecordListEnabled());
    s.EditTreatmentRecord("初诊\n腰痛");
    ASSERT_EQ(s.ChooseRecord(1), AnalysisSession::Choice::kLoaded);
    EXPECT_EQ(current.MEMO1, "初诊\n腰痛");
    EXPECT_EQ(data.StoredNotes(middle), "中间");
    EXPECT_EQ(data.StoredNotes(older), "旧记录");
}

TEST_F(AnalysisSessionTest, NothingIsWrittenWithoutAnEdit) {
    MakeCurrent(middle);
    current.MEMO1 = "changed elsewhere";
    AnalysisSession s = Session();
    s.Open();
    s.Close();
    EXPECT_EQ(data.StoredNotes(middle), "中间");
    EXPECT_EQ(current.MEMO1, "changed elsewhere");
}

TEST_F(AnalysisSessionTest, NotesAreBoundNotPasted) {
    MakeCurrent(middle);
    AnalysisSession s = Session();
    s.Open();
    const std::string text = "O'Brien'); DELETE FROM OvData; --";
    s.EditTreatmentRecord(text);
    s.Close();
    EXPECT_EQ(data.StoredNotes(middle), text);
    EXPECT_EQ(records::ListMeasurements(*data.db, "A001").size(), 3u);
}

TEST_F(AnalysisSessionTest, AFailedWriteKeepsTheTextAndTheRecordOnDisplay) {
    MakeCurrent(middle);
    AnalysisSession s = Session();
    s.Open();
    s.EditTreatmentRecord("不能丢失");
    data.db->Execute("DROP TABLE OvData");
    EXPECT_THROW(s.ChooseRecord(2), store::DatabaseError);
    EXPECT_EQ(s.Shown().MKEY, middle);
    EXPECT_TRUE(s.TreatmentChanged());
    EXPECT_EQ(s.TreatmentRecord(), "不能丢失");
}

TEST(TreatmentRecordPaste, AnEmptyLineThenTheSelection) {
    struct Case {
        const char* treatment;
        const char* selected;
        const char* result;
    };
    const Case cases[] = {
        {"", "肺经", "\n肺经"},
        {"头痛", "肺经", "头痛\n\n肺经"},
        {"头痛\n", "肺经", "头痛\n\n肺经"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppendPastedText(c.treatment, c.selected), c.result) << c.treatment;
    }
}

TEST_F(AnalysisSessionTest, PastingIsAnEdit) {
    MakeCurrent(middle);
    AnalysisSession s = Session();
    s.Open();
    s.PasteIntoTreatmentRecord("选中的说明");
    EXPECT_TRUE(s.TreatmentChanged());
    s.Close();
    EXPECT_EQ(data.StoredNotes(middle), "中间\n\n选中的说明");
}

TEST_F(AnalysisSessionTest, MeridianListsFollowTheChosenMeridian) {
    MakeCurrent(middle);
    AnalysisSession s = Session();
    s.Open();
    // analysis: 5 assessments, LU, HT, KI; food: LU, HT, KI; prescription: LU, KI.
    ASSERT_EQ(s.AnalysisEntries().size(), 8u);
    ASSERT_EQ(s.PrescriptionEntries().size(), 2u);
    const ListSelections start = InitialSelections(s);
    EXPECT_EQ(start, (ListSelections{0, 0, 0}));

    struct Case {
        MeridianList list;
        int index;
        ListSelections expected;
    };
    const Case cases[] = {
        {MeridianList::kFood, 1, {6, 1, -1}},         // HT: not a prescription entry
        {MeridianList::kAnalysis, 7, {7, 2, 1}},      // KI: second prescription entry
        {MeridianList::kPrescription, 0, {5, 0, 0}},  // LU
        {MeridianList::kAnalysis, 3, {3, 0, 0}},      // an assessment selects nothing else
        {MeridianList::kFood, 9, {0, 0, 0}},          // no such entry: nothing changes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SelectionsAfterChoosing(s, start, c.list, c.index), c.expected) << c.index;
    }
}

TEST_F(AnalysisSessionTest, ListsWithoutMeridiansStartWithoutSelections) {
    current = test::EvenRecord(Day(5), 50);
    AnalysisSession s = Session();
    s.Open();
    EXPECT_EQ(InitialSelections(s), (ListSelections{0, -1, -1}));
}

}  // namespace
}  // namespace olva

// The analysis window's record keeping over a fresh in-memory database: the record list
// with "*" for incomplete rows, switching records, and writing the treatment record.

#include "analysis/session/analysissession.h"

#include <gtest/gtest.h>

#include "analysis/session/recordlist.h"
#include "records/failure.h"
#include "store/schema.h"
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

// A programme with one condition row: for men (sex code 1) or for women (2).
void PutProgramme(store::Database& db, bool maker, const std::string& number,
                  const std::string& name, int sexCode, const std::string& flags = "0000") {
    std::string fields = "ProNo, ProName, ProData, ProFN, ProPrg2, ProParm2";
    std::string values = "?1, ?2, ?3, ?4, ' /usr/bin/player ', ' calm.ogg '";
    if (maker) {
        fields += ", ProMed1, ProMed3, ProHel1, ProHel5";
        values += ", ?1 || ' 针灸', ?1 || ' 按摩', ?1 || ' 营养素', ?1 || ' 按摩'";
    }
    store::Statement p(db, "INSERT INTO OvPro (" + fields + ") VALUES (" + values + ")");
    p.Bind(1, number).Bind(2, name).Bind(3, number + " 说明").Bind(4, flags);
    p.Step();
    store::Statement c(db, "INSERT INTO OvPrDt (ProNo, ProCond, ProAnd) VALUES (?1, ?2, ?3)");
    c.Bind(1, number)
        .Bind(2, std::string(23, '0') + std::to_string(sexCode))
        .Bind(3, std::string(24, '0'));
    c.Step();
}

// "多经络分析" lists names; choosing one finds the programme by its name, the first of the
// file that has it, and its advice stands behind three prescription and five food buttons.
TEST_F(AnalysisSessionTest, AMakersProgrammeIsChosenByItsListedName) {
    auto maker = store::Database::InMemory();
    store::CreateSchema(*maker, store::FileLayout::kMaker);
    PutProgramme(*maker, true, "M01", "同名疗程", 2);  // for women: not listed for a man
    PutProgramme(*maker, true, "M02", "同名疗程", 1);
    PutProgramme(*maker, true, "M03", "男性疗程", 1);
    MakeCurrent(middle);
    AnalysisSession s({*data.db, current, subject, kNoCompensation, maker.get()});
    s.Open();
    ASSERT_EQ(s.MakerProgrammes().size(), 2u);
    EXPECT_EQ(s.MakerShown(), nullptr);
    EXPECT_FALSE(s.MakerAdvice(MeridianList::kPrescription, 0));

    const TherapyProgramme* chosen = s.ChooseMakerProgramme(0);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->ProNo, "M01");
    ASSERT_EQ(s.ChooseMakerProgramme(1), s.MakerShown());
    EXPECT_EQ(s.MakerShown()->ProNo, "M03");
    // No such row: the programme on display stays.
    EXPECT_EQ(s.ChooseMakerProgramme(2), nullptr);
    EXPECT_EQ(s.ChooseMakerProgramme(-1), nullptr);
    ASSERT_NE(s.MakerShown(), nullptr);
    EXPECT_EQ(s.MakerShown()->ProNo, "M03");

    EXPECT_EQ(AnalysisSession::AdviceButtonCount(MeridianList::kPrescription), 3);
    EXPECT_EQ(AnalysisSession::AdviceButtonCount(MeridianList::kFood), 5);
    EXPECT_EQ(AnalysisSession::AdviceButtonCount(MeridianList::kAnalysis), 0);
    struct Case {
        MeridianList list;
        int button;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {MeridianList::kPrescription, 0, "M03 针灸"}, {MeridianList::kPrescription, 1, ""},
        {MeridianList::kPrescription, 2, "M03 按摩"}, {MeridianList::kPrescription, 3, std::nullopt},
        {MeridianList::kFood, 0, "M03 营养素"},       {MeridianList::kFood, 4, "M03 按摩"},
        {MeridianList::kFood, 5, std::nullopt},       {MeridianList::kFood, -1, std::nullopt},
        {MeridianList::kAnalysis, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.MakerAdvice(c.list, c.button), c.text) << int(c.list) << " " << c.button;
    }
    // A meridian entry chosen, or another record analysed, puts it away.
    s.ForgetMakerProgramme();
    EXPECT_FALSE(s.MakerAdvice(MeridianList::kFood, 0));
    s.ChooseMakerProgramme(0);
    ASSERT_EQ(s.ChooseRecord(2), AnalysisSession::Choice::kLoaded);
    EXPECT_EQ(s.MakerShown(), nullptr);
}

TEST_F(AnalysisSessionTest, AUserProgrammesKeyStartsItsProgramByTheEditorsRule) {
    PutProgramme(*data.db, false, "U01", "自订", 1, "0100");
    MakeCurrent(middle);
    AnalysisSession s = Session();
    s.Open();
    ASSERT_EQ(s.UserProgrammes().size(), 1u);
    EXPECT_FALSE(s.UserProgrammeKey(0, 1));
    const auto key = s.UserProgrammeKey(0, 2);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->program, "/usr/bin/player");
    EXPECT_EQ(key->parameters, "calm.ogg");
    EXPECT_FALSE(s.UserProgrammeKey(1, 2));
    EXPECT_FALSE(s.UserProgrammeKey(-1, 2));
}

TEST_F(AnalysisSessionTest, TheKnowledgeBaseIsOpenedByTheSession) {
    MakeCurrent(middle);
    {
        AnalysisSession s = Session();
        s.Open();
        EXPECT_TRUE(s.OpenKnowledge().Ok());
        EXPECT_FALSE(s.HasKnowledge());
        KnowledgePanels panels;
        panels.food = {"left over"};
        EXPECT_TRUE(s.SelectedKnowledge(InitialSelections(s), panels).Ok());
        EXPECT_TRUE(panels.food.empty());
    }
    // A file without the knowledge table: the outcome says so, the panels stay empty.
    auto empty = store::Database::InMemory();
    AnalysisSession s({*data.db, current, subject, kNoCompensation, nullptr, {}, empty.get()});
    s.Open();
    const records::Outcome opened = s.OpenKnowledge();
    ASSERT_FALSE(opened.Ok());
    EXPECT_NE(records::FailureText(*opened.failure).find("详细信息："), std::string::npos);
    EXPECT_FALSE(s.HasKnowledge());
}

}  // namespace
}  // namespace olva

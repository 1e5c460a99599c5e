// The rules of the records and save windows without a window: which row stands after a
// delete, the latest-measurement date after a change, the buttons each list's focus
// allows, loading and storing.

#include "records/recordssession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/datetime.h"
#include "store/database.h"
#include "records/measurementstore.h"
#include "store/schema.h"
#include "records/subjectedit.h"
#include "support/scriptedmessages.h"
#include "store/testutil.h"

namespace olva::records {
namespace {

// Keeps what the session last asked to show instead of drawing it. The starting values (-2, -1,
// empty text) are ones the session never sets, so a test can tell whether a call came.
struct RecordingRecordsView : RecordsView {
    void ShowSubjectList(SubjectListChange change) override { changes.push_back(change); }
    // Only the number of rows and the current index are kept; the date argument is ignored.
    void ShowMeasurementList(const std::vector<MeasurementRow>& r, double, int c) override {
        rows = r.size();
        current = c;
    }
    void ShowCount(const std::string& text) override { count = text; }
    // shownKey becomes 0 when no measurement is shown, otherwise that measurement's key.
    void ShowDetails(const std::string& memo, const MeasurementRow* m) override {
        subjectMemo = memo;
        shownKey = m ? m->MKEY : 0;
    }
    void SetButtons(const RecordsButtons& b) override { buttons = b; }
    // The highlighted list and the list that takes input focus are recorded apart, since the tests
    // check them separately.
    void ShowFocusedList(bool measurements) override { measurementsOrange = measurements; }
    void FocusList(bool measurements) override { focusedMeasurements = measurements; }
    void Close() override { closed = true; }

    std::vector<SubjectListChange> changes;
    std::size_t rows = 0;
    int current = -2;
    std::string count;
    std::string subjectMemo;
    std::int64_t shownKey = -1;
    RecordsButtons buttons;
    bool measurementsOrange = false;
    bool focusedMeasurements = false;
    bool closed = false;
};

class RecordsSessionTest : public ::testing::TestWithParam<store::test::Engine> {
protected:
    // context holds references to db, record, subject, sort and messages, and members are built in
    // the order they are declared, so those must stay above context. The clock always returns
    // kNow, and the other hooks stay empty until a test sets them.
    RecordsSessionTest()
        : db(store::test::FreshMainDatabase(GetParam())),
          context{*db, record, subject, sort, messages, TableOrder(), {}, [] { return kNow; }, {}} {
    }

    // Adds a subject with the given number and fails the test if the add is refused.
    std::int64_t Add(const std::string& number) {
        SubjectFields f;
        f.CustNo = number;
        f.Name = "名";
        SubjectSaveResult r = AddSubject(*db, f);
        EXPECT_EQ(r.status, SubjectSaveStatus::kSaved) << number;
        return r.rowKey;
    }
    // Stores a measurement with every value 20 on the given date for the subject read back by key,
    // and returns its new key.
    std::int64_t Measure(std::int64_t subjectKey, double date) {
        MeasurementRecord m;
        m.MeDate = date;
        m.ME.fill(20);
        CurrentSubject ignored;
        return StoreMeasurement(*db, ReadSubject(*db, subjectKey), m, ignored);
    }

    static constexpr double kNow = 46000;
    std::unique_ptr<store::Database> db;
    MeasurementRecord record;
    CurrentSubject subject;
    SubjectSortState sort;  // by number
    ::olva::test::ScriptedMessages messages;
    RecordsContext context;
    RecordingRecordsView view;
};

TEST_P(RecordsSessionTest, OpensOnTheCurrentSubjectWithEveryFocusButtonOff) {
    Add("A1");
    const std::int64_t b = Add("B2");
    Measure(b, 45000);
    const std::int64_t latest = Measure(b, 45100);
    // " b" matches "B2", the subject in row 1, because it is trimmed, compared without case and
    // matched as a prefix.
    subject.CustNo = " b";  // trimmed, case ignored, a prefix
    RecordsSession session(context, view, true);
    session.Open();
    EXPECT_EQ(session.Subjects().CurrentRow(), 1);
    EXPECT_EQ(view.rows, 2u);
    EXPECT_EQ(view.current, 0);
    // The list is newest first, so the measurement dated 45100 is the one shown.
    EXPECT_EQ(view.shownKey, latest);  // latest first
    EXPECT_EQ(view.count, "     2  -  [ 2 ]");
    // No list has been focused yet, so every button keeps its default.
    EXPECT_EQ(view.buttons, RecordsButtons{});
}

// Another workstation adds a subject and a measurement: on a server the window shows them
// when it becomes active again, keeping its current subject; a file's window is left as is.
TEST_P(RecordsSessionTest, BecomingActiveReadsAServersListsAgain) {
    Add("A1");
    const std::int64_t b = Add("B2");
    Measure(b, 45000);
    subject.CustNo = "B2";
    RecordsSession session(context, view, false);
    session.Open();
    ASSERT_EQ(session.Subjects().Count(), 2);
    // What another workstation does meanwhile (on the same database).
    Add("C3");
    Measure(b, 45100);
    session.Reactivated();
    // Only the server engine reads its lists again on reactivation; it keeps B2 as current while
    // C3 is added. The file engine still shows 2 subjects and 1 measurement.
    if (GetParam() == store::test::Engine::kServer) {
        EXPECT_EQ(session.Subjects().Count(), 3);
        EXPECT_EQ(session.Subjects().Current()->CustNo, "B2");
        EXPECT_EQ(view.rows, 2u) << "the new measurement is listed";
    } else {
        EXPECT_EQ(session.Subjects().Count(), 2);
        EXPECT_EQ(view.rows, 1u);
    }
}

TEST_P(RecordsSessionTest, ButtonsFollowTheFocusedList) {
    struct Case {
        bool subjects;
        bool measurements;
        bool manualEntry;
        bool measurementFocus;
        RecordsButtons expected;
    };
    // In the third and fourth cases only the hook differs, and so do the fifth and sixth flags. In
    // the fifth case, with a subject, a hook and no measurement, only the fifth flag is on.
    // Without a subject, measurement focus turns every flag off.
    const Case cases[] = {
        {false, false, false, false, {false, true, false, false, false, false, false}},
        {true, false, false, false, {false, true, true, true, false, false, false}},
        {true, true, true, true, {true, false, false, false, true, true, true}},
        {true, true, false, true, {true, false, false, false, false, false, true}},
        {true, false, true, true, {false, false, false, false, true, false, false}},
        {false, false, true, true, {false, false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        // Each case gets a new database and its own context, so subjects from earlier cases do not
        // carry over and the clock and hooks stay empty.
        db = store::test::FreshMainDatabase(GetParam());
        RecordsContext here{*db, record, subject, sort, messages, TableOrder(), {}, {}, {}};
        // Only whether the hook is set matters here; this one does nothing.
        if (c.manualEntry) here.manualEntry = [](int, const SubjectRecord&, std::int64_t) {};
        if (c.subjects) {
            const std::int64_t key = Add("S");
            if (c.measurements) Measure(key, 45000);
        }
        RecordsSession session(here, view, false);
        session.Open();
        if (c.measurementFocus) {
            session.MeasurementListFocused();
        } else {
            session.SubjectListFocused();
        }
        EXPECT_EQ(view.buttons, c.expected) << c.subjects << c.measurements << c.manualEntry
                                            << c.measurementFocus;
        EXPECT_EQ(view.measurementsOrange, c.measurementFocus);
    }
}

TEST_P(RecordsSessionTest, AfterDeletingASubjectTheNextRowStandsElseTheOneBefore) {
    struct Case {
        int row;
        std::vector<std::string> numbers;
        std::string after;  // empty: the list is empty
    };
    // Deleting row 0 or 1 of A, B, C leaves the next row current (B or C); deleting the last row
    // leaves B, the row before it; deleting the only row leaves no current subject.
    const Case cases[] = {
        {0, {"A", "B", "C"}, "B"},
        {1, {"A", "B", "C"}, "C"},
        {2, {"A", "B", "C"}, "B"},
        {0, {"A"}, ""},
    };
    for (const Case& c : cases) {
        db = store::test::FreshMainDatabase(GetParam());
        RecordsContext here{*db, record, subject, sort, messages, TableOrder(), {}, {}, {}};
        for (const std::string& n : c.numbers) Measure(Add(n), 45000);
        RecordsSession session(here, view, false);
        session.Open();
        // SubjectMoved tells the session that the current row changed, and focusing the subject
        // list makes DeleteSubject act on that subject.
        session.Subjects().SetCurrentRow(c.row);
        session.SubjectMoved();
        session.SubjectListFocused();
        session.DeleteSubject();
        const SubjectRecord* now = session.Subjects().Current();
        if (c.after.empty()) {
            EXPECT_EQ(now, nullptr);
            EXPECT_EQ(view.buttons.editSubject, false);
        } else {
            ASSERT_NE(now, nullptr);
            EXPECT_EQ(now->CustNo, c.after) << c.row;
            // Each subject has one measurement, so the new current subject lists 1 row.
            EXPECT_EQ(view.rows, 1u) << "its measurements are listed";
        }
        EXPECT_EQ(session.Subjects().Count(), static_cast<int>(c.numbers.size()) - 1);
    }
}

TEST_P(RecordsSessionTest, DeletingTheLatestMeasurementMovesTheLatestDateBack) {
    const std::int64_t key = Add("A");
    Measure(key, 45000);
    Measure(key, 45100);
    RecordsSession session(context, view, false);
    session.Open();
    session.MeasurementListFocused();
    // The two rows are dated 45000 and 45100; the one dated 45100 is deleted, so PREMEA falls back
    // to 45000.
    session.DeleteMeasurement();  // the latest, first in the list
    EXPECT_EQ(ReadSubject(*db, key).PREMEA, 45000);
    EXPECT_EQ(view.rows, 1u);
    EXPECT_EQ(view.current, 0);
    EXPECT_EQ(view.count, "     1  -  [ 1 ]");
    // The subject list is told its rows changed, because the subject's latest date changed.
    EXPECT_EQ(view.changes.back(), SubjectListChange::kRowsChanged);
    EXPECT_TRUE(view.measurementsOrange);
}

TEST_P(RecordsSessionTest, DeleteWithTheSubjectListFocusedOnlyRefreshesTheLatestDate) {
    const std::int64_t key = Add("A");
    Measure(key, 45000);
    db->Execute("UPDATE OvCust SET PREMEA = 0");
    RecordsSession session(context, view, false);
    session.Open();
    session.SubjectListFocused();
    // A yes is scripted so that a question would lead to a delete; the empty shown list and the
    // single remaining row prove that neither happened, and only PREMEA is recomputed from 0 to
    // 45000.
    messages.answers = {true};
    session.DeleteMeasurement();
    EXPECT_TRUE(messages.shown.empty()) << "nothing is asked";
    EXPECT_EQ(view.rows, 1u);
    EXPECT_EQ(ReadSubject(*db, key).PREMEA, 45000);
}

TEST_P(RecordsSessionTest, DoubleClickLoadAsksOnceWhenOpenedFromTheMainWindow) {
    const std::int64_t key = Add("A");
    const std::int64_t mkey = Measure(key, 45000);
    RecordsSession session(context, view, true);
    session.Open();
    messages.answers = {false};
    // The scripted no keeps the measurement unloaded.
    session.LoadOnDoubleClick();
    EXPECT_FALSE(session.Loaded());
    EXPECT_EQ(messages.shown.size(), 1u);
    session.LoadOnDoubleClick();  // asked again, yes this time
    EXPECT_TRUE(session.Loaded());
    EXPECT_TRUE(view.closed);
    EXPECT_EQ(record.MKEY, mkey);
    EXPECT_EQ(subject.CustNo, "A");

    RecordsSession again(context, view, true);
    again.Open();
    again.LoadOnDoubleClick();
    // 3 = two questions in the first window plus one in the new window.
    EXPECT_EQ(messages.shown.size(), 3u) << "a new window asks again";
}

TEST_P(RecordsSessionTest, ManualEntryKeepsTheSubjectAndItsLatestDate) {
    const std::int64_t a = Add("A");
    const std::int64_t b = Add("B");
    Measure(b, 45000);
    std::int64_t added = 0;
    // The hook stores a measurement dated 45500 and then sets every PREMEA to 0, so the test can
    // see which subject's date the session puts back.
    context.manualEntry = [&](int mode, const SubjectRecord& s, std::int64_t) {
        EXPECT_EQ(mode, 2);
        MeasurementRecord m;
        m.MeDate = 45500;
        CurrentSubject ignored;
        added = StoreMeasurement(*db, s, m, ignored);
        db->Execute("UPDATE OvCust SET PREMEA = 0");
    };
    RecordsSession session(context, view, false);
    session.Open();
    session.Subjects().SetCurrentRow(1);
    session.SubjectMoved();
    const auto target = session.ManualEntryFor(2);
    ASSERT_TRUE(target);
    // The test calls the hook itself with the target ManualEntryFor returned.
    context.manualEntry(target->mode, target->subject, target->mkey);
    session.ManualEntryClosed(target->subject.rowKey);
    EXPECT_EQ(session.Subjects().Current()->rowKey, b);
    EXPECT_EQ(view.rows, 2u);
    EXPECT_EQ(view.shownKey, added);
    // Only the entered subject B gets its latest date back (45500); A keeps the 0 the hook set.
    EXPECT_EQ(ReadSubject(*db, b).PREMEA, 45500);
    EXPECT_EQ(ReadSubject(*db, a).PREMEA, 0);
    EXPECT_TRUE(view.focusedMeasurements);
}

TEST_P(RecordsSessionTest, ModifyNeedsAMeasurementAndAWindowToOpen) {
    const std::int64_t key = Add("A");
    RecordsSession session(context, view, false);
    session.Open();
    // Without a manualEntry hook no mode has a target.
    EXPECT_FALSE(session.ManualEntryFor(2)) << "no manual entry window";
    context.manualEntry = [](int, const SubjectRecord&, std::int64_t) {};
    EXPECT_FALSE(session.ManualEntryFor(1)) << "no measurement to modify";
    ASSERT_TRUE(session.ManualEntryFor(2));
    const std::int64_t mkey = Measure(key, 45000);
    // SubjectMoved reads the measurement list again, so the row stored after Open can be chosen
    // for modify (mode 1).
    session.SubjectMoved();
    const auto modify = session.ManualEntryFor(1);
    ASSERT_TRUE(modify);
    EXPECT_EQ(modify->mkey, mkey);
}

TEST_P(RecordsSessionTest, ALockedDatabaseEndsTheDeleteWithAMessage) {
    const std::int64_t key = Add("A");
    Measure(key, 45000);
    RecordsSession session(context, view, false);
    session.Open();
    session.MeasurementListFocused();
    // Deletes from OvData now fail, the way a locked database would make them fail.
    store::test::RefuseOn(*db, "DELETE", "OvData");
    session.DeleteMeasurement();
    // The failure shows the second message, of kind kInformImportant, while the row and PREMEA
    // stay as they were.
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].first, kInformImportant);
    EXPECT_EQ(view.rows, 1u) << "the measurement is still listed";
    EXPECT_EQ(ReadSubject(*db, key).PREMEA, 45000);
}

struct RecordingSaveView : SaveMeasurementView {
    void ShowSubjectList(SubjectListChange) override {}
    void ClearListMark() override { ++cleared; }
    void ShowCount(const std::string& text) override { count = text; }
    // Records the chosen number, or "" when none; with no subject the sex comes from the second
    // argument.
    void ShowChosen(const SubjectRecord* s, bool sexWithout) override {
        chosen = s ? s->CustNo : "";
        male = s ? s->Sex : sexWithout;
    }
    void SetStoreEnabled(bool enabled) override { store = enabled; }
    void FocusSearch(bool s) override { search = s; }
    void Close() override { closed = true; }

    int cleared = 0;
    std::string count;
    std::string chosen = "?";
    bool male = true;
    bool store = true;
    bool search = false;
    bool closed = false;
};

TEST_P(RecordsSessionTest, SaveChoosesTheCurrentSubjectOrNothing) {
    Add("A");
    Add("B");
    RecordingSaveView save;
    subject.CustNo = "B";
    SaveMeasurementSession found(context, save);
    // "B" is found, so it is chosen, storing is enabled and the search does not take focus first;
    // the count shows 2 subjects.
    found.Open();
    EXPECT_EQ(save.chosen, "B");
    EXPECT_TRUE(save.store);
    EXPECT_FALSE(found.SearchFirst());
    EXPECT_EQ(save.count, "     2");

    subject.CustNo = "Z";
    subject.Sex = false;
    // "Z" matches no subject, so nothing is chosen, the sex shown comes from the current subject
    // (false), the list mark is cleared once and the search comes first.
    SaveMeasurementSession missing(context, save);
    missing.Open();
    EXPECT_EQ(save.chosen, "");
    EXPECT_FALSE(save.male);
    EXPECT_FALSE(save.store);
    EXPECT_EQ(save.cleared, 1);
    EXPECT_TRUE(missing.SearchFirst());
    // With no subject chosen, StoreChosen stores nothing.
    missing.StoreChosen();
    EXPECT_FALSE(missing.Stored());
}

TEST_P(RecordsSessionTest, SaveStoresUnderTheChosenSubjectAfterAskingOnDoubleClick) {
    const std::int64_t key = Add("A");
    RecordingSaveView save;
    // The record's date becomes the subject's latest date once it is stored.
    record.MeDate = 45200;
    SaveMeasurementSession session(context, save);
    session.Open();
    messages.answers = {false};
    // The scripted no leaves the record unstored, with A still chosen; the second double-click
    // goes ahead.
    session.RowDoubleClicked();
    EXPECT_FALSE(session.Stored());
    EXPECT_EQ(save.chosen, "A");
    session.RowDoubleClicked();
    EXPECT_TRUE(session.Stored());
    EXPECT_TRUE(save.closed);
    EXPECT_NE(record.MKEY, 0);
    EXPECT_EQ(subject.CustNo, "A");
    EXPECT_EQ(ReadSubject(*db, key).PREMEA, 45200);
}

TEST_P(RecordsSessionTest, SaveAfterAnAbandonedEditorGoesBackToTheRowItStoodOn) {
    Add("A");
    Add("B");
    RecordingSaveView save;
    SaveMeasurementSession session(context, save);
    session.Open();  // nothing chosen
    session.Subjects().SetCurrentRow(0);
    // The abandoned editor hands back row 1, and the session stands on it again; storing stays
    // disabled and the search keeps focus.
    session.SubjectEditorClosed(false, "", 1);
    EXPECT_EQ(session.Subjects().CurrentRow(), 1);
    EXPECT_FALSE(save.store);
    EXPECT_TRUE(save.search);

    session.SubjectMoved();
    // Between these two closings only SubjectMoved was called; after it, closing enables storing
    // and the search no longer takes focus.
    session.SubjectEditorClosed(false, "", 0);
    EXPECT_TRUE(save.store);
    EXPECT_FALSE(save.search);
}

TEST_P(RecordsSessionTest, HistoryNeedsASubjectOnDisplayAndGetsItsStoredNumber) {
    struct Case {
        bool subject;
        bool hook;
        bool available;
    };
    const Case cases[] = {
        {true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const Case& c : cases) {
        db = store::test::FreshMainDatabase(GetParam());
        RecordsContext here{*db, record, subject, sort, messages, TableOrder(), {}, {}, {}};
        std::vector<std::string> asked;
        if (c.hook) {
            // The hook receives the number and a callback for opening a visit; this one only
            // records the number.
            here.openHistory = [&asked](const std::string& number, const auto&) {
                asked.push_back(number);
            };
        }
        if (c.subject) Add("Ab 7");
        RecordsSession session(here, view, false);
        session.Open();
        EXPECT_EQ(session.HistoryAvailable(), c.available) << c.subject << c.hook;
        session.OpenHistory();
        EXPECT_EQ(asked,
                  c.available ? std::vector<std::string>{"Ab 7"} : std::vector<std::string>{});
        EXPECT_FALSE(session.Loaded());
    }
}

// A visit opened from the history becomes the current measurement with its subject and
// is shown: the window counts as having loaded one but stays open, with its lists read
// again and the marked row kept.
TEST_P(RecordsSessionTest, AVisitOpenedFromTheHistoryBecomesTheCurrentMeasurement) {
    const std::int64_t a = Add("A");
    const std::int64_t older = Measure(a, 45000);
    Measure(a, 45100);
    int shown = 0;
    context.openHistory = [this, older](const std::string&, const auto& openVisit) {
        // The notes change just before openVisit, so "写于分析" in the record proves the visit is read
        // from the database at that moment.
        WriteMeasurementNotes(*db, older, "写于分析");
        openVisit(older);
    };
    context.showVisit = [this, &shown, older] {
        // showVisit runs only after the record already holds the visit.
        EXPECT_EQ(record.MKEY, older);
        ++shown;
    };
    RecordsSession session(context, view, true);
    session.Open();
    // Row 1 of the newest-first list is the older measurement, and it stays marked after the lists
    // are read again.
    session.MeasurementMoved(1);
    session.OpenHistory();
    EXPECT_TRUE(session.Loaded());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(record.MKEY, older);
    EXPECT_EQ(record.MeDate, 45000);
    EXPECT_EQ(record.MEMO1, "写于分析");
    EXPECT_EQ(subject.CustNo, "A");
    EXPECT_FALSE(view.closed);
    ASSERT_NE(session.CurrentMeasurement(), nullptr);
    EXPECT_EQ(session.CurrentMeasurement()->MKEY, older);
    EXPECT_EQ(session.CurrentMeasurement()->MEMO1, "写于分析");
    EXPECT_EQ(view.current, 1);
}

// A visit gone from the database, or one the engine cannot read, leaves the current
// measurement as it was and shows nothing; the engine's failure is told.
TEST_P(RecordsSessionTest, AVisitThatCannotBeReadChangesNothing) {
    struct Case {
        const char* what;
        bool removed;
        bool failing;
    };
    // A removed row makes the read find nothing; a dropped table makes the engine fail.
    const Case cases[] = {{"removed meanwhile", true, false}, {"engine fails", false, true}};
    for (const Case& c : cases) {
        db = store::test::FreshMainDatabase(GetParam());
        RecordsContext here{*db, record, subject, sort, messages, TableOrder(), {}, {}, {}};
        messages.shown.clear();
        record = MeasurementRecord{};
        // 77 and an empty subject are the state that must come through unchanged.
        record.MKEY = 77;
        subject = CurrentSubject{};
        const std::int64_t visit = Measure(Add("V"), 45000);
        int shown = 0;
        here.openHistory = [&](const std::string&, const auto& openVisit) {
            if (c.removed) db->Execute("DELETE FROM OvData");
            if (c.failing) db->Execute("DROP TABLE OvData");
            openVisit(visit);
        };
        here.showVisit = [&shown] { ++shown; };
        RecordsSession session(here, view, false);
        session.Open();
        session.OpenHistory();
        EXPECT_FALSE(session.Loaded()) << c.what;
        EXPECT_EQ(shown, 0) << c.what;
        EXPECT_EQ(record.MKEY, 77) << c.what;
        EXPECT_EQ(subject.CustNo, "") << c.what;
        // A message is shown only when the engine fails; a missing row passes silently.
        EXPECT_EQ(messages.Kinds().empty(), !c.failing) << c.what;
    }
}

TEST_P(RecordsSessionTest, SuggestedCsvNamesHoldNoCharacterAFileNameCannot) {
    struct Case {
        std::string number;
        std::string name;
        bool all;
        std::string expected;
    };
    // The date part of each expected name for the clock value kNow.
    const std::string day = "20251209";
    const Case cases[] = {
        {"A1", "王五", false, "A1_王五_" + day + ".csv"},
        {"A1", "王五", true, "全部受测者_" + day + ".csv"},
        {"a/b\\c:d*e?f", "x\"y<z>|", false, "a_b_c_d_e_f_x_y_z___" + day + ".csv"},
        {"B2  ", "", false, "B2_" + day + ".csv"},
    };
    for (const Case& c : cases) {
        db = store::test::FreshMainDatabase(GetParam());
        RecordsContext here{
            *db, record, subject, sort, messages, TableOrder(), {}, [] { return kNow; }, {}};
        SubjectFields f;
        f.CustNo = c.number;
        f.Name = c.name;
        ASSERT_EQ(AddSubject(*db, f).status, SubjectSaveStatus::kSaved);
        RecordsSession session(here, view, false);
        session.Open();
        EXPECT_EQ(session.DefaultCsvName(c.all), c.expected) << c.number;
    }
}

// Two subjects, A and B, each with one measurement; the writer hook stands in for the CSV writer.
class CsvExportTest : public RecordsSessionTest {
protected:
    CsvExportTest() {
        Measure(Add("A"), 45000);
        Measure(Add("B"), 45000);
        // The hook records the scope ("*" for everyone), writes one header line, and then either
        // throws failWith or returns 1 for one subject or 2 for all.
        context.writeMeasurementsCsv = [this](std::ostream& out, const SubjectRecord* s) {
            scopes.push_back(s ? s->CustNo : "*");
            out << "CustNo\r\n";
            if (failWith) throw *failWith;
            return s ? 1 : 2;
        };
    }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    store::test::TempFolder folder;
    std::vector<std::string> scopes;
    std::optional<store::DatabaseError> failWith;
};

TEST_P(CsvExportTest, WritesTheSubjectOnDisplayOrEveryoneAndTellsTheCount) {
    RecordsSession session(context, view, false);
    session.Open();
    EXPECT_TRUE(session.CsvExportAvailable());
    // The subject on display is A, the first by number.
    EXPECT_EQ(session.ExportCsv(false, folder / "one.csv"), 1);
    EXPECT_EQ(session.ExportCsv(true, folder / "all.csv"), 2);
    EXPECT_EQ(scopes, (std::vector<std::string>{"A", "*"}));
    EXPECT_EQ(Read(folder / "all.csv"), "CustNo\r\n");
    // The temporary ".part" file is gone once the export succeeds.
    EXPECT_FALSE(std::filesystem::exists(folder / "all.csv.part"));
    ASSERT_EQ(messages.shown.size(), 2u);
    // Kind 4 carries the count the writer returned and the path of the file.
    EXPECT_EQ(messages.shown[0],
              std::make_pair(4, "已导出 1 笔检测资料到：\n" + (folder / "one.csv").string()));
    EXPECT_EQ(messages.shown[1],
              std::make_pair(4, "已导出 2 笔检测资料到：\n" + (folder / "all.csv").string()));
}

// A failure ends with the message, leaves a file that was there as it was and no
// temporary file behind.
TEST_P(CsvExportTest, AFailureLeavesTheOldFileAndTellsWhy) {
    struct Case {
        const char* what;
        bool locked;
        std::string folderName;  // the file goes there; a missing folder cannot be written
        std::string message;
    };
    const Case cases[] = {
        {"database locked", true, "", "另一个程序使用"},
        {"folder missing", false, "missing", "CSV文件无法写入："},
    };
    for (const Case& c : cases) {
        const std::filesystem::path dir =
            c.folderName.empty() ? folder.Path() : folder / c.folderName;
        const std::filesystem::path file = dir / "old.csv";
        // Only a folder that exists gets an old file, with "before" in it, to compare with
        // afterwards.
        if (c.folderName.empty()) std::ofstream(file, std::ios::binary) << "before";
        failWith.reset();
        // Code 5 goes with the engine's "database is locked"; the hook throws it after writing its
        // line.
        if (c.locked) failWith = store::DatabaseError("database is locked", 5);
        messages.shown.clear();
        RecordsSession session(context, view, false);
        session.Open();
        // Both failures return no count, show one message of kind 6 and leave no ".part" file.
        EXPECT_EQ(session.ExportCsv(true, file), std::nullopt) << c.what;
        ASSERT_EQ(messages.shown.size(), 1u) << c.what;
        EXPECT_EQ(messages.shown[0].first, 6) << c.what;
        EXPECT_NE(messages.shown[0].second.find(c.message), std::string::npos)
            << c.what << ": " << messages.shown[0].second;
        if (c.folderName.empty()) EXPECT_EQ(Read(file), "before") << c.what;
        EXPECT_FALSE(std::filesystem::exists(dir / "old.csv.part")) << c.what;
    }
}

TEST_P(CsvExportTest, WithoutTheExportNothingIsWritten) {
    // An empty hook makes the export unavailable, and ExportCsv then writes no file and shows
    // nothing.
    context.writeMeasurementsCsv = {};
    RecordsSession session(context, view, false);
    session.Open();
    EXPECT_FALSE(session.CsvExportAvailable());
    EXPECT_EQ(session.ExportCsv(true, folder / "x.csv"), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(folder / "x.csv"));
    EXPECT_TRUE(messages.shown.empty());
}

// Both suites run once for each engine.
INSTANTIATE_TEST_SUITE_P(Engines, RecordsSessionTest, store::test::kBothEngines, store::test::EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, CsvExportTest, store::test::kBothEngines, store::test::EngineName);

}  // namespace
}  // namespace olva::records

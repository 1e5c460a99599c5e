// The manual entry window's rules without a window: which write "储  存" makes in each mode,
// the words of each mode, and a store the database refuses.

#include "records/manualentrysession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/datetime.h"
#include "store/database.h"
#include "records/measurementstore.h"
#include "store/schema.h"
#include "records/subjectedit.h"
#include "store/testutil.h"

namespace olva::records {
namespace {

constexpr double kToday = 46000.4;

class ManualEntrySessionTest : public ::testing::Test {
protected:
    ManualEntrySessionTest() {
        // The database file goes inside the temporary folder, which is declared first among the
        // members so it is built before db and destroyed after it.
        path = folder / store::kMainFile;
        db = store::Database::Create(path);
        // The schema has to be created before AddSubject and StoreMeasurement below, which write
        // into OvCust and OvData.
        store::CreateSchema(*db, store::FileLayout::kMain);
        SubjectFields f;
        f.CustNo = "M01";
        f.Name = "李";
        // The subject is read back by the key AddSubject returns, so it holds the fields as the
        // database keeps them.
        subject = ReadSubject(*db, AddSubject(*db, f).rowKey);
        MeasurementRecord r;
        r.MeDate = 45000.25;
        // Every stored value is 30, while every typed value is 44; the first value of the row then
        // shows whether a store changed it.
        r.ME.fill(30);
        // StoreMeasurement also fills a current-subject record, which these tests never look at.
        CurrentSubject ignored;
        mkey = StoreMeasurement(*db, subject, r, ignored);
        result.values.fill(44);
        result.MeDate = kToday;
        result.notes = "typed";
    }
    ManualEntryContext Context() {
        // The clock always returns kToday, and the last hook counts resets, so a test can check
        // that a store that goes through resets exactly once and a refused one does not reset.
        return {messages, TableOrder(), [] { return kToday; }, [this] { ++resets; }};
    }

    // Declared before db so the file's connection is destroyed before the folder.
    store::test::TempFolder folder;
    std::filesystem::path path;
    std::unique_ptr<store::Database> db;
    SubjectRecord subject;
    std::int64_t mkey = 0;
    store::test::RecordingMessages messages;
    int resets = 0;
    ManualEntryResult result;
};

// Both modes run on one fixture: each case first puts the database back to the single original row
// with a first value of 30.
TEST_F(ManualEntrySessionTest, StoreWritesByMode) {
    struct Case {
        ManualEntryMode mode;
        const char* title;
        const char* caption;
        const char* statusHead;
        int rowsAfter;
    };
    const Case cases[] = {
        {ManualEntryMode::kModify, "经络能量数据修改", "经络能量修改值", "修改原有数据。", 1},
        {ManualEntryMode::kAdd, "经络能量数据输入", "经络能量新增输入值", "输入经络能量数据。", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // This deletes the row an earlier kAdd case added, so the kAdd case counts 2 rows again
        // rather than 3.
        db->Execute("DELETE FROM OvData WHERE MKEY <> " + std::to_string(mkey));
        db->Execute("UPDATE OvData SET ME1 = 30");
        resets = 0;
        ManualEntrySession session(Context(), *db, c.mode, subject, mkey);
        EXPECT_EQ(session.Mode(), c.mode);
        EXPECT_EQ(session.Title(), c.title);
        EXPECT_EQ(session.Caption(), c.caption);
        // rfind(head, 0) == 0 means the status text starts with the head; the rest of the text is
        // not checked.
        EXPECT_EQ(session.StatusText().rfind(c.statusHead, 0), 0u) << session.StatusText();
        EXPECT_TRUE(session.CanStore());
        ASSERT_TRUE(session.Store(result).Ok());
        EXPECT_TRUE(session.Stored());
        EXPECT_EQ(resets, 1);
        // kModify rewrites the one row, so 1 row remains; kAdd writes a new row beside it, so
        // there are 2.
        EXPECT_EQ(CountMeasurements(*db, "M01"), c.rowsAfter);
        // A correction changes the row in place; an addition leaves it as it was.
        EXPECT_EQ(ReadMeasurementRow(*db, mkey)->ME[0],
                  c.mode == ManualEntryMode::kModify ? 44.0 : 30.0);
    }
    // A successful store in either mode shows no message.
    EXPECT_TRUE(messages.shown.empty());
}

// A session built from a record in memory takes the kCurrent mode and starts its buffer from that
// record's values.
TEST_F(ManualEntrySessionTest, TheCurrentMeasurementIsChangedAndNothingIsWritten) {
    MeasurementRecord current;
    current.ME.fill(12);
    current.MKEY = mkey;
    ManualEntrySession session(Context(), current);
    EXPECT_EQ(session.Mode(), ManualEntryMode::kCurrent);
    EXPECT_EQ(session.Title(), "经络能量数据输入");
    EXPECT_EQ(session.Buffer().values[3], 12);
    ASSERT_TRUE(session.Store(result).Ok());
    EXPECT_EQ(current.ME[3], 44);
    EXPECT_EQ(current.MEMO1, "typed");
    // The stored row keeps its 30: in this mode only the record in memory takes the typed values
    // and notes.
    EXPECT_EQ(ReadMeasurementRow(*db, mkey)->ME[3], 30.0);
    EXPECT_EQ(resets, 1);
}

TEST_F(ManualEntrySessionTest, ARowThatIsGoneCannotBeCorrected) {
    // mkey + 100 names no row, so there is nothing to correct.
    ManualEntrySession session(Context(), *db, ManualEntryMode::kModify, subject, mkey + 100);
    EXPECT_FALSE(session.CanStore());
    EXPECT_EQ(session.StatusText(), "找不到这笔经络能量数据，无法修改。");
    // Store still returns Ok while Stored() stays false: a missing row is no database failure, and
    // the database is left untouched.
    EXPECT_TRUE(session.Store(result).Ok());
    EXPECT_FALSE(session.Stored());
    EXPECT_EQ(CountMeasurements(*db, "M01"), 1);
    EXPECT_EQ(resets, 0);
}

// Another program holds the database: the message says so in Chinese with the engine's
// words as a detail, nothing is written and the window stays open.
TEST_F(ManualEntrySessionTest, ALockedDatabaseEndsTheStoreWithTheMessage) {
    ManualEntrySession session(Context(), *db, ManualEntryMode::kAdd, subject, 0);
    // A second connection takes an exclusive lock, so the session's write fails with the engine's
    // locked error.
    store::Database other(path, store::OpenMode::kSharedReadWrite);
    other.Execute("BEGIN EXCLUSIVE");
    EXPECT_FALSE(session.Store(result).Ok());
    // The lock is released only after Store has returned, so the counts below can read the file
    // again.
    other.Execute("ROLLBACK");
    EXPECT_FALSE(session.Stored());
    EXPECT_EQ(resets, 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, kInformImportant);
    EXPECT_EQ(messages.shown[0].second.rfind("数据库正被另一个程序使用", 0), 0u)
        << messages.shown[0].second;
    EXPECT_NE(messages.shown[0].second.find("详细信息：database is locked"), std::string::npos);
    // The failed add leaves the original single row.
    EXPECT_EQ(CountMeasurements(*db, "M01"), 1);
}

}  // namespace
}  // namespace olva::records

// Storing, listing, loading and deleting measurements, and the latest-measurement date.

#include <gtest/gtest.h>

#include <memory>

#include "model/datetime.h"
#include "store/database.h"
#include "store/testutil.h"
#include "records/measurementstore.h"
#include "records/recordlisttext.h"
#include "store/schema.h"
#include "records/subjectedit.h"

namespace olva::records {
namespace {

// Each test runs once for each engine in kBothEngines, on a fresh main database holding one
// subject "S1".
class MeasurementStoreTest : public ::testing::TestWithParam<store::test::Engine> {
protected:
    MeasurementStoreTest() : db(store::test::FreshMainDatabase(GetParam())) {
        SubjectFields f;
        f.CustNo = "S1";
        f.Name = "张三";
        f.Sex = false;
        f.DBirth = EncodeDate(1980, 1, 1);
        f.Tel = "123";
        // Only the key is kept; Subject() reads the row again, so changes to PREMEA made by stores
        // and deletes are seen.
        subjectKey = AddSubject(*db, f).rowKey;
    }
    SubjectRecord Subject() { return ReadSubject(*db, subjectKey); }
    // Stores a measurement on the given date with every value set to firstValue and returns its
    // new key.
    std::int64_t Store(double date, double firstValue = 10) {
        MeasurementRecord r;
        r.MeDate = date;
        r.ME.fill(firstValue);
        CurrentSubject current;
        return StoreMeasurement(*db, Subject(), r, current);
    }

    std::unique_ptr<store::Database> db;
    std::int64_t subjectKey = 0;
};

TEST_P(MeasurementStoreTest, StoreWritesTheRowAndTakesTheKey) {
    MeasurementRecord r;
    r.MeDate = EncodeDateTime({2026, 3, 4, 10, 20, 30});
    r.MeVota = true;
    for (int p = 0; p < kPointCount; ++p) {
        r.ME[p] = p + 0.5;
        // The first point's quality is 100 and each other point's is 98.5, so the STD text checked
        // below starts with "100.0 98.5".
        r.Quality[p] = p == 0 ? 100 : 98.5;
    }
    r.MEMO1 = "头痛\n失眠";
    CurrentSubject current;
    // Besides returning the new key, StoreMeasurement writes the key and the subject's number back
    // into r and copies the subject into current.
    std::int64_t key = StoreMeasurement(*db, Subject(), r, current);
    EXPECT_GT(key, 0);
    EXPECT_EQ(r.MKEY, key);
    EXPECT_EQ(r.CustNo, "S1");
    EXPECT_EQ(current.CustNo, "S1");
    EXPECT_EQ(current.Name, "张三");
    EXPECT_FALSE(current.Sex);
    EXPECT_EQ(current.Tel, "123");
    auto rows = ListMeasurements(*db, "S1");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].MKEY, key);
    EXPECT_TRUE(rows[0].MeVota);
    EXPECT_EQ(rows[0].ME[23], 23.5);
    EXPECT_EQ(rows[0].MEMO1, "头痛\n失眠");
    EXPECT_EQ(rows[0].STD.substr(0, 10), "100.0 98.5");
    // The whole quality text has a fixed length of 120 characters.
    EXPECT_EQ(rows[0].STD.size(), 120u);
}

// PREMEA is the subject's latest measurement date; a store moves it to the stored date only if
// that date is later.
TEST_P(MeasurementStoreTest, StoreMovesLatestDateOnlyForwards) {
    struct Case {
        double premea;
        double stored;
        double expected;
    } cases[] = {
        {0, 45000.5, 45000.5},        // the first measurement
        {45000.5, 44000.0, 45000.5},  // an older one leaves it
        {45000.5, 45001.25, 45001.25},
        {45000.5, 45000.5, 45000.5},
    };
    for (const Case& c : cases) {
        // Each case sets PREMEA by hand, so rows stored by earlier cases do not matter: with
        // 45000.5 already there, storing 44000.0 leaves it at 45000.5.
        store::Statement s(*db, "UPDATE OvCust SET PREMEA = ?1");
        s.Bind(1, c.premea);
        s.Step();
        Store(c.stored);
        EXPECT_EQ(Subject().PREMEA, c.expected) << c.premea << " " << c.stored;
    }
}

// The dates are stored out of order (100, 300, 200) and come back newest first, found by the
// number with its blanks trimmed.
TEST_P(MeasurementStoreTest, ListIsLatestFirstForTheTrimmedNumber) {
    Store(100);
    Store(300);
    Store(200);
    auto rows = ListMeasurements(*db, "  S1 ");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].MeDate, 300);
    EXPECT_EQ(rows[1].MeDate, 200);
    EXPECT_EQ(rows[2].MeDate, 100);
    EXPECT_EQ(CountMeasurements(*db, "S1"), 3);
    // The count goes by the exact number, so "s1" finds none of the rows stored under "S1".
    EXPECT_EQ(CountMeasurements(*db, "s1"), 0);  // the list matches the number exactly
}

// A number stored with blanks at either end (by an earlier version or another program)
// and rows stored under any blank variant of it: store, list, count, the latest date,
// renumbering and deleting all find the same measurements.
TEST_P(MeasurementStoreTest, NumberWithBlanksFindsItsMeasurementsByOneRule) {
    // Raw inserts keep the blanks that AddSubject would not: the subject is ' S7 ', one row ' S7
    // ', and the next 'S7' followed by a tab.
    db->Execute("INSERT INTO OvCust (CustNo, Name, PREMEA) VALUES (' S7 ', '七', 0)");
    const std::int64_t key = db->LastInsertRowId();
    db->Execute("INSERT INTO OvData (CustNo, MeDate, ME1) VALUES (' S7 ', 50, 1)");
    db->Execute("INSERT INTO OvData (CustNo, MeDate, ME1) VALUES ('S7	', 60, 1)");
    MeasurementRecord r;
    r.MeDate = 100;
    CurrentSubject current;
    // The stored row takes the trimmed number "S7", and PREMEA becomes 100 because it is later
    // than the 0 already there.
    StoreMeasurement(*db, ReadSubject(*db, key), r, current);
    EXPECT_EQ(r.CustNo, "S7");
    const SubjectRecord subject = ReadSubject(*db, key);
    EXPECT_EQ(subject.PREMEA, 100);
    // Each spelling finds all three rows (dates 50, 60, 100), with 100 first.
    for (const char* number : {" S7 ", "S7", "S7 "}) {
        auto rows = ListMeasurements(*db, number);
        ASSERT_EQ(rows.size(), 3u) << number;
        EXPECT_EQ(rows[0].MeDate, 100) << number;
        EXPECT_EQ(CountMeasurements(*db, number), 3) << number;
    }
    // Deleting the row dated 100 sets PREMEA to 60, the later of the two rows that remain,
    // although both are stored with blanks.
    DeleteMeasurement(*db, ListMeasurements(*db, subject.CustNo)[0].MKEY, key);
    EXPECT_EQ(ReadSubject(*db, key).PREMEA, 60);

    SubjectFields f;
    f.CustNo = "S8";
    f.Name = "七";
    // Renumbering moves the two remaining rows, both stored with blanks, to "S8".
    SubjectSaveResult moved = UpdateSubject(*db, key, f);
    ASSERT_EQ(moved.status, SubjectSaveStatus::kSaved);
    EXPECT_EQ(moved.measurementsMoved, 2);
    EXPECT_EQ(CountMeasurements(*db, "S8"), 2);
    // DeleteSubject returns 2, the number of measurements it removed along with the subject; the
    // count that follows shows OvData is empty.
    EXPECT_EQ(DeleteSubject(*db, key), 2);
    store::Statement left(*db, "SELECT count(*) FROM OvData");
    ASSERT_TRUE(left.Step());
    EXPECT_EQ(left.ColumnInteger(0), 0);
}

// Dates 100, 300 and 200 are stored. Deleting 300 leaves a latest date of 200, deleting the first
// listed (200) leaves 100, and deleting the last row leaves 0.
TEST_P(MeasurementStoreTest, DeletingMovesLatestDateBackAndToZero) {
    std::int64_t old = Store(100);
    std::int64_t latest = Store(300);
    Store(200);
    DeleteMeasurement(*db, latest, subjectKey);
    EXPECT_EQ(Subject().PREMEA, 200);
    auto rows = ListMeasurements(*db, "S1");
    DeleteMeasurement(*db, rows[0].MKEY, subjectKey);
    EXPECT_EQ(Subject().PREMEA, 100);
    DeleteMeasurement(*db, old, subjectKey);
    EXPECT_EQ(Subject().PREMEA, 0);
    EXPECT_TRUE(ListMeasurements(*db, "S1").empty());
}

TEST_P(MeasurementStoreTest, LoadReplacesRecordAndSubject) {
    db->Execute(
        "INSERT INTO OvData (CustNo, MeDate, MeVota, MEMO1, MEMO2, ME1, ME24, STD) "
        "VALUES ('S1', 45000.25, 1, 'notes', 'kept', 12.5, 7, '')");
    // This STD has a leading blank, a word that is no number and a double blank; loading it gives
    // 98.5, then 0, then 77 for the first three qualities.
    db->Execute("INSERT INTO OvData (CustNo, MeDate, STD) VALUES ('S1', 1, ' 98.5 bad  77.0')");
    auto rows = ListMeasurements(*db, "S1");
    ASSERT_EQ(rows.size(), 2u);
    MeasurementRecord record;
    // Filling 55 first shows that loading replaces every quality rather than keeping the old ones.
    record.Quality.fill(55);
    CurrentSubject current;
    // The list is newest first, so rows[0] is the row dated 45000.25 and rows[1] the one dated 1.
    LoadMeasurement(Subject(), rows[0], record, current);
    EXPECT_EQ(record.MKEY, rows[0].MKEY);
    EXPECT_EQ(record.CustNo, "S1");
    EXPECT_EQ(record.MeDate, 45000.25);
    EXPECT_TRUE(record.MeVota);
    EXPECT_EQ(record.MEMO1, "notes");
    EXPECT_EQ(record.ME[0], 12.5);
    EXPECT_EQ(record.ME[23], 7);
    for (double q : record.Quality) EXPECT_EQ(q, 0);  // empty STD
    EXPECT_EQ(current.Name, "张三");
    LoadMeasurement(Subject(), rows[1], record, current);
    EXPECT_EQ(record.Quality[0], 98.5);
    EXPECT_EQ(record.Quality[1], 0);
    EXPECT_EQ(record.Quality[2], 77);
}

// The third argument is what column 0 shows ("3"). With a birth date exactly 36 years before the
// measurement, column 4 shows "36.0". A MeVota of true shows "HI" and false shows "NRM". Columns 6
// and 7 show ME[0] and ME[1], while column 8, where ME[2] is 0, shows empty.
TEST(MeasurementCellTextTest, Columns) {
    MeasurementRow row;
    row.MeDate = EncodeDateTime({2026, 3, 4, 10, 20, 30});
    row.ME[0] = 12.5;
    row.ME[1] = 40;
    row.MeVota = true;
    DateTimeFormat iso = DateTimeFormat::Iso();
    double birth = EncodeDate(1990, 3, 4);
    struct Case {
        int column;
        const char* text;
    } cases[] = {
        {0, "3"},   {1, "2026-03-04"}, {2, "10:20:30"}, {3, "2.2"}, {4, "36.0"},
        {5, "HI"},  {6, "12.5"},       {7, "40"},       {8, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MeasurementCellText(row, c.column, 3, birth, iso), c.text) << c.column;
    }
    // Without a birth date (0) the column-4 text is empty, and a zero date leaves column 1 empty.
    EXPECT_EQ(MeasurementCellText(row, 4, 1, 0, iso), "");
    MeasurementRow zeros;
    EXPECT_EQ(MeasurementCellText(zeros, 3, 1, 0, iso), "0.0");
    EXPECT_EQ(MeasurementCellText(zeros, 1, 1, 0, iso), "");
    EXPECT_EQ(MeasurementCellText(zeros, 5, 1, 0, iso), "NRM");
    // Headers and side flags come from a fixed column table; 23 and 24 are the columns where the
    // side flag changes.
    EXPECT_STREQ(MeasurementColumnAt(6).header, "左-肺经");
    EXPECT_STREQ(MeasurementColumnAt(12).header, "右-肺经");
    EXPECT_STREQ(MeasurementColumnAt(18).header, "左-脾经");
    EXPECT_STREQ(MeasurementColumnAt(29).header, "胃经");
    EXPECT_TRUE(MeasurementColumnAt(23).leftSide);
    EXPECT_FALSE(MeasurementColumnAt(24).leftSide);
}

// The engine parameter turns each TEST_P into one test per engine, named by EngineName.
INSTANTIATE_TEST_SUITE_P(Engines, MeasurementStoreTest, store::test::kBothEngines, store::test::EngineName);

}  // namespace
}  // namespace olva::records

// Subject list order and search, the subject editor's save rules, renumbering and
// deleting subjects with their measurements.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/datetime.h"
#include "store/database.h"
#include "store/testutil.h"
#include "records/measurementstore.h"
#include "records/recordlisttext.h"
#include "store/schema.h"
#include "store/servermigration.h"
#include "records/subjectedit.h"
#include "records/subjectlist.h"

namespace olva::records {
namespace {

// Each TEST_P below runs once for each engine the instantiation at the end lists. Every run starts
// from a fresh main database built for that engine, so no rows carry over between cases or
// engines.
class SubjectsTest : public ::testing::TestWithParam<store::test::Engine> {
protected:
    SubjectsTest() : db(store::test::FreshMainDatabase(GetParam())) {}

    // Add saves through AddSubject, the same path the editor uses, so numbers are trimmed and
    // checked. It returns the row key that ReadSubject, UpdateSubject and DeleteSubject take. A
    // save that is not kSaved marks the test failed without stopping it, and the number is logged.
    // The default birth of 0 is the value the birth-date test expects to show as no birth date.
    std::int64_t Add(const std::string& number, const std::string& name = "名",
                     double birth = 0, bool male = true) {
        SubjectFields f;
        f.CustNo = number;
        f.Name = name;
        f.DBirth = birth;
        f.Sex = male;
        SubjectSaveResult r = AddSubject(*db, f);
        EXPECT_EQ(r.status, SubjectSaveStatus::kSaved) << number;
        return r.rowKey;
    }
    // Writes straight into OvData with SQL and bypasses the measurement store. This lets a
    // measurement exist under a number with no subject, as "other" does in the deletion test. ME1
    // is always 10 because only the row count is checked.
    void AddMeasurement(const std::string& number, double date) {
        store::Statement s(*db, "INSERT INTO OvData (CustNo, MeDate, ME1) VALUES (?1, ?2, 10)");
        s.Bind(1, number).Bind(2, date);
        s.Step();
    }
    // Collects CustNo in the list's current row order, so a comparison captures the sort in force.
    std::vector<std::string> Numbers(SubjectList& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.Count(); ++i) out.push_back(list.NumberAt(i));
        return out;
    }
    // Runs a one-parameter query and reads the first column of its first row. Queries that need no
    // parameter use "WHERE ?1 = ?1" with an empty string, so the single Bind still has a
    // placeholder to fill.
    int Count(const std::string& sql, const std::string& bound) {
        store::Statement s(*db, sql);
        s.Bind(1, bound);
        s.Step();
        return static_cast<int>(s.ColumnInteger(0));
    }

    std::unique_ptr<store::Database> db;
    // One sort state is shared by every SubjectList a test builds. A list opened later reads its
    // column and direction from it.
    SubjectSortState sort;
};

// Each case gives the stored value, the header clicked and the expected value. Clicking the sort
// column flips the sign. Clicking another column moves to it and keeps the direction: -3 then a
// click on 5 gives -5. A stored 0 reads as -1, so a click on 1 flips it to 1. Columns 0 and 12
// both count as column 1, while 7 is kept.
TEST(SubjectSortStateTest, HeaderClicks) {
    struct Case {
        int before;
        int column;
        int after;
    } cases[] = {
        {1, 1, -1},   // the sort column flips to descending
        {-1, 1, 1},   // and back to ascending
        {1, 0, -1},   // column 0 counts as column 1
        {0, 1, 1},    // a 0 reads as -1
        {-3, 5, -5},  // another column keeps the direction
        {2, 7, 7},
        {4, 4, -4},
        {1, 12, -1},  // beyond the last column counts as column 1
    };
    for (const Case& c : cases) {
        // A fresh state for each case stops one case's result from becoming the next case's start.
        SubjectSortState s;
        s.Set(c.before);
        s.HeaderClicked(c.column);
        EXPECT_EQ(s.Value(), c.after) << c.before << " click " << c.column;
    }
}

// The list opens ascending on column 1. One click makes it descending, and a second list opened
// afterwards on the same shared state is descending too. A second click returns to ascending, and
// the shared value reads 1 again.
TEST_P(SubjectsTest, HeaderClickTwiceFlipsAndListOpenedLaterKeepsDirection) {
    Add("B");
    Add("A");
    Add("C");
    SubjectList list(*db, sort);
    list.Open();
    EXPECT_EQ(Numbers(list), (std::vector<std::string>{"A", "B", "C"}));
    list.SortOnHeader(1);
    EXPECT_TRUE(list.Descending());
    EXPECT_EQ(Numbers(list), (std::vector<std::string>{"C", "B", "A"}));
    SubjectList later(*db, sort);
    later.Open();
    EXPECT_EQ(Numbers(later), (std::vector<std::string>{"C", "B", "A"}));
    list.SortOnHeader(1);
    EXPECT_EQ(Numbers(list), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(sort.Value(), 1);
}

// The sort state starts at 1, so clicking column 5 moves to it and stays ascending. Ascending age
// is by birth date, with the earliest date first.
TEST_P(SubjectsTest, AgeColumnSortsByBirthDateOldestFirst) {
    Add("young", "", EncodeDate(2000, 1, 1));
    Add("old", "", EncodeDate(1940, 5, 5));
    Add("middle", "", EncodeDate(1970, 3, 3));
    SubjectList list(*db, sort);
    list.Open();
    list.SortOnHeader(5);
    EXPECT_EQ(list.SortColumn(), 5);
    EXPECT_EQ(Numbers(list), (std::vector<std::string>{"old", "middle", "young"}));
}

TEST_P(SubjectsTest, SortingKeepsTheCurrentSubject) {
    Add("A1", "丙");
    Add("B1", "甲");
    Add("C1", "乙");
    SubjectList list(*db, sort);
    list.Open();
    // "c1" finds "C1", so GotoNumber ignores case. After the sort on names the current subject is
    // still C1 and not whatever now sits at its old row index.
    ASSERT_TRUE(list.GotoNumber("c1"));
    list.SortOnHeader(2);
    EXPECT_EQ(list.Current()->CustNo, "C1");
}

TEST_P(SubjectsTest, ChineseNamesSortInGbkOrder) {
    Add("1", "张三");
    Add("2", "李四");
    Add("3", "王五");
    // The state is set before the list is built, so Open already sorts by name.
    sort.Set(2);
    SubjectList list(*db, sort);
    list.Open();
    // GBK puts the level-one characters in pinyin order: li, wang, zhang.
    EXPECT_EQ(Numbers(list), (std::vector<std::string>{"2", "3", "1"}));
}

// The names include a duplicate, an empty string, emoji, quote, backslash and LIKE wildcard
// characters, and full-width digits. N3 gets a NULL birth date and N4 and N5 get equal birth
// dates. Together these cover ties, nulls and unusual bytes for every sorted column.
TEST_P(SubjectsTest, ListOrderEqualsTheEnginesGbkOrderInBothDirections) {
    const char* names[] = {"张三", "李四", "abc", "ABC", "abd", "", "😀", "王😀", "王", "李四",
                           "Zed", "a'b", "a%b", "a_b", "a\\b", "１２", "12", "李", "?", "丂"};
    int n = 0;
    for (const char* name : names) Add("N" + std::to_string(n++), name);
    db->Execute("UPDATE OvCust SET DBirth = NULL WHERE CustNo = 'N3'");
    db->Execute("UPDATE OvCust SET DBirth = 30000.5 WHERE CustNo IN ('N4', 'N5')");
    // The order the database file's engine gives, on the same rows with the same keys.
    std::unique_ptr<store::Database> file;
    // On a server engine the expected order comes from an in-memory file database. It has the same
    // schema and the OvCust rows copied over, so both engines are judged against the file engine's
    // GBK collation.
    if (db->IsServer()) {
        file = store::Database::InMemory();
        store::CreateSchema(*file, store::FileLayout::kMain);
        store::CopyTableRows(*db, *file, *store::FindTable(store::FileLayout::kMain, "OvCust"), true);
    }
    store::Database& reference = file ? *file : *db;
    for (int column : {1, 2, 4, 7}) {
        for (bool descending : {false, true}) {
            sort.Set(descending ? -column : column);
            SubjectList list(*db, sort);
            list.Open();
            // Ties are broken by rowid, so the list must also keep insertion order among equal
            // keys in both directions.
            store::Statement s(reference, std::string("SELECT CustNo FROM OvCust ORDER BY ") +
                                 SubjectColumnAt(column).sortField + " COLLATE GBK" +
                                 (descending ? " DESC" : "") + ", rowid");
            std::vector<std::string> engine;
            while (s.Step()) engine.push_back(s.ColumnText(0));
            EXPECT_EQ(Numbers(list), engine) << column << (descending ? " desc" : " asc");
        }
    }
}

// The numbers hold a quote, a backslash, % and _, emoji, a CJK character and a double quote. Each
// search text must match the start of a number literally: "a'" finds "A'1" regardless of case, and
// a lone "%", "_" or backslash finds nothing. The name is checked as well, to confirm the whole
// row was read and not just the number.
TEST_P(SubjectsTest, SpecialCharactersAreStoredSortedAndFoundExactly) {
    const std::vector<std::string> numbers = {"A'1", "B\\2", "C%3", "Cx3", "D_4", "Dx4",
                                              "😀5", "张6", "E\"7"};
    for (const auto& n : numbers) Add(n, "名" + n);
    SubjectList list(*db, sort);
    list.Open();
    struct Case {
        const char* text;
        const char* found;  // nullptr: nothing found
    } cases[] = {
        {"C%", "C%3"}, {"D_", "D_4"}, {"B\\", "B\\2"}, {"a'", "A'1"},
        {"😀", "😀5"}, {"张", "张6"},  {"E\"", "E\"7"}, {"%", nullptr},
        {"_", nullptr}, {"\\", nullptr},
    };
    for (const Case& c : cases) {
        // Every case begins from row 0, so the previous case's position does not change where the
        // search lands.
        list.SetCurrentRow(0);
        SearchOutcome outcome = list.Search(c.text, nullptr);
        if (c.found) {
            ASSERT_EQ(outcome, SearchOutcome::kFound) << c.text;
            EXPECT_EQ(list.Current()->CustNo, c.found);
            EXPECT_EQ(list.Current()->Name, std::string("名") + c.found);
        } else {
            EXPECT_EQ(outcome, SearchOutcome::kNotFound) << c.text;
        }
    }
    for (const auto& n : numbers) {
        auto holder = FindSubjectNumber(*db, n);
        ASSERT_TRUE(holder) << n;
        EXPECT_EQ(holder->CustNo, n);
    }
    // As LIKE patterns, "C_3" would match "C%3" or "Cx3", and "C%" would match both. Expecting
    // nothing shows the lookup compares whole numbers with the wildcards taken as plain
    // characters.
    EXPECT_FALSE(FindSubjectNumber(*db, "C_3"));
    EXPECT_FALSE(FindSubjectNumber(*db, "C%"));
}

// A number stored with blanks at either end (by an earlier version or another program) is
// the number its measurements are stored under: it is found by that number and is taken
// by it, so that a second subject can never share its measurements.
TEST_P(SubjectsTest, NumberStoredWithBlanksIsFoundAndTakenByItsTrimmedNumber) {
    // The row is inserted with SQL, so AddSubject's trimming never touches the leading space and
    // trailing tab. Lookups that differ by case or outer blanks return the stored number
    // unchanged. A blank inside the number does not match, and adding "H7" is refused as a
    // duplicate.
    db->Execute("INSERT INTO OvCust (CustNo, Name, PREMEA) VALUES (' h7	', '七', 0)");
    for (const char* typed : {"h7", "H7", " h7 ", "h7	"}) {
        auto holder = FindSubjectNumber(*db, typed);
        ASSERT_TRUE(holder) << typed;
        EXPECT_EQ(holder->CustNo, " h7	") << typed;
    }
    EXPECT_FALSE(FindSubjectNumber(*db, "h 7"));
    SubjectFields f;
    f.CustNo = "H7";
    f.Name = "别人";
    EXPECT_EQ(AddSubject(*db, f).status, SubjectSaveStatus::kDuplicate);
}

TEST_P(SubjectsTest, SearchFollowsTheSortColumn) {
    Add("1", "Wang", EncodeDate(1980, 2, 3));
    Add("2", "Li", EncodeDate(1975, 6, 7));
    SubjectList list(*db, sort);
    // Turns ISO text into the encoded date the birth column compares against. Text that does not
    // parse yields nullopt, and the search then reports kNotFound instead of failing.
    auto parse = [](std::string_view text) -> std::optional<double> {
        auto d = ParseIsoDateTime(text);
        if (!d) return std::nullopt;
        return EncodeDateTime(*d);
    };
    struct Case {
        int sortColumn;
        const char* text;
        SearchOutcome outcome;
        const char* number;
    } cases[] = {
        {2, "li", SearchOutcome::kFound, "2"},
        {2, "wa", SearchOutcome::kFound, "1"},
        {2, "Zhao", SearchOutcome::kNotFound, nullptr},
        {4, "1975-06-07", SearchOutcome::kFound, "2"},
        {4, "1975-06-08", SearchOutcome::kNotFound, nullptr},
        {4, "not a date", SearchOutcome::kNotFound, nullptr},
        {3, "男", SearchOutcome::kUnavailable, nullptr},
        {5, "40", SearchOutcome::kUnavailable, nullptr},
        {6, "2020", SearchOutcome::kUnavailable, nullptr},
    };
    for (const Case& c : cases) {
        // Open is called again after each Set so the list picks up the new column. The name column
        // matches prefixes regardless of case. The birth column needs the exact day. Columns 3, 5
        // and 6 report kUnavailable whatever is typed.
        sort.Set(c.sortColumn);
        list.Open();
        EXPECT_EQ(list.Search(c.text, parse), c.outcome) << c.sortColumn << " " << c.text;
        if (c.number) {
            EXPECT_EQ(list.Current()->CustNo, c.number);
        }
    }
}

TEST_P(SubjectsTest, AddingRefusesEmptyAndDuplicateNumbersIgnoringCase) {
    Add("Ab12", "  王小明 ");
    SubjectFields f;
    f.CustNo = "   ";
    // A number made only of blanks counts as empty.
    EXPECT_EQ(AddSubject(*db, f).status, SubjectSaveStatus::kEmptyNumber);
    // Outer blanks are trimmed and case is ignored, so " aB12 " collides with "Ab12". The holder's
    // name is returned for the message.
    f.CustNo = " aB12 ";
    SubjectSaveResult r = AddSubject(*db, f);
    EXPECT_EQ(r.status, SubjectSaveStatus::kDuplicate);
    EXPECT_EQ(DuplicateNumberMessage(r.duplicateName),
              "您所输入的受测者编号已经与姓名为\n[ 王小明 ]\n重复!!请重新指定另一个编号。");
    // Still one row: neither refused save wrote anything.
    EXPECT_EQ(Count("SELECT count(*) FROM OvCust WHERE ?1 = ?1", ""), 1);
}

TEST_P(SubjectsTest, OverlongTextIsRefusedAndNothingWritten) {
    SubjectFields f;
    // Sixteen characters is over the number's size. The error is thrown and no row is left behind.
    f.CustNo = std::string(16, '9');
    EXPECT_THROW(AddSubject(*db, f), store::FieldSizeError);
    EXPECT_EQ(Count("SELECT count(*) FROM OvCust WHERE ?1 = ?1", ""), 0);
}

// A case variant of the subject's own number counts as a duplicate, with the subject itself as the
// holder. The stored number stays "ABC".
TEST_P(SubjectsTest, RenumberingToACaseVariantOfItselfIsRefused) {
    std::int64_t key = Add("ABC", "自己");
    SubjectFields f;
    f.CustNo = "abc";
    SubjectSaveResult r = UpdateSubject(*db, key, f);
    EXPECT_EQ(r.status, SubjectSaveStatus::kDuplicate);
    EXPECT_EQ(r.duplicateName, "自己");
    EXPECT_EQ(ReadSubject(*db, key).CustNo, "ABC");
}

TEST_P(SubjectsTest, RenumberingMovesEveryMeasurementOfTheSubject) {
    std::int64_t key = Add("P1", "甲");
    Add("P2", "乙");
    for (double d : {100.0, 200.0, 300.0}) AddMeasurement("P1", d);
    AddMeasurement("P2", 400);
    SubjectFields f;
    // The new number carries outer blanks, a quote and %. It is stored trimmed as "N'%1", and all
    // three P1 measurements move to it. P2's measurement stays where it was, and measurementsMoved
    // reports the 3.
    f.CustNo = " N'%1 ";
    f.Name = "甲";
    SubjectSaveResult r = UpdateSubject(*db, key, f);
    ASSERT_EQ(r.status, SubjectSaveStatus::kSaved);
    EXPECT_EQ(r.measurementsMoved, 3);
    EXPECT_EQ(ReadSubject(*db, key).CustNo, "N'%1");
    EXPECT_EQ(CountMeasurements(*db, "N'%1"), 3);
    EXPECT_EQ(CountMeasurements(*db, "P1"), 0);
    EXPECT_EQ(CountMeasurements(*db, "P2"), 1);
}

TEST_P(SubjectsTest, EditingWithTheSameNumberKeepsMeasurementsAndKeptFields) {
    std::int64_t key = Add("K1", "旧名");
    // BType, Height and PrtFG are set with SQL and are not among the fields passed to
    // UpdateSubject. The final count checks that saving left them as they were. Keeping the same
    // number moves no measurements, and the memo keeps its newline.
    db->Execute("UPDATE OvCust SET BType = 'A', Height = 170, PrtFG = 1");
    AddMeasurement("K1", 100);
    SubjectFields f;
    f.CustNo = "K1";
    f.Name = "新名";
    f.Sex = false;
    f.Memo = "备注\n第二行";
    ASSERT_EQ(UpdateSubject(*db, key, f).status, SubjectSaveStatus::kSaved);
    SubjectRecord s = ReadSubject(*db, key);
    EXPECT_EQ(s.Name, "新名");
    EXPECT_FALSE(s.Sex);
    EXPECT_EQ(s.Memo, "备注\n第二行");
    EXPECT_EQ(CountMeasurements(*db, "K1"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM OvCust WHERE BType = ?1 AND Height = 170 AND PrtFG = 1",
                    "A"),
              1);
}

// Stored values the editor's own limits would not allow (a 50-character name, a
// 100-character address written by another program, a number of 8 emoji): saving without
// touching them writes them back exactly and renumbers nothing.
TEST_P(SubjectsTest, UntouchedFieldsAreWrittenBackExactly) {
    // Eight emoji make a number of eight characters but 32 UTF-8 bytes. Inserting the row directly
    // with SQL stores values the editor's limits would not have accepted.
    const std::string emoji = "\U0001F600\U0001F601\U0001F602\U0001F603\U0001F604\U0001F605"
                              "\U0001F606\U0001F607";
    const std::string name(50, 'N');
    const std::string address = std::string(60, 'A') + std::string(40, ' ');
    store::Statement put(*db, "INSERT INTO OvCust (CustNo, Name, Addr, Tel, Sex, PREMEA) "
                       "VALUES (?1, ?2, ?3, ' 12 ', 1, 0)");
    put.Bind(1, emoji).Bind(2, name).Bind(3, address);
    put.Step();
    // The new row's key stands in for the rowKey that AddSubject would have returned.
    const std::int64_t key = db->LastInsertRowId();
    AddMeasurement(emoji, 100);

    const SubjectRecord before = ReadSubject(*db, key);
    // Every field is copied back from the stored record except EMail. Untouched values, including
    // the blanks around Tel, are therefore written back byte for byte. The number is unchanged, so
    // measurementsMoved is 0.
    SubjectFields f;
    f.CustNo = before.CustNo;
    f.Name = before.Name;
    f.Addr = before.Addr;
    f.Tel = before.Tel;
    f.Sex = before.Sex;
    f.EMail = "new@example.org";  // the one field edited
    SubjectSaveResult r = UpdateSubject(*db, key, f);
    ASSERT_EQ(r.status, SubjectSaveStatus::kSaved);
    EXPECT_EQ(r.measurementsMoved, 0);
    const SubjectRecord after = ReadSubject(*db, key);
    EXPECT_EQ(after.CustNo, emoji);
    EXPECT_EQ(after.Name, name);
    EXPECT_EQ(after.Addr, address);
    EXPECT_EQ(after.Tel, " 12 ");
    EXPECT_EQ(after.EMail, "new@example.org");
    EXPECT_EQ(CountMeasurements(*db, emoji), 1);

    // An edited text is trimmed and held to its field's size (counted in characters).
    f.Name = std::string(51, 'n');
    EXPECT_THROW(UpdateSubject(*db, key, f), store::FieldSizeError);
    f.Name = " " + std::string(50, 'n') + " ";
    EXPECT_EQ(UpdateSubject(*db, key, f).status, SubjectSaveStatus::kSaved);
    EXPECT_EQ(ReadSubject(*db, key).Name, std::string(50, 'n'));
}

TEST_P(SubjectsTest, RenumberingIsOneTransaction) {
    std::int64_t key = Add("T1");
    AddMeasurement("T1", 100);
    AddMeasurement("T1", 200);
    // A failure while the measurements move must leave the subject row unchanged too.
    store::test::RefuseOn(*db, "UPDATE OF CustNo", "OvData");
    SubjectFields f;
    f.CustNo = "T2";
    EXPECT_THROW(UpdateSubject(*db, key, f), store::DatabaseError);
    EXPECT_EQ(ReadSubject(*db, key).CustNo, "T1");
    EXPECT_EQ(CountMeasurements(*db, "T1"), 2);
}

TEST_P(SubjectsTest, DeletingASubjectIsOneTransaction) {
    std::int64_t key = Add("D1");
    AddMeasurement("D1", 100);
    // Once deleting the subject row is refused, the measurement count staying at 1 shows its
    // measurement deletes were rolled back as well.
    store::test::RefuseOn(*db, "DELETE", "OvCust");
    EXPECT_THROW(DeleteSubject(*db, key), store::DatabaseError);
    EXPECT_EQ(CountMeasurements(*db, "D1"), 1);
}

TEST_P(SubjectsTest, DeletingTheOnlySubjectLeavesBothListsEmpty) {
    std::int64_t key = Add("only");
    AddMeasurement("only", 100);
    AddMeasurement("only", 200);
    AddMeasurement("other", 300);
    // DeleteSubject returns the number of measurements it removed. Those under "other", which has
    // no subject, are kept.
    EXPECT_EQ(DeleteSubject(*db, key), 2);
    SubjectList list(*db, sort);
    list.Open();
    EXPECT_TRUE(list.Empty());
    // An empty list has no current row: the index is -1 and Current is null.
    EXPECT_EQ(list.CurrentRow(), -1);
    EXPECT_EQ(list.Current(), nullptr);
    EXPECT_EQ(CountMeasurements(*db, "only"), 0);
    EXPECT_EQ(CountMeasurements(*db, "other"), 1);
    EXPECT_EQ(FormatCountLabel(list.Count(), 0), "     0  -  [ 0 ]");
}

TEST_P(SubjectsTest, NewSubjectWithoutBirthDateShowsNoBirthDateOrAge) {
    // DBirth 0 shows an empty birth date and age, and there is no measurement date yet. Sex false
    // shows "女". With a birth of 1990-01-01 and now at 2026-01-01, the age reads "36.0", with one
    // decimal.
    std::int64_t key = Add("nb", "无生日", 0, false);
    SubjectRecord s = ReadSubject(*db, key);
    EXPECT_EQ(s.DBirth, 0);
    DateTimeFormat iso = DateTimeFormat::Iso();
    double now = EncodeDate(2026, 1, 1);
    EXPECT_EQ(SubjectCellText(s, 4, 1, now, iso), "");
    EXPECT_EQ(SubjectCellText(s, 5, 1, now, iso), "");
    EXPECT_EQ(SubjectCellText(s, 6, 1, now, iso), "");  // no measurement yet
    EXPECT_EQ(SubjectCellText(s, 3, 1, now, iso), "女");
    s.DBirth = EncodeDate(1990, 1, 1);
    EXPECT_EQ(SubjectCellText(s, 4, 1, now, iso), "1990-01-01");
    EXPECT_EQ(SubjectCellText(s, 5, 1, now, iso), "36.0");
}

TEST(CountLabelTest, Formats) {
    // The total is right-aligned to six characters, and longer totals are not cut. A second
    // argument appends "  -  [ n ]".
    EXPECT_EQ(FormatCountLabel(0), "     0");
    EXPECT_EQ(FormatCountLabel(123456), "123456");
    EXPECT_EQ(FormatCountLabel(1234567), "1234567");
    EXPECT_EQ(FormatCountLabel(42, 7), "    42  -  [ 7 ]");
}

// EngineName gives each instantiated run its name.
INSTANTIATE_TEST_SUITE_P(Engines, SubjectsTest, store::test::kBothEngines, store::test::EngineName);

}  // namespace
}  // namespace olva::records

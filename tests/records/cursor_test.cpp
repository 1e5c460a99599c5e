#include "records/cursor.h"

#include <gtest/gtest.h>

#include "records/schema.h"
#include "testutil.h"

namespace olva::records {
namespace {

class CursorTest : public ::testing::Test {
protected:
    CursorTest() : db_(Database::InMemory()) { CreateSchema(*db_, FileLayout::kMain); }

    void AddSubjects(const std::vector<std::string>& numbers) {
        Cursor c(*db_, "OvCust");
        for (const auto& n : numbers) {
            c.Append();
            c.SetText("CustNo", n);
            c.Post();
        }
    }

    std::vector<std::string> Numbers(Cursor& c) {
        std::vector<std::string> out;
        for (c.First(); !c.AtEnd(); c.Next()) out.push_back(c.Text("CustNo"));
        return out;
    }

    std::unique_ptr<Database> db_;
};

TEST_F(CursorTest, MkeyIsReadableRightAfterThePost) {
    Cursor c(*db_, "OvData");
    c.Append();
    c.SetText("CustNo", "A1");
    EXPECT_EQ(c.Integer("MKEY"), 0);
    c.Post();
    std::int64_t first = c.Integer("MKEY");
    EXPECT_GT(first, 0);
    c.Append();
    c.SetText("CustNo", "A1");
    c.Post();
    EXPECT_EQ(c.Integer("MKEY"), first + 1);
    EXPECT_EQ(c.RecordCount(), 2);
    EXPECT_EQ(c.RecNo(), 2);
}

TEST_F(CursorTest, QuotesAndWildcardsInValuesAreJustText) {
    AddSubjects({"O'Brien-01", "50%", "5000", "a_b", "axb", "x\"y", "x';DELETE--"});
    struct Case {
        std::string value;
        LocateMode mode;
        bool found;
        std::string lands;
    };
    const Case cases[] = {
        {"O'Brien-01", LocateMode::kExactIgnoreCase, true, "O'Brien-01"},
        {"o'brien-01", LocateMode::kExactIgnoreCase, true, "O'Brien-01"},
        {"O'B", LocateMode::kPrefix, true, "O'Brien-01"},
        {"50%", LocateMode::kExactIgnoreCase, true, "50%"},
        {"50%", LocateMode::kPrefix, true, "50%"},
        {"5%", LocateMode::kPrefix, false, ""},
        {"a_", LocateMode::kPrefix, true, "a_b"},
        {"a_b", LocateMode::kExactIgnoreCase, true, "a_b"},
        {"ax", LocateMode::kPrefix, true, "axb"},
        {"x\"y", LocateMode::kExactIgnoreCase, true, "x\"y"},
        {"x';DELETE--", LocateMode::kExactIgnoreCase, true,
         "x';DELETE--"},
        {"O'Brien-0", LocateMode::kExactIgnoreCase, false, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.value);
        Cursor c(*db_, "OvCust", std::nullopt, {{"CustNo"}});
        c.MoveTo(3);
        std::string before = c.Text("CustNo");
        EXPECT_EQ(c.Locate("CustNo", k.value, k.mode), k.found);
        EXPECT_EQ(c.Text("CustNo"), k.found ? k.lands : before);
    }
    // Filters bind their value too.
    Cursor filtered(*db_, "OvCust", EqualityFilter{"CustNo", Value::Text("O'Brien-01")});
    EXPECT_EQ(filtered.RecordCount(), 1);
    EXPECT_EQ(Cursor(*db_, "OvCust").RecordCount(), 7);
}

TEST_F(CursorTest, LocateFindsTheFirstMatchInCursorOrder) {
    AddSubjects({"B2", "A1", "b1", "A2"});
    Cursor c(*db_, "OvCust", std::nullopt, {{"CustNo", true}});
    EXPECT_EQ(Numbers(c), (std::vector<std::string>{"b1", "B2", "A2", "A1"}));
    ASSERT_TRUE(c.Locate("custno", "a", LocateMode::kPrefix));
    EXPECT_EQ(c.Text("CustNo"), "A2");
    ASSERT_TRUE(c.Locate("CustNo", "B1", LocateMode::kExactIgnoreCase));
    EXPECT_EQ(c.RecNo(), 1);
}

TEST_F(CursorTest, DeleteStandsOnTheFollowingRow) {
    AddSubjects({"A", "B", "C"});
    Cursor c(*db_, "OvCust", std::nullopt, {{"CustNo"}});
    c.MoveTo(2);
    c.Delete();
    EXPECT_EQ(c.Text("CustNo"), "C");
    c.Delete();
    EXPECT_TRUE(c.AtEnd());
    c.First();
    c.Delete();
    EXPECT_TRUE(c.AtEnd());
    EXPECT_EQ(c.RecordCount(), 0);
    EXPECT_EQ(Cursor(*db_, "OvCust").RecordCount(), 0);
}

TEST_F(CursorTest, MovingPostsAPendingEditAndCancelDiscardsIt) {
    AddSubjects({"A", "B"});
    Cursor c(*db_, "OvCust", std::nullopt, {{"CustNo"}});
    c.Edit();
    c.SetText("Name", "甲");
    c.Next();
    c.Edit();
    c.SetText("Name", "乙");
    c.Cancel();
    EXPECT_EQ(c.Text("Name"), "");
    Cursor check(*db_, "OvCust", std::nullopt, {{"CustNo"}});
    EXPECT_EQ(check.Text("Name"), "甲");
    check.Next();
    EXPECT_EQ(check.Text("Name"), "");
}

TEST_F(CursorTest, BookmarksSurviveOtherRowsGoing) {
    AddSubjects({"A", "B", "C"});
    Cursor c(*db_, "OvCust", std::nullopt, {{"CustNo"}});
    c.MoveTo(3);
    Bookmark mark = c.GetBookmark();
    c.First();
    c.Delete();
    ASSERT_TRUE(c.GotoBookmark(mark));
    EXPECT_EQ(c.Text("CustNo"), "C");
    EXPECT_EQ(c.RecNo(), 2);
    c.Delete();
    EXPECT_FALSE(c.GotoBookmark(mark));
}

TEST_F(CursorTest, TextsLongerThanTheirFieldAreRefusedNeverCut) {
    struct Case {
        const char* table;
        const char* field;
        int size;
        const char* unit;  // one character, possibly several bytes
    };
    const Case cases[] = {
        {"OvCust", "CustNo", 15, "A"}, {"OvCust", "Name", 50, "张"},
        {"OvCust", "Addr", 100, "路"}, {"OvCust", "Tel", 30, "1"},
        {"OvCust", "EMail", 50, "e"},  {"OvData", "STD", 200, " "},
        {"OvPro", "ProNo", 12, "P"},   {"OvPro", "ProName", 24, "方"},
        {"OvPro", "ProScrp4", 150, "x"}, {"OvPrDt", "ProNote", 50, "注"},
        {"OvProGP", "ProGrp", 60, "组"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.table) + "." + k.field);
        std::string fits, tooLong;
        for (int i = 0; i < k.size; ++i) fits += k.unit;
        tooLong = fits + k.unit;
        Cursor c(*db_, k.table);
        c.Append();
        try {
            c.SetText(k.field, tooLong);
            ADD_FAILURE() << "accepted " << k.size + 1 << " characters";
        } catch (const FieldSizeError& e) {
            EXPECT_NE(std::string(e.what()).find(k.field), std::string::npos);
            EXPECT_NE(std::string(e.what()).find(std::to_string(k.size)), std::string::npos);
        }
        c.SetText(k.field, fits);
        c.Post();
        EXPECT_EQ(c.Text(k.field), fits);
        // The file refuses it as well, whoever writes.
        Statement s(*db_, "UPDATE " + QuoteIdentifier(k.table) + " SET " +
                              QuoteIdentifier(k.field) + " = ?1");
        s.Bind(1, tooLong);
        EXPECT_THROW(s.Step(), DatabaseError);
    }
}

TEST_F(CursorTest, MissingFieldsAndTablesAreErrors) {
    Cursor c(*db_, "OvCust");
    EXPECT_THROW(c.Text("NoSuchField"), MissingFieldError);
    EXPECT_THROW(Cursor(*db_, "OvCust", std::nullopt, {{"Nope"}}), MissingFieldError);
    EXPECT_THROW(Cursor(*db_, "NoTable"), DatabaseError);
    EXPECT_TRUE(c.HasField("custno"));
}

TEST_F(CursorTest, NullsReadAsEmptyZeroOrFalse) {
    Cursor c(*db_, "OvData");
    c.Append();
    c.Post();
    EXPECT_EQ(c.Text("MEMO1"), "");
    EXPECT_EQ(c.Double("ME1"), 0.0);
    EXPECT_FALSE(c.Flag("MeVota"));
    EXPECT_EQ(c.DateTime("MeDate"), 0.0);
}

TEST_F(CursorTest, TableOrderedByNamedIndexOrFieldList) {
    Cursor pro(*db_, "OvPro");
    for (const char* no : {"P3", "P1", "P2"}) {
        pro.Append();
        pro.SetText("ProNo", no);
        pro.Post();
    }
    auto byIndex = Cursor::OpenTable(*db_, "OvPro", "OvProB");
    std::vector<std::string> got;
    for (byIndex.First(); !byIndex.AtEnd(); byIndex.Next()) got.push_back(byIndex.Text("ProNo"));
    EXPECT_EQ(got, (std::vector<std::string>{"P1", "P2", "P3"}));
    auto byFields = Cursor::OpenTable(*db_, "OvPro", "ProNo DESC");
    EXPECT_EQ(byFields.Text("ProNo"), "P3");
    EXPECT_THROW(Cursor::OpenTable(*db_, "OvPro", "ProNo; DROP TABLE OvPro"), DatabaseError);
}

TEST_F(CursorTest, NamesSortInPinyinOrder) {
    Cursor c(*db_, "OvCust");
    for (const char* name : {"赵六", "张三", "李四", "阿八"}) {
        c.Append();
        c.SetText("CustNo", name);
        c.SetText("Name", name);
        c.Post();
    }
    Cursor sorted(*db_, "OvCust", std::nullopt, {{"Name"}});
    std::vector<std::string> got;
    for (; !sorted.AtEnd(); sorted.Next()) got.push_back(sorted.Text("Name"));
    EXPECT_EQ(got, (std::vector<std::string>{"阿八", "李四", "张三", "赵六"}));
}

TEST_F(CursorTest, DetailFollowsItsMaster) {
    Cursor pro(*db_, "OvPro");
    Cursor cond(*db_, "OvPrDt");
    for (const char* no : {"P1", "P2"}) {
        pro.Append();
        pro.SetText("ProNo", no);
        pro.Post();
    }
    for (auto [no, name] : {std::pair{"P1", "a"}, {"P2", "b"}, {"P2", "c"}}) {
        cond.Append();
        cond.SetText("ProNo", no);
        cond.SetText("ProSubN", name);
        cond.Post();
    }
    auto master = Cursor::OpenTable(*db_, "OvPro", "OvProB");
    Cursor detail(*db_, "OvPrDt");
    detail.LinkToMaster(master, "ProNo", "ProNo");
    EXPECT_EQ(detail.RecordCount(), 1);
    EXPECT_EQ(detail.Text("ProSubN"), "a");
    master.Next();
    EXPECT_EQ(detail.RecordCount(), 2);
    master.Next();
    EXPECT_TRUE(master.AtEnd());
    EXPECT_EQ(detail.RecordCount(), 0);
}

TEST_F(CursorTest, WritingNeedsAppendOrEdit) {
    AddSubjects({"A"});
    Cursor c(*db_, "OvCust");
    EXPECT_THROW(c.SetText("Name", "x"), DatabaseError);
}

}  // namespace
}  // namespace olva::records

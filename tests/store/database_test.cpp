/*
 * Tests the database layer's handling of files that are not usable databases: empty, foreign,
 * random, or cut-off copies of a real one. It also covers read-only and read-write opening and the
 * single rule for reading stored values as numbers, in both C++ and SQL. The remaining tests check
 * the GBK ordering used to sort Chinese names, both through CompareGbk and through COLLATE GBK in
 * SQL.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "model/textcodec.h"
#include "store/database.h"
#include "store/gbkcollation.h"
#include "store/schema.h"
#include "store/testutil.h"

namespace olva::store {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// Writes the exact bytes, including embedded zero bytes, and replaces any earlier content of the
// file.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(DatabaseFile, DamagedFilesAreRefusedAndLeftAsTheyWere) {
    TempFolder folder;
    fs::path good = folder / "good.mdb";
    {
        auto db = Database::Create(good);
        CreateSchema(*db, FileLayout::kMain);
    }
    std::string goodBytes = test::ReadFileBytes(good);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The Jet case gives its literal's length, 20, so the embedded zero bytes are kept. The cut
    // cases remove 100 bytes (inside the last page) or a whole 4096-byte page from a valid file.
    const Case cases[] = {
        {"empty file", ""},
        {"Jet file", std::string("\x00\x01\x00\x00Standard Jet DB\x00", 20) + std::string(2000, 'x')},
        {"random bytes", std::string(4096, '\x5a')},
        {"cut short inside a page", goodBytes.substr(0, goodBytes.size() - 100)},
        {"cut short at a page boundary", goodBytes.substr(0, goodBytes.size() - 4096)},
        {"header only", goodBytes.substr(0, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path path = folder / "damaged.mdb";
        WriteBytes(path, c.bytes);
        EXPECT_FALSE(LooksLikeSqliteFile(path));
        EXPECT_THROW(Database(path, OpenMode::kSharedReadWrite), DatabaseError);
        EXPECT_THROW(Database(path, OpenMode::kReadOnly), DatabaseError);
        // A refused open must not repair, truncate or otherwise rewrite the file; its bytes are
        // the same as before both attempts.
        EXPECT_EQ(test::ReadFileBytes(path), c.bytes);
    }
    EXPECT_TRUE(LooksLikeSqliteFile(good));
    EXPECT_NO_THROW(Database(good, OpenMode::kSharedReadWrite));
}

TEST(DatabaseFile, MissingFileIsAnErrorAndNotCreated) {
    TempFolder folder;
    EXPECT_THROW(Database(folder / "none.mdb", OpenMode::kSharedReadWrite), DatabaseError);
    // A read-write open of a missing path throws without creating an empty database there.
    EXPECT_FALSE(fs::exists(folder / "none.mdb"));
}

TEST(DatabaseFile, ReadOnlyConnectionRefusesWrites) {
    TempFolder folder;
    {
        auto db = Database::Create(folder / "a.mdb");
        CreateSchema(*db, FileLayout::kMain);
    }
    Database db(folder / "a.mdb", OpenMode::kReadOnly);
    EXPECT_THROW(db.Execute("DELETE FROM OvCust"), DatabaseError);
}

TEST(DatabaseFile, ReadOnlyFolderIsRefusedForTheMainDatabase) {
    // The super-user ignores permission bits, so the refusal could not be observed.
    if (::geteuid() == 0) GTEST_SKIP() << "the super-user may write anywhere";
    TempFolder folder;
    fs::path sub = folder / "ro";
    fs::create_directories(sub);
    {
        auto db = Database::Create(sub / "a.mdb");
        CreateSchema(*db, FileLayout::kMain);
    }
    // Only the folder loses write permission; the database file itself stays writable. Write
    // permission is added back at the end so the temporary folder can be removed.
    fs::permissions(sub, fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_THROW(Database(sub / "a.mdb", OpenMode::kSharedReadWrite), DatabaseError);
    fs::permissions(sub, fs::perms::owner_write, fs::perm_options::add);
}

// The one rule by which a stored value is read as a number, in C++ and in SQL alike: the
// engine's own reading takes the number at the start of a text ("12,5" as 12), the program's
// takes a text as a number only when the whole of it is one.
TEST(StoredNumbers, OneRuleForEveryReader) {
    struct Case {
        const char* sqlValue;
        double read;        // ColumnDouble and Value::AsDouble
        const char* inSql;  // olva_number(X), as text
    } cases[] = {
        {"12.5", 12.5, "12.5"},       {"-3", -3, "-3"},          {"'12.5'", 12.5, "12.5"},
        {"' 12.5 '", 12.5, "12.5"},   {"'+7'", 7, "7.0"},        {"'1e2'", 100, "100.0"},
        {"'abc'", 0, ""},             {"'12,5'", 0, ""},          {"'12abc'", 0, ""},
        {"'0x1A'", 0, ""},            {"'inf'", 0, ""},           {"'nan'", 0, ""},
        {"''", 0, ""},                {"' '", 0, ""},             {"'+-1'", 0, ""},
        {"x'3132'", 0, ""},           {"NULL", 0, ""},
    };
    auto db = Database::InMemory();
    for (const Case& c : cases) {
        // Builds for example "SELECT '12,5', coalesce(CAST(<number function>('12,5') AS TEXT),
        // '')". A NULL from the number function becomes '', so a refused text shows as an empty
        // string.
        Statement s(*db, std::string("SELECT ") + c.sqlValue + ", coalesce(CAST(" +
                             kNumberFunction + "(" + c.sqlValue + ") AS TEXT), '')");
        ASSERT_TRUE(s.Step());
        EXPECT_EQ(s.ColumnDouble(0), c.read) << c.sqlValue;
        EXPECT_EQ(s.Column(0).AsDouble(), c.read) << c.sqlValue;
        // A text that is a number becomes a real in SQL: '+7' gives "7.0". A stored integer such
        // as -3 stays "-3".
        EXPECT_EQ(s.ColumnText(1), c.inSql) << c.sqlValue;
    }
}

TEST(GbkOrder, ChineseNamesSortInPinyinOrder) {
    // 阿 a, 陈 chen, 李 li, 王 wang, 张 zhang, 赵 zhao
    std::vector<std::string> names = {"赵六", "张三", "王五", "李四", "陈七", "阿八"};
    // Sorting with CompareGbk follows GBK's order for these characters, which matches the pinyin
    // order listed above.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return CompareGbk(a, b) < 0; });
    EXPECT_EQ(names, (std::vector<std::string>{"阿八", "陈七", "李四", "王五", "张三", "赵六"}));
}

TEST(GbkOrder, ComparesLikeGbkBytes) {
    struct Case {
        std::string a, b;
        int sign;
    };
    const Case cases[] = {
        {"", "", 0},          {"A", "a", -1},          {"abc", "abd", -1},
        {"ab", "abc", -1},    {"张", "张", 0},         {"Z", "阿", -1},
        {"张三", "张", 1},    {"😀", "龥", 1},          {"\xff", "a", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        int r = CompareGbk(c.a, c.b);
        // Reduces any result to -1, 0 or 1 so only the sign is compared.
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
        int back = CompareGbk(c.b, c.a);
        // Swapping the arguments must flip the sign, which keeps the comparison usable as a sort
        // order.
        EXPECT_EQ((back > 0) - (back < 0), -c.sign);
    }
    // 张 becomes the two bytes shown and ASCII stays as it is. A character outside GBK, such as the
    // emoji, becomes "?".
    EXPECT_EQ(Utf8ToGbk("张A"), "\xd5\xc5" "A");
    EXPECT_EQ(Utf8ToGbk("😀"), "?");
}

TEST(GbkOrder, OrderByUsesTheCollation) {
    auto db = Database::InMemory();
    db->Execute("CREATE TABLE t (name TEXT)");
    // Inserted out of order so that the ORDER BY result shows the collation at work.
    for (const char* n : {"赵", "阿", "李"}) {
        Statement s(*db, "INSERT INTO t VALUES (?1)");
        s.Bind(1, std::string_view(n)).Run();
    }
    // The connection recognises the GBK collation by name, and its order matches CompareGbk's.
    Statement s(*db, "SELECT name FROM t ORDER BY name COLLATE GBK");
    std::vector<std::string> got;
    while (s.Step()) got.push_back(s.ColumnText(0));
    EXPECT_EQ(got, (std::vector<std::string>{"阿", "李", "赵"}));
}

}  // namespace
}  // namespace olva::store

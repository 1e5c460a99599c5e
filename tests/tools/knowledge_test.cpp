// The knowledge base: compiled from its YAML files into a database, and read back as the
// analysis and the explanation browser read it.

#include <gtest/gtest.h>

#include <fstream>

#include "records/knowledgebase.h"
#include "tools/knowledgecontent.h"
#include "store/schema.h"
#include "store/testutil.h"

namespace olva::records {
namespace {

using store::test::TempFolder;

// Binary mode keeps the text's bytes as written, with no newline translation.
void Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The sample covers a YAML comment, a "|-" block, whose final newline is dropped so the two lines
// join with one "\n", a key with no value, stored as an empty text, and a References list, which
// is not stored. MKEY goes to its own field, so texts holds four entries.
constexpr char kLung[] = R"(# a comment is not stored
MKEY: 1
DtEA1: 里
DtPot1: 太渊 LU9
DtMA1: |-
  第一行
  第二行
DtMH2:
References:
  - a textbook
)";

TEST(KnowledgeContent, AFileIsOneRowOfItsFields) {
    TempFolder folder;
    Write(folder / "01_LU.yaml", kLung);
    const KnowledgeRow row = tools::ReadKnowledgeFile(folder / "01_LU.yaml");
    EXPECT_EQ(row.MKEY, 1);
    EXPECT_EQ(row.texts.at("DtEA1"), "里");
    EXPECT_EQ(row.texts.at("DtPot1"), "太渊 LU9");
    EXPECT_EQ(row.texts.at("DtMA1"), "第一行\n第二行");
    EXPECT_EQ(row.texts.at("DtMH2"), "");
    EXPECT_EQ(row.texts.count("References"), 0u);
    EXPECT_EQ(row.texts.size(), 4u);
}

// Each message must name the file and contain the fragment. For the unclosed flow sequence the
// fragment is only the file name. Key checks are case-sensitive, as "Dtma1" shows, and MKEY values
// of 0 and 18 are both refused.
TEST(KnowledgeContent, FilesThatCannotBeRowsAreRefusedByName) {
    const std::pair<const char*, const char*> cases[] = {
        {"DtEA1: 里\n", "MKEY is missing"},
        {"MKEY: 0\n", "MKEY 0"},
        {"MKEY: 18\n", "MKEY 18"},
        {"MKEY: one\n", "whole number"},
        {"MKEY: 2\nDtMH6: x\n", "unknown key 'DtMH6'"},
        {"MKEY: 2\nDtma1: x\n", "unknown key 'Dtma1'"},
        {"MKEY: 2\nDtMA1: [a, b]\n", "DtMA1 is not a text"},
        {"- MKEY: 2\n", "mapping"},
        {"MKEY: [2\n", "bad.yaml"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        TempFolder folder;
        Write(folder / "bad.yaml", text);
        try {
            tools::ReadKnowledgeFile(folder / "bad.yaml");
            // ADD_FAILURE rather than FAIL, so the remaining cases still run. An exception of any
            // other type escapes the catch and fails the whole test.
            ADD_FAILURE() << "accepted";
        } catch (const tools::KnowledgeContentError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("bad.yaml"), std::string::npos) << what;
            EXPECT_NE(what.find(message), std::string::npos) << what;
        }
    }
}

// notes.txt is skipped because it is not YAML. Rows come out ordered by MKEY, not by file name:
// b.yaml's key 2 comes before a.yaml's key 13.
TEST(KnowledgeContent, AFolderGivesItsRowsInKeyOrderAndRefusesAKeyTwice) {
    TempFolder folder;
    Write(folder / "a.yaml", "MKEY: 13\nDtMA1: x\n");
    Write(folder / "b.yaml", "MKEY: 2\n");
    Write(folder / "notes.txt", "not a row");
    std::vector<KnowledgeRow> rows = tools::ReadKnowledgeFolder(folder.Path());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].MKEY, 2);
    EXPECT_EQ(rows[1].MKEY, 13);
    // c.yaml repeats key 2, so reading the folder again must throw.
    Write(folder / "c.yaml", "MKEY: 2\n");
    EXPECT_THROW(tools::ReadKnowledgeFolder(folder.Path()), tools::KnowledgeContentError);
}

TEST(KnowledgeBaseFile, RowsReadBackAsWrittenWithTheirPictures) {
    TempFolder folder;
    Write(folder / "01_LU.yaml", kLung);
    Write(folder / "13.yaml", "MKEY: 13\nDtMA1: 说明\nDtMA2: 正常\n");
    Write(folder / "12.yaml", "MKEY: 12\nDtMA3: 胃\n");
    std::vector<KnowledgeRow> rows = tools::ReadKnowledgeFolder(folder.Path());
    const std::filesystem::path pictures = folder / "pictures";
    std::filesystem::create_directories(pictures);
    // The explicit length 11 keeps the bytes after the embedded zero, which a constructor taking a
    // plain C string would cut off.
    const std::string png("\x89PNG\r\n\x1a\n\0\x01\x02", 11);
    Write(pictures / "LU.png", png);
    // LU.png ends up on row 1, read from 01_LU.yaml. Row 12 gets no picture, which the checks
    // below confirm.
    tools::AttachMeridianPictures(rows, pictures);
    tools::WriteKnowledgeDatabase(folder / "olvaCn.mdb", rows);
    // After the write, no ".part" file may be left beside the database.
    EXPECT_FALSE(std::filesystem::exists(folder / "olvaCn.mdb.part"));

    store::Database db(folder / "olvaCn.mdb", store::OpenMode::kReadOnly);
    EXPECT_TRUE(store::CheckSchema(db, store::FileLayout::kKnowledge).empty());
    KnowledgeBase kb(db);
    EXPECT_EQ(kb.Keys(), (std::vector<int>{1, 12, 13}));
    // Before any successful Find there is no current row, and Text gives an empty string.
    EXPECT_EQ(kb.Text("DtMA1"), "");  // nothing found yet
    ASSERT_TRUE(kb.Find(1));
    EXPECT_EQ(kb.Text("DtMA1"), "第一行\n第二行");
    EXPECT_EQ(kb.Text("DtEA1"), "里");
    EXPECT_EQ(kb.Text("DtML5"), "");
    EXPECT_EQ(kb.Picture(), png);
    ASSERT_TRUE(kb.Find(12));
    EXPECT_EQ(kb.Text("DtMA3"), "胃");
    EXPECT_EQ(kb.Picture(), "");
    // A key without a row leaves the table on the row found before.
    EXPECT_FALSE(kb.Find(5));
    EXPECT_EQ(kb.Text("DtMA3"), "胃");
    ASSERT_TRUE(kb.Find(13));
    EXPECT_EQ(kb.Text("DtMA2"), "正常");
}

TEST(KnowledgeBaseFile, AnOlderFileWithoutPicturesIsReadWithoutThem) {
    TempFolder folder;
    {
        // The inner block closes this handle before the file is reopened read-only below. The
        // table has only MKEY and the text fields, with no picture column, and DtMA1 is stored
        // with a CR LF line break.
        auto db = store::Database::Create(folder / "olvaCn.mdb");
        std::string sql = "CREATE TABLE OVMTDB (MKEY INTEGER";
        for (std::string_view field : kKnowledgeTextFields)
            sql += ", " + std::string(field) + " TEXT";
        db->Execute(sql + ")");
        db->Execute(
            "INSERT INTO OVMTDB (MKEY, DtMA1) VALUES (3, 'a' || char(13) || char(10) || 'b')");
    }
    store::Database db(folder / "olvaCn.mdb", store::OpenMode::kReadOnly);
    EXPECT_TRUE(store::CheckSchema(db, store::FileLayout::kKnowledge).empty());
    KnowledgeBase kb(db);
    ASSERT_TRUE(kb.Find(3));
    // The stored CR LF reads back as a single "\n", and the missing picture column reads as an
    // empty picture.
    EXPECT_EQ(kb.Text("DtMA1"), "a\nb");
    EXPECT_EQ(kb.Picture(), "");
}

TEST(KnowledgeBaseFile, AFileWithoutTheTableIsAnEngineError) {
    auto db = store::Database::InMemory();
    // The in-memory database has no OVMTDB table, so the constructor itself throws
    // store::DatabaseError.
    EXPECT_THROW(KnowledgeBase kb(*db), store::DatabaseError);
}

}  // namespace
}  // namespace olva::records

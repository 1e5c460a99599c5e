#include "store/schema.h"

#include <gtest/gtest.h>

#include "store/database.h"
#include "store/shippeddatabases.h"
#include "store/testutil.h"

namespace olva::store {
namespace {

TEST(Schema, ShippedFilesHaveEveryTableFieldAndIndex) {
    test::TempFolder folder;
    WriteShippedDatabases(folder.Path());
    const std::pair<const char*, FileLayout> files[] = {{kTemplateFile, FileLayout::kMain},
                                                        {kKnowledgeFile, FileLayout::kKnowledge},
                                                        {kMakerFile, FileLayout::kMaker}};
    for (auto [file, layout] : files) {
        SCOPED_TRACE(file);
        Database db(folder / file, OpenMode::kReadOnly);
        EXPECT_TRUE(CheckSchema(db, layout).empty());
    }
    Database main(folder / kTemplateFile, OpenMode::kReadOnly);
    EXPECT_EQ(main.IndexColumns("OvProB"), std::vector<std::string>{"ProNo"});
    EXPECT_EQ(main.IndexColumns("ProGrp"), std::vector<std::string>{"ProGrp"});
    EXPECT_EQ(main.Columns("OvData").size(), 33u);
    Database maker(folder / kMakerFile, OpenMode::kReadOnly);
    EXPECT_EQ(maker.IndexColumns("OvProB"), std::vector<std::string>{"ProNo"});
    EXPECT_TRUE(CheckSchema(maker, FileLayout::kMaker).empty());
    // The maker's file is no main database: it lacks OvCust and the rest.
    EXPECT_FALSE(CheckSchema(maker, FileLayout::kMain).empty());
}

TEST(Schema, CheckNamesWhatAFileLacks) {
    auto db = Database::InMemory();
    db->Execute("CREATE TABLE OVMTDB (MKEY INTEGER, DtEA1 TEXT)");
    std::vector<std::string> problems = CheckSchema(*db, FileLayout::kKnowledge);
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front().find("DtEA2"), std::string::npos);
    EXPECT_EQ(problems.size(), 20u);
}

TEST(Schema, FlagsAreZeroOrOne) {
    auto db = Database::InMemory();
    CreateSchema(*db, FileLayout::kMain);
    db->Execute("INSERT INTO OvCust (CustNo) VALUES ('A')");
    Statement s(*db, "SELECT Sex, PrtFG FROM OvCust");
    ASSERT_TRUE(s.Step());
    EXPECT_EQ(s.ColumnInteger(0), 0);
    EXPECT_THROW(db->Execute("UPDATE OvCust SET Sex = -1"), DatabaseError);
}

TEST(Schema, BackupName) {
    EXPECT_EQ(BackupFileName(2024, 3, 5), "olva_20240305_BAK.mdb");
    EXPECT_EQ(CharacterCount("张三A"), 3u);
}

}  // namespace
}  // namespace olva::store

// A newer edition of the maker's content files replaces the data folder's copies at
// start-up, keeping each old copy beside it; the main database and the settings are never
// touched, and an equal or newer copy in the data folder stays as it is.

#include "records/contentupdate.h"

#include <gtest/gtest.h>

#include <fstream>

#include "records/knowledgecontent.h"
#include "records/schema.h"
#include "records/shippeddatabases.h"
#include "testutil.h"

namespace olva::records {
namespace {

namespace fs = std::filesystem;
std::string ReadWholeFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A content file of the layout carrying `version` (none written for 0).
void MakeContent(const fs::path& file, FileLayout layout, int version) {
    WriteEmptyDatabase(file, layout);
    if (version > 0) SetContentVersion(file, version);
}

class ContentUpdateTest : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(shipped_);
        fs::create_directories(data_);
    }
    std::string Bytes(const fs::path& file) { return ReadWholeFile(file); }

    test::TempFolder temp_;
    fs::path shipped_ = temp_ / "share";
    fs::path data_ = temp_ / "data";
};

TEST_F(ContentUpdateTest, ANewerEditionReplacesTheCopyAndKeepsTheOldOneBeside) {
    MakeContent(shipped_ / kKnowledgeFile, FileLayout::kKnowledge, 2);
    MakeContent(shipped_ / kMakerFile, FileLayout::kMaker, 2);
    MakeContent(data_ / kKnowledgeFile, FileLayout::kKnowledge, 0);
    MakeContent(data_ / kMakerFile, FileLayout::kMaker, 2);
    // The user's own files, which an update never touches.
    WriteText(data_ / kMainFile, "main database");
    WriteText(data_ / "olva.ini", "settings");
    const std::string oldKnowledge = Bytes(data_ / kKnowledgeFile);

    const std::vector<ContentUpdate> updates = UpdateShippedContent(shipped_, data_);

    ASSERT_EQ(updates.size(), 1u) << "the maker's programmes are already at version 2";
    EXPECT_EQ(updates[0].file, kKnowledgeFile);
    EXPECT_EQ(updates[0].from, 0);
    EXPECT_EQ(updates[0].to, 2);
    EXPECT_TRUE(updates[0].replaced);
    EXPECT_EQ(updates[0].backup, data_ / "olvaCn_v0.mdb");
    EXPECT_EQ(ContentVersion(data_ / kKnowledgeFile), 2);
    EXPECT_EQ(Bytes(data_ / kKnowledgeFile), Bytes(shipped_ / kKnowledgeFile));
    EXPECT_EQ(Bytes(data_ / "olvaCn_v0.mdb"), oldKnowledge);
    EXPECT_FALSE(fs::exists(data_ / "olvaCn.mdb.new"));
    EXPECT_EQ(Bytes(data_ / kMainFile), "main database");
    EXPECT_EQ(Bytes(data_ / "olva.ini"), "settings");
    // A second start-up finds nothing more to do.
    EXPECT_TRUE(UpdateShippedContent(shipped_, data_).empty());
}

TEST_F(ContentUpdateTest, OnlyAStrictlyNewerReadableShippedFileReplacesAnything) {
    struct Case {
        const char* name;
        int shipped;  // -1: the shipped file is no database; -2: none shipped
        int data;     // -1: the data folder's file is no database; -2: none there
        bool replaced;
    };
    const Case cases[] = {
        {"same version", 2, 2, false},
        {"the data folder's copy is newer", 2, 3, false},
        {"older copy", 3, 2, true},
        {"an unreadable copy counts as version 0", 1, -1, true},
        {"an unreadable shipped file replaces nothing", -1, 0, false},
        {"nothing shipped", -2, 0, false},
        {"no copy in the data folder (the shipped-file copy puts it there)", 2, -2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder temp;
        const fs::path shipped = temp / "share", data = temp / "data";
        fs::create_directories(shipped);
        fs::create_directories(data);
        for (const auto& [folder, version] : {std::pair{shipped, c.shipped}, {data, c.data}}) {
            if (version == -1) WriteText(folder / kMakerFile, "no database");
            if (version >= 0) MakeContent(folder / kMakerFile, FileLayout::kMaker, version);
        }
        const std::string before = c.data == -2 ? "" : Bytes(data / kMakerFile);
        const auto updates = UpdateShippedContent(shipped, data);
        EXPECT_EQ(!updates.empty() && updates[0].replaced, c.replaced);
        if (c.data == -2) {
            EXPECT_FALSE(fs::exists(data / kMakerFile));
        } else if (!c.replaced) {
            EXPECT_EQ(Bytes(data / kMakerFile), before);
        }
    }
}

TEST_F(ContentUpdateTest, ATakenBackupNameIsNotOverwritten) {
    MakeContent(shipped_ / kMakerFile, FileLayout::kMaker, 3);
    MakeContent(data_ / kMakerFile, FileLayout::kMaker, 1);
    WriteText(data_ / "olvaMCn_v1.mdb", "an earlier backup");
    WriteText(data_ / "olvaMCn_v1_2.mdb", "another");
    const auto updates = UpdateShippedContent(shipped_, data_);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].backup, data_ / "olvaMCn_v1_3.mdb");
    EXPECT_EQ(Bytes(data_ / "olvaMCn_v1.mdb"), "an earlier backup");
    EXPECT_EQ(ContentVersion(data_ / "olvaMCn_v1_3.mdb"), 1);
    EXPECT_EQ(ContentVersion(data_ / kMakerFile), 3);
}

TEST_F(ContentUpdateTest, AFolderVersionIsOneWholeNumberAboveZero) {
    const std::pair<const char*, int> good[] = {{"2\n", 2}, {" 17 ", 17}, {"1", 1}};
    for (const auto& [text, version] : good) {
        WriteText(temp_ / "VERSION", text);
        EXPECT_EQ(ReadContentFolderVersion(temp_.Path()), version) << text;
    }
    for (const char* text : {"", "x", "0", "-1", "2 3", "2.5"}) {
        WriteText(temp_ / "VERSION", text);
        EXPECT_THROW(ReadContentFolderVersion(temp_.Path()), std::runtime_error) << text;
    }
    fs::remove(temp_ / "VERSION");
    EXPECT_THROW(ReadContentFolderVersion(temp_.Path()), std::runtime_error);
}

// The build writes each content folder's version into its shipped file.
TEST(ShippedContent, CarriesTheVersionOfItsContentFolder) {
    const fs::path source(OLVA_SOURCE_DIR);
    const fs::path share(OLVA_SHARE_FOLDER);
    EXPECT_EQ(ContentVersion(share / kKnowledgeFile),
              ReadContentFolderVersion(source / "content" / "knowledge"));
    EXPECT_EQ(ContentVersion(share / kMakerFile),
              ReadContentFolderVersion(source / "content" / "programmes"));
}

}  // namespace
}  // namespace olva::records

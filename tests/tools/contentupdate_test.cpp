// A newer edition of the maker's content files replaces the data folder's copies at
// start-up, keeping each old copy beside it; the main database and the settings are never
// touched, and an equal or newer copy in the data folder stays as it is.

#include "store/contentupdate.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tools/knowledgecontent.h"
#include "store/schema.h"
#include "store/shippeddatabases.h"
#include "store/testutil.h"

namespace olva::records {
namespace {

namespace fs = std::filesystem;
// Opens in binary mode so bytes compare exactly with what was written. A file that cannot be
// opened reads as an empty string rather than throwing.
std::string ReadWholeFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary that is destroyed at the end of this statement, so the file is flushed
// and closed before any later line reads it.
void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A content file of the layout carrying `version` (none written for 0).
void MakeContent(const fs::path& file, store::FileLayout layout, int version) {
    store::WriteEmptyDatabase(file, layout);
    // With version 0 SetContentVersion is never called, so the file carries no stored version; the
    // first test expects such a copy to be reported as coming from version 0.
    if (version > 0) store::SetContentVersion(file, version);
}

// Each test gets a fresh temporary folder holding a "share" folder for shipped files and a "data"
// folder for the user's copies. temp_ must stay declared before shipped_ and data_: members are
// built in declaration order, and both paths are built from temp_.
class ContentUpdateTest : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(shipped_);
        fs::create_directories(data_);
    }
    std::string Bytes(const fs::path& file) { return ReadWholeFile(file); }

    store::test::TempFolder temp_;
    fs::path shipped_ = temp_ / "share";
    fs::path data_ = temp_ / "data";
};

TEST_F(ContentUpdateTest, ANewerEditionReplacesTheCopyAndKeepsTheOldOneBeside) {
    // Only the knowledge file differs: shipped at 2 against an unversioned copy. The maker file is
    // at 2 on both sides, so exactly one update is expected.
    MakeContent(shipped_ / store::kKnowledgeFile, store::FileLayout::kKnowledge, 2);
    MakeContent(shipped_ / store::kMakerFile, store::FileLayout::kMaker, 2);
    MakeContent(data_ / store::kKnowledgeFile, store::FileLayout::kKnowledge, 0);
    MakeContent(data_ / store::kMakerFile, store::FileLayout::kMaker, 2);
    // The user's own files, which an update never touches.
    WriteText(data_ / store::kMainFile, "main database");
    WriteText(data_ / "olva.ini", "settings");
    // Taken before the update, so the backup can be checked to hold the replaced copy byte for
    // byte.
    const std::string oldKnowledge = Bytes(data_ / store::kKnowledgeFile);

    const std::vector<store::ContentUpdate> updates = store::UpdateShippedContent(shipped_, data_);

    ASSERT_EQ(updates.size(), 1u) << "the maker's programmes are already at version 2";
    EXPECT_EQ(updates[0].file, store::kKnowledgeFile);
    EXPECT_EQ(updates[0].from, 0);
    EXPECT_EQ(updates[0].to, 2);
    EXPECT_TRUE(updates[0].replaced);
    // The backup is named from the file's stem with "_v" and the old version appended, here 0.
    EXPECT_EQ(updates[0].backup, data_ / "olvaCn_v0.mdb");
    EXPECT_EQ(store::ContentVersion(data_ / store::kKnowledgeFile), 2);
    EXPECT_EQ(Bytes(data_ / store::kKnowledgeFile), Bytes(shipped_ / store::kKnowledgeFile));
    EXPECT_EQ(Bytes(data_ / "olvaCn_v0.mdb"), oldKnowledge);
    // No ".new" file may be left behind once the replacement is done.
    EXPECT_FALSE(fs::exists(data_ / "olvaCn.mdb.new"));
    EXPECT_EQ(Bytes(data_ / store::kMainFile), "main database");
    EXPECT_EQ(Bytes(data_ / "olva.ini"), "settings");
    // A second start-up finds nothing more to do.
    EXPECT_TRUE(store::UpdateShippedContent(shipped_, data_).empty());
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
        store::test::TempFolder temp;
        const fs::path shipped = temp / "share", data = temp / "data";
        fs::create_directories(shipped);
        fs::create_directories(data);
        // For each folder, -1 writes a plain text file under the maker file's name, 0 or more
        // writes a real content file of that version, and -2 writes nothing.
        for (const auto& [folder, version] : {std::pair{shipped, c.shipped}, {data, c.data}}) {
            if (version == -1) WriteText(folder / store::kMakerFile, "no database");
            if (version >= 0) MakeContent(folder / store::kMakerFile, store::FileLayout::kMaker, version);
        }
        // When the data folder has no copy there is nothing to read beforehand, and the check at
        // the end is that the file is still absent.
        const std::string before = c.data == -2 ? "" : Bytes(data / store::kMakerFile);
        const auto updates = store::UpdateShippedContent(shipped, data);
        // A case counts as replaced only if an update was reported and its first entry says it
        // replaced the file. An empty result and a reported non-replacement both count as false.
        EXPECT_EQ(!updates.empty() && updates[0].replaced, c.replaced);
        if (c.data == -2) {
            EXPECT_FALSE(fs::exists(data / store::kMakerFile));
        } else if (!c.replaced) {
            EXPECT_EQ(Bytes(data / store::kMakerFile), before);
        }
    }
}

TEST_F(ContentUpdateTest, ATakenBackupNameIsNotOverwritten) {
    MakeContent(shipped_ / store::kMakerFile, store::FileLayout::kMaker, 3);
    MakeContent(data_ / store::kMakerFile, store::FileLayout::kMaker, 1);
    // "_v1" and "_v1_2" are both taken, so the old version-1 copy has to go under "_v1_3". The
    // existing backups keep their content.
    WriteText(data_ / "olvaMCn_v1.mdb", "an earlier backup");
    WriteText(data_ / "olvaMCn_v1_2.mdb", "another");
    const auto updates = store::UpdateShippedContent(shipped_, data_);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].backup, data_ / "olvaMCn_v1_3.mdb");
    EXPECT_EQ(Bytes(data_ / "olvaMCn_v1.mdb"), "an earlier backup");
    // Reading version 1 from the new backup shows that it holds the old data copy and not the
    // shipped file.
    EXPECT_EQ(store::ContentVersion(data_ / "olvaMCn_v1_3.mdb"), 1);
    EXPECT_EQ(store::ContentVersion(data_ / store::kMakerFile), 3);
}

TEST_F(ContentUpdateTest, AFolderVersionIsOneWholeNumberAboveZero) {
    // Surrounding whitespace and a trailing newline are accepted.
    const std::pair<const char*, int> good[] = {{"2\n", 2}, {" 17 ", 17}, {"1", 1}};
    for (const auto& [text, version] : good) {
        WriteText(temp_ / "VERSION", text);
        EXPECT_EQ(store::ReadContentFolderVersion(temp_.Path()), version) << text;
    }
    // Empty, non-numeric, zero, negative, two numbers and a fraction must all throw
    // std::runtime_error.
    for (const char* text : {"", "x", "0", "-1", "2 3", "2.5"}) {
        WriteText(temp_ / "VERSION", text);
        EXPECT_THROW(store::ReadContentFolderVersion(temp_.Path()), std::runtime_error) << text;
    }
    // A missing VERSION file throws as well, rather than giving a default.
    fs::remove(temp_ / "VERSION");
    EXPECT_THROW(store::ReadContentFolderVersion(temp_.Path()), std::runtime_error);
}

// The build writes each content folder's version into its shipped file.
TEST(ShippedContent, CarriesTheVersionOfItsContentFolder) {
    // Both folders come from compile-time macros, so this test checks the build's real share
    // folder against the repository's content folders.
    const fs::path source(OLVA_SOURCE_DIR);
    const fs::path share(OLVA_SHARE_FOLDER);
    EXPECT_EQ(store::ContentVersion(share / store::kKnowledgeFile),
              store::ReadContentFolderVersion(source / "content" / "knowledge"));
    EXPECT_EQ(store::ContentVersion(share / store::kMakerFile),
              store::ReadContentFolderVersion(source / "content" / "programmes"));
}

}  // namespace
}  // namespace olva::records

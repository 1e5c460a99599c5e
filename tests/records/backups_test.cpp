// Dated backups of the main database: names, the daily one, keeping the newest 14, restoring.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "model/datetime.h"
#include "records/backups.h"
#include "records/database.h"
#include "records/schema.h"
#include "testutil.h"

namespace olva::records {
namespace {

namespace fs = std::filesystem;

double At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return EncodeDateTime({y, mo, d, h, mi, s});
}

TEST(BackupNamesTest, NamesAndTheirReading) {
    struct Case {
        BackupKind kind;
        const char* name;
    };
    const CalendarDateTime when{2026, 3, 5, 7, 8, 9};
    for (const Case& c : std::vector<Case>{{BackupKind::kDaily, "olva6_20260305.mdb"},
                                           {BackupKind::kManual, "olva6_20260305_070809.mdb"},
                                           {BackupKind::kImport, "olva6_20260305_070809_import.mdb"},
                                           {BackupKind::kRestore,
                                            "olva6_20260305_070809_restore.mdb"}}) {
        EXPECT_EQ(BackupFileName(c.kind, when), c.name);
        auto parsed = ParseBackupFileName(c.name);
        ASSERT_TRUE(parsed) << c.name;
        EXPECT_EQ(parsed->kind, c.kind);
        EXPECT_EQ(parsed->when.day, 5);
        EXPECT_EQ(parsed->when.second, c.kind == BackupKind::kDaily ? 0 : 9);
    }
    for (const char* other : {"olva6.mdb", "olva6_2026030.mdb", "olva6_20261305.mdb",
                              "olva6_20260305_0708.mdb", "olva6_20260305_070809_x.mdb",
                              "olva6_20260305.mdb.part", "olva_20260305_BAK.mdb"}) {
        EXPECT_FALSE(ParseBackupFileName(other)) << other;
    }
}

class BackupsTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    std::unique_ptr<Database> main;

    void SetUp() override {
        test::PutShippedFiles(folder.Path());
        fs::copy_file(folder / kTemplateFile, folder / kMainFile);
        main = std::make_unique<Database>(folder / kMainFile, OpenMode::kSharedReadWrite);
        test::AddSubject(*main, "S1", "张三", 25000, {45000.5});
    }
};

TEST_F(BackupsTest, TheDailyBackupIsWrittenOncePerDayAndIsAConsistentCopy) {
    auto first = WriteDailyBackupIfDue(*main, folder.Path(), At(2026, 12, 13, 8));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->filename(), "olva6_20261213.mdb");
    EXPECT_EQ(test::CountRows(*first, "OvData"), 1);
    EXPECT_FALSE(WriteDailyBackupIfDue(*main, folder.Path(), At(2026, 12, 13, 18)));
    EXPECT_TRUE(WriteDailyBackupIfDue(*main, folder.Path(), At(2026, 12, 14, 8)));
    EXPECT_EQ(ListBackups(folder.Path()).size(), 2u);
    for (const auto& entry : fs::directory_iterator(BackupFolder(folder.Path()))) {
        EXPECT_EQ(entry.path().extension(), ".mdb") << "no work file is left";
    }
}

TEST_F(BackupsTest, TheNewestFourteenAreKept) {
    for (int day = 1; day <= 16; ++day) WriteBackup(*main, folder.Path(), BackupKind::kDaily, At(2026, 11, day));
    WriteBackup(*main, folder.Path(), BackupKind::kImport, At(2026, 11, 16, 9, 30));
    std::ofstream(BackupFolder(folder.Path()) / "notes.txt") << "kept";
    PruneBackups(folder.Path());
    std::vector<BackupEntry> kept = ListBackups(folder.Path());
    ASSERT_EQ(kept.size(), 14u);
    EXPECT_EQ(kept.front().kind, BackupKind::kImport) << "newest first";
    EXPECT_EQ(kept.back().path.filename(), "olva6_20261104.mdb");
    EXPECT_GT(kept.front().bytes, 0u);
    EXPECT_TRUE(fs::exists(BackupFolder(folder.Path()) / "notes.txt"));
}

TEST_F(BackupsTest, RestoringPutsTheBackupBackAndKeepsWhatItReplaced) {
    fs::path backup = WriteBackup(*main, folder.Path(), BackupKind::kManual, At(2026, 12, 1, 9));
    test::AddSubject(*main, "S2", "李四", 25000, {45001.5, 45002.5});
    fs::path saved = RestoreBackup(*main, backup, folder.Path(), At(2026, 12, 2, 10));
    EXPECT_EQ(saved.filename(), "olva6_20261202_100000_restore.mdb");
    EXPECT_EQ(test::CountRows(saved, "OvData"), 3);
    Statement count(*main, "SELECT count(*) FROM OvData");
    count.Step();
    EXPECT_EQ(count.ColumnInteger(0), 1) << "the same connection sees the restored content";
    count.Reset();
    test::AddSubject(*main, "S3", "王五", 25000, {45003.5});
}

TEST_F(BackupsTest, ABackupThatCannotBeUsedChangesNothing) {
    fs::create_directories(BackupFolder(folder.Path()));
    const fs::path junk = BackupFolder(folder.Path()) / "olva6_20261201.mdb";
    std::ofstream(junk) << "not a database";
    const fs::path other = BackupFolder(folder.Path()) / "olva6_20261202.mdb";
    Database::Create(other);
    for (const fs::path& bad : {junk, other}) {
        EXPECT_THROW(RestoreBackup(*main, bad, folder.Path(), At(2026, 12, 2)), DatabaseError);
        EXPECT_EQ(test::CountRows(folder / kMainFile, "OvData"), 1);
    }
    EXPECT_EQ(ListBackups(folder.Path()).size(), 2u) << "no backup of the present content either";
}

}  // namespace
}  // namespace olva::records

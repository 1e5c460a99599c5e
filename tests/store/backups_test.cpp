// Dated backups of the main database: names, the daily one, keeping the newest 14, restoring.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <memory>

#include "model/datetime.h"
#include "store/backups.h"
#include "store/database.h"
#include "store/schema.h"
#include "store/testutil.h"

namespace olva::store {
namespace {

namespace fs = std::filesystem;

// Builds the encoded date-time that the backup functions take as "now" from calendar fields. Hour,
// minute and second default to 0, so At(2026, 11, 4) stands for midnight at the start of that day.
double At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return EncodeDateTime({y, mo, d, h, mi, s});
}

TEST(BackupNamesTest, NamesAndTheirReading) {
    struct Case {
        BackupKind kind;
        const char* name;
    };
    const CalendarDateTime when{2026, 3, 5, 7, 8, 9};
    // Each kind must give its exact file name and read back as the same kind. A daily name carries
    // only the date. The other three kinds also carry hhmmss, and import and restore add a suffix
    // after it.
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
        // The daily name drops the time, so reading "olva6_20260305.mdb" back yields second 0 even
        // though `when` had 9. The other kinds keep 07:08:09 and read back 9.
        EXPECT_EQ(parsed->when.second, c.kind == BackupKind::kDaily ? 0 : 9);
    }
    // Each must be refused: no date, a seven-digit date, month 13, a four-digit time, an unknown
    // suffix, a work file ending in .part, and a different prefix.
    for (const char* other : {"olva6.mdb", "olva6_2026030.mdb", "olva6_20261305.mdb",
                              "olva6_20260305_0708.mdb", "olva6_20260305_070809_x.mdb",
                              "olva6_20260305.mdb.part", "olva_20260305_BAK.mdb"}) {
        EXPECT_FALSE(ParseBackupFileName(other)) << other;
    }
}

// Gives each test a temporary folder with the shipped files and a main database copied from the
// template and opened shared read-write. The main database holds one subject with one measurement,
// so a faithful copy of it has exactly one OvData row.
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
    // The first call on a day writes a backup named by the date alone and returns its path. The
    // copy holds the fixture's single OvData row.
    auto first = WriteDailyBackupIfDue(*main, folder.Path(), At(2026, 12, 13, 8));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->filename(), "olva6_20261213.mdb");
    EXPECT_EQ(test::CountRows(*first, "OvData"), 1);
    // Ten hours later on the same day a daily backup already exists, so nothing is written and the
    // result is empty.
    EXPECT_FALSE(WriteDailyBackupIfDue(*main, folder.Path(), At(2026, 12, 13, 18)));
    // The next day is due again, which leaves two backups in the folder.
    EXPECT_TRUE(WriteDailyBackupIfDue(*main, folder.Path(), At(2026, 12, 14, 8)));
    EXPECT_EQ(ListBackups(folder.Path()).size(), 2u);
    // Only finished .mdb files may remain in the backup folder. No work copy may stay beside the
    // written backup.
    for (const auto& entry : fs::directory_iterator(BackupFolder(folder.Path()))) {
        EXPECT_EQ(entry.path().extension(), ".mdb") << "no work file is left";
    }
}

TEST_F(BackupsTest, TheNewestFourteenAreKept) {
    // Sixteen dailies plus one import make 17 backups. Pruning to 14 keeps the import (16th,
    // 9:30), then days 16 down to 4, which is 13 dailies. Days 1 to 3 go, so the oldest kept is
    // the 4th.
    for (int day = 1; day <= 16; ++day) WriteBackup(*main, folder.Path(), BackupKind::kDaily, At(2026, 11, day));
    WriteBackup(*main, folder.Path(), BackupKind::kImport, At(2026, 11, 16, 9, 30));
    // A file whose name is not a backup name is neither counted nor deleted by pruning.
    std::ofstream(BackupFolder(folder.Path()) / "notes.txt") << "kept";
    PruneBackups(folder.Path());
    std::vector<BackupEntry> kept = ListBackups(folder.Path());
    ASSERT_EQ(kept.size(), 14u);
    EXPECT_EQ(kept.front().kind, BackupKind::kImport) << "newest first";
    EXPECT_EQ(kept.back().path.filename(), "olva6_20261104.mdb");
    // `bytes` reports each backup's file size, so a real copy is above zero.
    EXPECT_GT(kept.front().bytes, 0u);
    EXPECT_TRUE(fs::exists(BackupFolder(folder.Path()) / "notes.txt"));
}

// Backups whose names carry a later date than today (a clock once set forward), written at
// a real time (their files' time) or at that wrong time too: the backup just written stays,
// and the next ones push out the wrongly dated ones before any correctly dated one.
TEST_F(BackupsTest, BackupsNamedInTheFutureNeverPushOutTheNewOnes) {
    using namespace std::chrono_literals;
    const auto realNow = fs::file_time_type::clock::now();
    struct Case {
        const char* what;
        fs::file_time_type writtenAt;  // of the 14 wrongly named backups
    };
    // In the first case the wrongly named files look an hour old. In the second, their file times
    // lie 70 years ahead as well, so neither name nor file time marks them as stale.
    for (const Case& c : std::vector<Case>{{"written an hour ago", realNow - 1h},
                                           {"written while the clock was ahead",
                                            realNow + 24h * 365 * 70}}) {
        SCOPED_TRACE(c.what);
        // Empties the backup folder so the second case does not inherit the first case's files.
        fs::remove_all(BackupFolder(folder.Path()));
        std::vector<fs::path> future;
        // Fills the folder to exactly kBackupsKept with January 2099 names. Each gets a file time
        // one second apart, so their ages differ.
        for (int day = 1; day <= kBackupsKept; ++day) {
            future.push_back(WriteBackup(*main, folder.Path(), BackupKind::kDaily, At(2099, 1, day)));
            fs::last_write_time(future.back(), c.writtenAt + std::chrono::seconds(day));
        }
        // This makes 15 backups. Pruning must drop a 2099 one rather than this newest written
        // file, even though its name sorts as the oldest.
        const fs::path beforeImport =
            WriteBackup(*main, folder.Path(), BackupKind::kImport, At(2026, 12, 13, 9));
        EXPECT_TRUE(fs::exists(beforeImport)) << "the backup just written is never pruned";
        EXPECT_EQ(ListBackups(folder.Path()).size(), static_cast<size_t>(kBackupsKept));

        std::vector<fs::path> later;
        // Five manual backups at 10:01 to 10:05, each given a file time after realNow. Each one
        // pushes out another 2099 file. The end state is 14: the import, these five, and eight of
        // the future-named ones.
        for (int minute = 1; minute <= 5; ++minute) {
            later.push_back(
                WriteBackup(*main, folder.Path(), BackupKind::kManual, At(2026, 12, 13, 10, minute)));
            fs::last_write_time(later.back(), realNow + std::chrono::seconds(minute));
        }
        EXPECT_TRUE(fs::exists(beforeImport));
        for (const fs::path& p : later) EXPECT_TRUE(fs::exists(p)) << p;
        EXPECT_EQ(ListBackups(folder.Path()).size(), static_cast<size_t>(kBackupsKept));
    }
}

// A backup ended by a kill leaves its work copy and the engine's journal of it; the next
// backup clears them. Files that only look alike stay.
TEST_F(BackupsTest, TheWorkFilesOfAnEndedBackupAreRemovedByTheNext) {
    const fs::path backups = BackupFolder(folder.Path());
    fs::create_directories(backups);
    // A manual backup's work copy and its journal, and a daily backup's work copy. All match the
    // backup naming pattern followed by .part.
    const std::vector<std::string> stale = {"olva6_20261201_101010.mdb.part",
                                            "olva6_20261201_101010.mdb.part-journal",
                                            "olva6_20261130.mdb.part"};
    // These end in .part but are not a backup name with .part appended, so they must survive.
    const std::vector<std::string> others = {"notes.part", "olva6_x.mdb.part"};
    for (const auto& name : stale) std::ofstream(backups / name) << "half a copy";
    for (const auto& name : others) std::ofstream(backups / name) << "the user's";
    const fs::path written = WriteBackup(*main, folder.Path(), BackupKind::kManual, At(2026, 12, 2, 9));
    for (const auto& name : stale) EXPECT_FALSE(fs::exists(backups / name)) << name;
    for (const auto& name : others) EXPECT_TRUE(fs::exists(backups / name)) << name;
    EXPECT_TRUE(fs::exists(written));
}

TEST_F(BackupsTest, TheBackupFolderAndItsBackupsAreTheOwnersAlone) {
    // With umask 022 a default folder would get 0755 and a default file 0644. Expecting 0700 and
    // 0600 shows that the backup sets these modes itself. The old umask is put back so later tests
    // are unaffected.
    const mode_t before = ::umask(022);
    const fs::path written = WriteBackup(*main, folder.Path(), BackupKind::kManual, At(2026, 12, 2, 9));
    ::umask(before);
    EXPECT_EQ(fs::status(BackupFolder(folder.Path())).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(written).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(BackupsTest, RestoringPutsTheBackupBackAndKeepsWhatItReplaced) {
    // The backup holds one OvData row. Adding S2 with two measurements brings the main database to
    // three rows.
    fs::path backup = WriteBackup(*main, folder.Path(), BackupKind::kManual, At(2026, 12, 1, 9));
    test::AddSubject(*main, "S2", "李四", 25000, {45001.5, 45002.5});
    // The restore first saves the present content, with its three rows, under a "_restore" name
    // stamped with the given time. It then puts the one-row backup in place.
    fs::path saved = RestoreBackup(*main, backup, folder.Path(), At(2026, 12, 2, 10));
    EXPECT_EQ(saved.filename(), "olva6_20261202_100000_restore.mdb");
    EXPECT_EQ(test::CountRows(saved, "OvData"), 3);
    Statement count(*main, "SELECT count(*) FROM OvData");
    count.Step();
    EXPECT_EQ(count.ColumnInteger(0), 1) << "the same connection sees the restored content";
    // Resetting the count statement and then writing a new subject shows that the same connection
    // can still write after the restore.
    count.Reset();
    test::AddSubject(*main, "S3", "王五", 25000, {45003.5});
}

// One candidate is a text file under a backup name. The other is a valid but empty database
// created without the schema, so it has no OvData table.
TEST_F(BackupsTest, ABackupThatCannotBeUsedChangesNothing) {
    fs::create_directories(BackupFolder(folder.Path()));
    const fs::path junk = BackupFolder(folder.Path()) / "olva6_20261201.mdb";
    std::ofstream(junk) << "not a database";
    const fs::path other = BackupFolder(folder.Path()) / "olva6_20261202.mdb";
    Database::Create(other);
    for (const fs::path& bad : {junk, other}) {
        EXPECT_THROW(RestoreBackup(*main, bad, folder.Path(), At(2026, 12, 2)), DatabaseError);
        // After each refused restore the main database still has its one row.
        EXPECT_EQ(test::CountRows(folder / kMainFile, "OvData"), 1);
    }
    // Only the two planted files are listed, so a failed restore does not save the present content
    // under a "_restore" name.
    EXPECT_EQ(ListBackups(folder.Path()).size(), 2u) << "no backup of the present content either";
}

}  // namespace
}  // namespace olva::store

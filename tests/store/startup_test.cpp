/*
 * Drives DatabaseStartup over a temporary data folder and checks the files, connections, messages,
 * report and stage lamps it leaves behind. Each test gets a fresh folder with the shipped files,
 * builds main, fresh, earlier-release or old databases in it, then calls Run. Run hands the
 * startup a fixed clock, recording message and view doubles, and the fixture's own ready flag and
 * connections. The helpers then read the outcome: subjects in rowid order, PREMEA through the
 * opened main connection, and which conversion files are still there.
 */
#include "store/databasestartup.h"

#include <gtest/gtest.h>

#include <fstream>

#include "model/datetime.h"
#include "store/fileops.h"
#include "store/schema.h"
#include "store/testutil.h"

namespace olva::store {
namespace {

namespace fs = std::filesystem;
using test::AddSubject;
using test::CountRows;
using test::ReadFileBytes;

// A fixed clock, so the name of the day's backup is known in advance and kTodaysBackup can be
// checked byte for byte.
const double kToday = EncodeDateTime({2024, 3, 5, 10, 0, 0});
constexpr char kTodaysBackup[] = "olva_20240305_BAK.mdb";

class StartupTest : public ::testing::Test {
protected:
    // Every test starts from a folder that already holds the shipped databases, including the
    // template that MakeMain copies.
    StartupTest() { test::PutShippedFiles(folder_.Path()); }

    fs::path File(const std::string& name) const { return folder_ / name; }

    // A main-layout database made from the template, with some subjects.
    void MakeMain(const std::string& name,
                  const std::vector<std::pair<std::string, std::vector<double>>>& subjects) {
        // copy_file with default options fails if the target exists, so each name can be made only
        // once per test.
        fs::copy_file(File(kTemplateFile), File(name));
        Database db(File(name), OpenMode::kSharedReadWrite);
        // Each subject gets the name "名" plus its number, birth value 30000, and one OvData row
        // per listed date.
        for (const auto& [no, dates] : subjects) AddSubject(db, no, "名" + no, 30000, dates);
    }

    void Run() {
        // Set to true before each run, so a false afterwards can only come from the startup
        // itself.
        ready_ = true;
        // The lambda is the clock: every date the startup works out, such as the backup name,
        // comes from kToday.
        DatabaseStartup startup(folder_.Path(), messages_, view_, [] { return kToday; });
        startup.Run(ready_, connections_);
        // The report is copied out because the startup object ends with this call.
        report_ = startup.Report();
    }

    // Opens the file read-only and lists CustNo in insertion order, so tests can check both which
    // subjects moved and in what order.
    std::vector<std::string> Subjects(const std::string& file) {
        Database db(File(file), OpenMode::kReadOnly);
        Statement s(db, "SELECT CustNo FROM OvCust ORDER BY rowid");
        std::vector<std::string> out;
        while (s.Step()) out.push_back(s.ColumnText(0));
        return out;
    }

    // Reads through connections_.main, so it is only usable after a Run that opened the main
    // connection.
    double Premea(const std::string& custNo) {
        Statement s(*connections_.main, "SELECT PREMEA FROM OvCust WHERE CustNo = ?1");
        s.Bind(1, custNo);
        EXPECT_TRUE(s.Step());
        return s.ColumnDouble(0);
    }

    // The intermediate and source files a finished conversion must not leave behind; the list
    // shows which of them remain.
    std::vector<std::string> Leftovers() {
        std::vector<std::string> out;
        for (const char* name : {kFreshMainFile, kEarlierMainFile, kOldFile, kConvertingFile,
                                 kConvertedFile}) {
            if (FileExists(File(name))) out.push_back(name);
        }
        return out;
    }

    test::TempFolder folder_;
    test::RecordingMessages messages_;
    test::RecordingView view_;
    DatabaseConnections connections_;
    StartupReport report_;
    bool ready_ = true;
};

TEST_F(StartupTest, OnlyTheTemplate) {
    Run();
    EXPECT_TRUE(ready_);
    EXPECT_TRUE(messages_.shown.empty());
    ASSERT_TRUE(connections_.main && connections_.knowledge && connections_.maker);
    EXPECT_TRUE(FileExists(File(kMainFile)));
    EXPECT_FALSE(FileExists(File(kTodaysBackup)));
    EXPECT_FALSE(report_.converted);
    // With nothing to convert, none of the conversion files may appear either.
    EXPECT_TRUE(Leftovers().empty());
    // Nothing to convert: the conversion stages are shown as done at the end.
    EXPECT_EQ(view_.events,
              (std::vector<std::string>{"lamp 1 yellow", "lamp 1 green", "lamp 2 yellow",
                                        "lamp 2 green", "lamp 3 green", "lamp 4 green",
                                        "lamp 5 green", "lamp 6 green", "lamp 7 green"}));
    EXPECT_TRUE(view_.closeRequested);
}

TEST_F(StartupTest, FreshFileTakesOverAndTheOldMainIsConverted) {
    // A1 has two measurements and B2 none; after conversion PREMEA must be the later date
    // (40010.25) for A1 and 0 for B2.
    MakeMain(kMainFile, {{"A1", {40000.5, 40010.25}}, {"B2", {}}});
    MakeMain(kFreshMainFile, {});
    {
        Database db(File(kMainFile), OpenMode::kSharedReadWrite);
        db.Execute("INSERT INTO OvPro (ProNo, ProName) VALUES ('P1', '方一')");
        db.Execute("INSERT INTO OvPrDt (ProNo, ProSubN, ProAGL, ProAGH) VALUES ('P1', '条件', 10, 60)");
    }
    // Captured before Run: the day's backup must be exactly this old main, not the converted one.
    std::string oldBytes = ReadFileBytes(File(kMainFile));
    Run();
    EXPECT_TRUE(ready_);
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_TRUE(report_.converted);
    EXPECT_TRUE(Leftovers().empty());
    EXPECT_EQ(Subjects(kMainFile), (std::vector<std::string>{"A1", "B2"}));
    EXPECT_EQ(CountRows(File(kMainFile), "OvData"), 2);
    EXPECT_EQ(CountRows(File(kMainFile), "OvPro"), 1);
    EXPECT_EQ(CountRows(File(kMainFile), "OvPrDt"), 1);
    EXPECT_EQ(ReadFileBytes(File(kTodaysBackup)), oldBytes);
    EXPECT_DOUBLE_EQ(Premea("A1"), 40010.25);
    EXPECT_EQ(Premea("B2"), 0.0);
    // Every stage lamp, counted from 1 in the failure text, must end green after a full
    // conversion.
    for (int lamp = 0; lamp < kStageLampCount; ++lamp) {
        EXPECT_EQ(view_.lamps[lamp], LampState::kGreen) << lamp + 1;
    }
    EXPECT_EQ(view_.events.back(), "lamp 7 green");
}

TEST_F(StartupTest, EarlierReleaseRowsAreAddedToTheExistingMain) {
    MakeMain(kMainFile, {{"M1", {41000}}});
    // The earlier-release rows are appended after M1, and E2 without measurements adds no OvData
    // row, hence a count of 2.
    MakeMain(kEarlierMainFile, {{"E1", {42000}}, {"E2", {}}});
    Run();
    EXPECT_TRUE(ready_);
    EXPECT_EQ(Subjects(kMainFile), (std::vector<std::string>{"M1", "E1", "E2"}));
    EXPECT_EQ(CountRows(File(kMainFile), "OvData"), 2);
    EXPECT_TRUE(FileExists(File(kTodaysBackup)));
    EXPECT_TRUE(Leftovers().empty());
    EXPECT_EQ(Premea("M1"), 41000);
    EXPECT_EQ(Premea("E1"), 42000);
}

TEST_F(StartupTest, FreshFileWithAnEarlierReleaseAndNoMain) {
    MakeMain(kFreshMainFile, {});
    MakeMain(kEarlierMainFile, {{"E1", {}}});
    Run();
    EXPECT_EQ(Subjects(kMainFile), std::vector<std::string>{"E1"});
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(StartupTest, SameDayBackupIsReplaced) {
    MakeMain(kMainFile, {});
    // Here the old file, not the main, is what gets backed up, so the backup must hold its bytes.
    MakeMain(kOldFile, {{"NEW", {}}});
    // A same-named backup already there must be overwritten rather than kept or renamed.
    std::ofstream(File(kTodaysBackup)) << "an earlier backup of today";
    std::string oldBytes = ReadFileBytes(File(kOldFile));
    Run();
    EXPECT_EQ(ReadFileBytes(File(kTodaysBackup)), oldBytes);
    EXPECT_EQ(report_.backupName, kTodaysBackup);
}

TEST_F(StartupTest, OldRowsAreCopiedByTheRules) {
    MakeMain(kMainFile, {});
    // Old layout without STD, without the age columns, and with only the first four programme
    // group fields (ProFN, ProScrp1 to ProScrp3).
    test::MakeOldDatabase(File(kOldFile), {.withStd = false, .proGroupFields = 4, .withAge = false});
    {
        Database old(File(kOldFile), OpenMode::kSharedReadWrite);
        old.Execute(
            "INSERT INTO OvCust (CustNo, Name, Sex, DBirth, Height, PrtFG, PREMEA) "
            "VALUES ('a1', '张三', -1, 29000.75, 170.5, NULL, 99999)");
        // A second subject differing only in case, with a null birth date, to prove the
        // measurement match is exact.
        old.Execute("INSERT INTO OvCust (CustNo, Sex, DBirth) VALUES ('A1', 0, NULL)");
        old.Execute(
            "INSERT INTO OvData (MKEY, CustNo, MeDate, MeVota, ME1, ME24, PrtFG) "
            "VALUES (500, 'a1', 44000.5, -1, 12.5, 7, 0), (501, 'a1', 44100.25, 0, 1, 2, 0)");
        old.Execute(
            "INSERT INTO OvPro (ProNo, ProName, ProPict, ProScal, PrtFG, ProFN, ProScrp1, "
            "ProScrp2, ProScrp3) VALUES ('P1', 'n', x'00ff10', 1, 0, '1010', 'k1', 'k2', 'k3')");
        old.Execute(
            "INSERT INTO OvPrDt (ProNo, ProSubN, ProEng, ProFlg, PrtFG) VALUES ('P1', 's', 2.5, 1, 0)");
    }
    Run();
    ASSERT_TRUE(ready_);
    ASSERT_TRUE(report_.converted);
    Database& db = *connections_.main;
    {
        Statement s(db, "SELECT CustNo, Sex, DBirth, Height, PrtFG, PREMEA FROM OvCust ORDER BY rowid");
        ASSERT_TRUE(s.Step());
        EXPECT_EQ(s.ColumnText(0), "a1");
        EXPECT_EQ(s.ColumnInteger(1), 1) << "a true flag stored as -1 becomes 1";
        EXPECT_EQ(s.ColumnDouble(2), 29000.0) << "the time of day of a birth date is dropped";
        EXPECT_EQ(s.ColumnDouble(3), 170.5);
        EXPECT_EQ(s.ColumnInteger(4), 0);
        // The two 'a1' measurements are 44000.5 and 44100.25, so the later one is taken.
        EXPECT_EQ(s.ColumnDouble(5), 44100.25) << "latest of the exactly matching number";
        ASSERT_TRUE(s.Step());
        EXPECT_TRUE(s.ColumnIsNull(2));
        EXPECT_EQ(s.ColumnDouble(5), 0.0) << "'A1' is not 'a1'";
    }
    {
        Statement s(db, "SELECT MKEY, STD, MeVota, ME1, ME24 FROM OvData ORDER BY MKEY");
        ASSERT_TRUE(s.Step());
        EXPECT_NE(s.ColumnInteger(0), 500) << "keys are the main database's own";
        EXPECT_EQ(s.ColumnText(1), "") << "no STD in the old table";
        EXPECT_EQ(s.ColumnInteger(2), 1);
        EXPECT_EQ(s.ColumnDouble(3), 12.5);
        EXPECT_EQ(s.ColumnDouble(4), 7);
    }
    {
        // ProScrp4 onward were never created in the old table, so they arrive as null, as does
        // ProGrp.
        Statement s(db, "SELECT ProPict, ProScal, ProFN, ProScrp3, ProScrp4, ProPrg1, ProGrp FROM OvPro");
        ASSERT_TRUE(s.Step());
        EXPECT_EQ(s.Column(0), Value::Blob(std::string("\x00\xff\x10", 3)));
        EXPECT_EQ(s.ColumnInteger(1), 1);
        EXPECT_EQ(s.ColumnText(2), "1010");
        EXPECT_EQ(s.ColumnText(3), "k3");
        EXPECT_TRUE(s.ColumnIsNull(4)) << "the group stops at its first missing field";
        EXPECT_TRUE(s.ColumnIsNull(5));
        EXPECT_TRUE(s.ColumnIsNull(6));
    }
    {
        Statement s(db, "SELECT ProAGL, ProAGH, ProEng, ProFlg FROM OvPrDt");
        ASSERT_TRUE(s.Step());
        // The old condition table had no ProAGL or ProAGH, so both arrive null.
        EXPECT_TRUE(s.ColumnIsNull(0));
        EXPECT_TRUE(s.ColumnIsNull(1));
        EXPECT_EQ(s.ColumnDouble(2), 2.5);
        EXPECT_EQ(s.ColumnInteger(3), 1);
    }
}

TEST_F(StartupTest, MissingTemplate) {
    // Both a main and an old database exist, so the test shows a missing template blocks the
    // conversion while the main is kept.
    MakeMain(kMainFile, {{"A", {}}});
    MakeMain(kOldFile, {{"B", {}}});
    fs::remove(File(kTemplateFile));
    Run();
    EXPECT_FALSE(ready_);
    ASSERT_EQ(messages_.shown.size(), 1u);
    // Message code 6 is the one every stopping case in this file expects.
    EXPECT_EQ(messages_.shown[0].first, 6);
    EXPECT_EQ(messages_.shown[0].second, "您没有完全安装 O.L.V.A.，数据库不存在！请重新安装O.L.V.A.");
    EXPECT_TRUE(connections_.main) << "the connections are still opened";
    EXPECT_NE(view_.lamps[kStageLampCount - 1], LampState::kGreen);
    EXPECT_TRUE(FileExists(File(kOldFile))) << "no conversion";
    EXPECT_EQ(Subjects(kMainFile), std::vector<std::string>{"A"});
}

TEST_F(StartupTest, DamagedOrMissingFilesStopTheStartUpAndAreLeftAlone) {
    struct Case {
        const char* name;
        const char* file;
        std::string bytes;  // what the file holds; nullptr-like "<none>" removes it
    };
    const Case cases[] = {
        {"main is not a database", kMainFile, std::string(5000, 'j')},
        {"main is empty", kMainFile, ""},
        {"main cut short", kMainFile, "<cut>"},
        {"knowledge base missing", kKnowledgeFile, "<none>"},
        {"maker's file damaged", kMakerFile, "garbage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        test::PutShippedFiles(folder.Path());
        // Each case gets its own folder with a valid main holding subject A and three
        // measurements, plus an old file that could be converted.
        fs::copy_file(folder / kTemplateFile, folder / kMainFile);
        {
            Database db(folder / kMainFile, OpenMode::kSharedReadWrite);
            AddSubject(db, "A", "甲", 0, {1, 2, 3});
        }
        // A copy of the template serves as an old file so any attempted conversion would change
        // it.
        fs::copy_file(folder / kTemplateFile, folder / kOldFile);
        fs::path target = folder / c.file;
        if (c.bytes == "<none>") {
            fs::remove(target);
        } else if (c.bytes == "<cut>") {
            // Drops the last 1024 bytes, leaving a file that starts like a database but ends
            // early.
            fs::resize_file(target, fs::file_size(target) - 1024);
        } else {
            std::ofstream(target, std::ios::binary | std::ios::trunc) << c.bytes;
        }
        // Snapshot of the damaged file, or the marker if it was removed, so the test can show the
        // startup left it untouched.
        std::string before = FileExists(target) ? ReadFileBytes(target) : "<none>";
        std::string oldBefore = ReadFileBytes(folder / kOldFile);

        test::RecordingMessages messages;
        test::RecordingView view;
        DatabaseConnections connections;
        bool ready = true;
        DatabaseStartup startup(folder.Path(), messages, view, [] { return kToday; });
        startup.Run(ready, connections);

        EXPECT_FALSE(ready);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].first, 6);
        // The fixed text, then the cause under it.
        EXPECT_EQ(messages.shown[0].second.rfind(kConnectionErrorMessage, 0), 0u);
        EXPECT_NE(messages.shown[0].second.find("\n原因："), std::string::npos);
        // Unlike the missing-template case, a failed open leaves no connection at all.
        EXPECT_FALSE(connections.main || connections.knowledge || connections.maker);
        EXPECT_EQ(FileExists(target) ? ReadFileBytes(target) : "<none>", before);
        EXPECT_EQ(ReadFileBytes(folder / kOldFile), oldBefore) << "no conversion";
        EXPECT_FALSE(startup.Report().details.empty());
    }
}

TEST_F(StartupTest, DamagedPageOfTheMainDatabaseStopsTheStartWithAClearMessage) {
    MakeMain(kMainFile, {});
    {
        Database db(File(kMainFile), OpenMode::kSharedReadWrite);
        // One transaction for all 400 subjects, so they are written in a single commit.
        Transaction tx(db);
        for (int i = 0; i < 400; ++i) {
            // 400 subjects with 40-character names make the file span many pages, so the middle
            // one is far from the header.
            AddSubject(db, "S" + std::to_string(i), std::string(40, 'n'), 30000, {});
        }
        tx.Commit();
    }
    // Scribble over a page in the middle of the file: the header stays intact.
    const auto size = fs::file_size(File(kMainFile));
    {
        std::fstream f(File(kMainFile), std::ios::binary | std::ios::in | std::ios::out);
        // Integer division puts the offset on a 4096-byte boundary at the middle page: a
        // 1,000,000-byte file gives 244 pages, half is 122, offset 499712.
        f.seekp(static_cast<std::streamoff>(size / 4096 / 2 * 4096));
        f << std::string(4096, '\x5A');
    }
    // The damaged file must be left exactly as it was, with no repair or backup written over it.
    const std::string before = ReadFileBytes(File(kMainFile));
    Run();
    EXPECT_FALSE(ready_);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].first, 6);
    const std::string& text = messages_.shown[0].second;
    EXPECT_NE(text.find("已损坏"), std::string::npos) << text;
    EXPECT_NE(text.find(File(kMainFile).string()), std::string::npos) << text;
    EXPECT_NE(text.find("备份"), std::string::npos) << text;
    EXPECT_FALSE(connections_.main);
    EXPECT_EQ(ReadFileBytes(File(kMainFile)), before);
}

TEST_F(StartupTest, OldDatabaseThatIsNoSqliteFileIsLeftAndStartUpGoesOn) {
    // A 4096-byte file (20 header bytes plus 4076 filler) that is not a SQLite database.
    std::string jet = std::string("\x00\x01\x00\x00Standard Jet DB\x00", 20) + std::string(4076, 'x');
    std::ofstream(File(kEarlierMainFile), std::ios::binary) << jet;
    Run();
    EXPECT_TRUE(ready_);
    ASSERT_EQ(messages_.shown.size(), 1u);
    // Code 5 here, not the 6 of the stopping cases, and ready stays true.
    EXPECT_EQ(messages_.shown[0].first, 5);
    // The earlier-release file is found under the old file's name afterwards, and the message
    // names that path.
    EXPECT_NE(messages_.shown[0].second.find(File(kOldFile).string()), std::string::npos);
    EXPECT_EQ(ReadFileBytes(File(kOldFile)), jet);
    EXPECT_FALSE(FileExists(File(kTodaysBackup)));
    EXPECT_TRUE(connections_.main);
    // The start goes on as planned: every stage shows as done.
    for (int lamp = 0; lamp < kStageLampCount; ++lamp) {
        EXPECT_EQ(view_.lamps[lamp], LampState::kGreen) << lamp + 1;
    }
}

TEST_F(StartupTest, FailedConversionLeavesBothDatabasesAsTheyWere) {
    MakeMain(kMainFile, {{"M", {5}}});
    // The old customer table lacks EMail, which makes the conversion fail partway.
    test::MakeOldDatabase(File(kOldFile), {.withEmail = false});
    {
        Database old(File(kOldFile), OpenMode::kSharedReadWrite);
        old.Execute("INSERT INTO OvCust (CustNo) VALUES ('X')");
    }
    // Called before Run as well, so connections_ starts with nothing open.
    connections_.Close();
    std::string mainBefore = ReadFileBytes(File(kMainFile));
    std::string oldBefore = ReadFileBytes(File(kOldFile));
    Run();
    EXPECT_TRUE(ready_);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_NE(messages_.shown[0].second.find("EMail"), std::string::npos);
    EXPECT_NE(messages_.shown[0].second.find(File(kOldFile).string()), std::string::npos);
    // Closes the connections Run opened before the files are read back byte for byte.
    connections_.Close();
    EXPECT_EQ(ReadFileBytes(File(kMainFile)), mainBefore);
    EXPECT_EQ(ReadFileBytes(File(kOldFile)), oldBefore);
    EXPECT_FALSE(FileExists(File(kTodaysBackup)));
    // Only the old file remains, so it can be converted on a later start-up.
    EXPECT_EQ(Leftovers(), std::vector<std::string>{kOldFile});
    // The lamps show where the conversion stopped rather than all done.
    EXPECT_NE(view_.lamps[kStageLampCount - 1], LampState::kGreen);
}

TEST_F(StartupTest, OverlongOldTextFailsTheConversionInsteadOfBeingCut) {
    MakeMain(kMainFile, {});
    test::MakeOldDatabase(File(kOldFile));
    {
        Database old(File(kOldFile), OpenMode::kSharedReadWrite);
        // A 16-character CustNo, which the conversion must reject rather than shorten.
        old.Execute("INSERT INTO OvCust (CustNo) VALUES ('0123456789ABCDEF')");
    }
    Run();
    EXPECT_FALSE(report_.converted);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_NE(messages_.shown[0].second.find("CustNo"), std::string::npos);
    // The failed conversion adds no subject to the main database.
    EXPECT_EQ(Subjects(kMainFile), std::vector<std::string>{});
    EXPECT_TRUE(FileExists(File(kOldFile)));
}

}  // namespace
}  // namespace olva::store

// Import and export through the transfer database: what travels in which order, append and
// replace, empty sources, optional fields, the copy errors, and an import that fails midway.

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "store/backups.h"
#include "store/database.h"
#include "store/schema.h"
#include "transfer/transfer.h"
#include "transfer/transferfiles.h"
#include "support/scriptedmessages.h"
#include "store/testutil.h"

namespace olva::transfer {
namespace {

namespace fs = std::filesystem;
using store::test::TempFolder;
using Result = TransferOutcome::Result;

// Stands in for the window during a transfer. It keeps every progress value in call order and
// every change to the leave button, so tests can check how the session drives the window.
class RecordingTransferView : public TransferView {
public:
    void SetProgress(int units) override {
        progress.push_back(units);
        // Counts only the progress reports made while leaving is switched off, that is, while the
        // session has the leave button disabled.
        if (!leaveEnabled) ++progressWhileRunning;
    }
    void SetLeaveEnabled(bool enabled) override {
        leaveEnabled = enabled;
        leaveChanges.push_back(enabled);
    }
    std::vector<int> progress;
    std::vector<bool> leaveChanges;
    // Starts enabled, so reports made before the session first disables leaving are not counted in
    // progressWhileRunning.
    bool leaveEnabled = true;
    int progressWhileRunning = 0;
};

// One data folder with its main database open, as the program has it.
struct Installation {
    // Owns the temporary data folder. main is declared after it, so the database is destroyed
    // before the folder is.
    TempFolder folder;
    std::unique_ptr<store::Database> main;

    // For the file engine the main database is a fresh copy of the shipped template inside the
    // folder, opened shared read-write. For the server engine it comes from FreshMainDatabase and
    // no main file is copied. The shipped files are put in the folder in both cases.
    explicit Installation(store::test::Engine engine = store::test::Engine::kFile) {
        store::test::PutShippedFiles(folder.Path());
        if (engine == store::test::Engine::kServer) {
            main = store::test::FreshMainDatabase(engine);
            return;
        }
        // copy_file with default options throws if the main file already exists, so each
        // Installation needs its own fresh folder.
        fs::copy_file(folder / store::kTemplateFile, folder / store::kMainFile);
        main = std::make_unique<store::Database>(folder / store::kMainFile, store::OpenMode::kSharedReadWrite);
    }
    const fs::path& Path() const { return folder.Path(); }
    // Lets tests write at / name for a file inside the data folder.
    fs::path operator/(const std::string& name) const { return folder / name; }

    // Adds one programme with fixed field values and conditions named 条件0, 条件1 and so on. Later
    // checks read these values back: the picture's hex 89504E470001, and ProFN, ProScrp1 and
    // ProParm4 joined as 1010K1P4. ProEng 2.5 and ProFlg 1 join as 2.51. ProGrp is set so that its
    // absence in the file shows it does not travel.
    void AddProgramme(const std::string& no, const std::string& name, int conditions) {
        store::Statement s(*main,
                    "INSERT INTO OvPro (ProNo, ProName, ProData, ProPict, ProScal, ProFN, ProScrp1, "
                    "ProParm4, ProGrp, PrtFG) VALUES (?1, ?2, '说明', ?3, 1, '1010', 'K1', 'P4', "
                    "'组', 0)");
        // The length 6 is given so the embedded zero byte stays in the blob. A std::string built
        // from the char pointer alone would stop before it.
        s.Bind(1, no).Bind(2, name).Bind(3, store::Value::Blob(std::string("\x89PNG\0\x01", 6))).Run();
        for (int c = 0; c < conditions; ++c) {
            store::Statement d(*main,
                        "INSERT INTO OvPrDt (ProNo, ProSubN, ProAnd, ProCond, ProAGL, ProAGH, "
                        "ProEng, ProFlg, PrtFG) VALUES (?1, ?2, 'A1', 'C1', 20, 60, 2.5, 1, 0)");
            d.Bind(1, no).Bind(2, "条件" + std::to_string(c)).Run();
        }
    }
    // Adds one subject and `measurements` rows of OvData dated 45000.5 + m. STD is stored with a
    // leading space, which is why the export check expects two spaces between 170.5 and 98.5.
    void AddSubject(const std::string& no, const std::string& name, int measurements) {
        store::Statement s(*main,
                    "INSERT INTO OvCust (CustNo, Name, Sex, DBirth, Addr, Height, PrtFG, PREMEA) "
                    "VALUES (?1, ?2, 1, 25000, '地址', 170.5, 0, 45000.25)");
        s.Bind(1, no).Bind(2, name).Run();
        for (int m = 0; m < measurements; ++m) {
            store::Statement d(*main,
                        "INSERT INTO OvData (CustNo, MeDate, MeVota, MEMO1, ME1, ME24, STD, PrtFG) "
                        "VALUES (?1, ?2, 1, '记录', 12.5, 99.9, ' 98.5', 0)");
            d.Bind(1, no).Bind(2, 45000.5 + m).Run();
        }
    }
    // The table name is pasted into the SQL text, so only the fixed names the tests pass belong
    // here.
    int Count(const std::string& table) {
        store::Statement s(*main, "SELECT count(*) FROM " + table);
        s.Step();
        return static_cast<int>(s.ColumnInteger(0));
    }
    // Returns the first column of every result row as text, in the order the query yields them.
    std::vector<std::string> Column(const std::string& sql) {
        std::vector<std::string> out;
        store::Statement s(*main, sql);
        while (s.Step()) out.push_back(s.ColumnText(0));
        return out;
    }
    // Every stored value of the four tables, to see that nothing changed.
    std::string Dump() {
        // Each row becomes its table name followed by every column value after a bar, rows in
        // rowid order. Any added, removed, reordered or altered row therefore changes the string.
        std::string out;
        for (const char* table : {"OvCust", "OvData", "OvPro", "OvPrDt"}) {
            store::Statement s(*main, std::string("SELECT * FROM ") + table + " ORDER BY rowid");
            while (s.Step()) {
                out += table;
                for (int c = 0; c < s.ColumnCount(); ++c) out += "|" + s.ColumnText(c);
                out += "\n";
            }
        }
        return out;
    }
};

// One transfer as the window would start it against a given installation. The clock always answers
// 46000.5, which fixes the date and time in backup names. Each tone is recorded as its integer
// value.
struct TransferRun {
    olva::test::ScriptedMessages messages;
    RecordingTransferView view;
    std::vector<int> tones;
    // Declared last, so the session is built after the members passed to it and destroyed before
    // them.
    std::unique_ptr<TransferSession> session;

    // The tone callback captures this, so a TransferRun must stay where it was built; none is
    // copied or moved in these tests.
    explicit TransferRun(Installation& at) {
        session = std::make_unique<TransferSession>(
            TransferParts{at.Path(),
                          *at.main,
                          messages,
                          [this](olva::ToneKind k) { tones.push_back(static_cast<int>(k)); },
                          {},
                          [] { return 46000.5; }},
            view);
    }
    // Keeps only the text of each shown message, in the order shown. The kind of each message is
    // in messages.shown[i].first.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& m : messages.shown) out.push_back(m.second);
        return out;
    }
};

// The first flag selects programmes and the second case data, as the export checks show:
// kProgrammes writes no OvCust or OvData rows.
constexpr TransferChoice kProgrammes{true, false};
constexpr TransferChoice kCases{false, true};
constexpr TransferChoice kBoth{true, true};

// Each test runs once per engine. source and target are fresh installations per test, and stick is
// a separate folder that plays the chosen destination or source.
class TransferTest : public ::testing::TestWithParam<store::test::Engine> {
protected:
    bool OnServer() const { return GetParam() == store::test::Engine::kServer; }
    // GetParam is usable in these initialisers because the fixture is constructed for an already
    // chosen parameter.
    Installation source{GetParam()};
    Installation target{GetParam()};
    TempFolder stick;  // the folder the user chose (another disk)

    // Numbers are added in descending order so that the ascending order of the export is visible.
    // Afterwards the source holds 2 programmes with 3 conditions in all, and 2 subjects with 3
    // measurements in all.
    void SetUp() override {
        source.AddProgramme("P2", "乙", 2);
        source.AddProgramme("P1", "甲", 1);
        source.AddSubject("S2", "李四", 2);
        source.AddSubject("S1", "张三", 1);
    }
    void ExportFromSource(TransferChoice choice) {
        TransferRun run(source);
        // An ASSERT failure here returns only from this helper; the calling test goes on
        // regardless.
        ASSERT_EQ(run.session->Export(choice, stick.Path()).result, Result::kDone);
    }
};

// The question is asked first and the success note shown after it, with one tone of kind 1. The
// counts 3 and 3 are the conditions and measurements made in SetUp.
TEST_P(TransferTest, ExportAsksThenWritesOnlyTheTransferFileAndReportsSuccess) {
    TransferRun run(source);
    TransferOutcome out = run.session->Export(kBoth, stick.Path());
    EXPECT_EQ(out.result, Result::kDone);
    EXPECT_EQ(run.Texts(), (std::vector<std::string>{kExportQuestion, kExportDone}));
    EXPECT_EQ(run.messages.shown[0].first, kAskImportant);
    EXPECT_EQ(run.messages.shown[1].first, kInformImportant);
    EXPECT_EQ(run.tones, std::vector<int>{1});
    EXPECT_TRUE(fs::exists(stick / store::kTransferFile));
    EXPECT_FALSE(fs::exists(source / store::kTransferFile)) << "the work copy is gone";
    EXPECT_EQ(store::test::CountRows(stick / store::kTransferFile, "OvData"), 3);
    EXPECT_EQ(store::test::CountRows(stick / store::kTransferFile, "OvPrDt"), 3);
}

// Export sorts programmes and subjects by number and numbers MKEY from 1. Measurements, however,
// are copied in the source's table order, where S2's two rows come first because S2 was added
// first.
TEST_P(TransferTest, ExportWritesProgrammesAndSubjectsInAscendingNumbersWithNewKeys) {
    ExportFromSource(kBoth);
    store::Database file(stick / store::kTransferFile, store::OpenMode::kReadOnly);
    auto column = [&](const std::string& sql) {
        std::vector<std::string> out;
        store::Statement s(file, sql);
        while (s.Step()) out.push_back(s.ColumnText(0));
        return out;
    };
    EXPECT_EQ(column("SELECT ProNo || ':' || MKEY FROM OvPro ORDER BY rowid"),
              (std::vector<std::string>{"P1:1", "P2:2"}));
    EXPECT_EQ(column("SELECT CustNo FROM OvCust ORDER BY rowid"),
              (std::vector<std::string>{"S1", "S2"}));
    EXPECT_EQ(column("SELECT CustNo FROM OvData ORDER BY rowid"),
              (std::vector<std::string>{"S2", "S2", "S1"}))
        << "measurements in table order";
    EXPECT_EQ(column("SELECT coalesce(ProGrp, '') FROM OvPro"), (std::vector<std::string>{"", ""}))
        << "the group does not travel";
    // Hex of the six picture bytes followed by three text fields of the first programme, showing
    // that the blob and these fields arrive unchanged.
    EXPECT_EQ(column("SELECT hex(ProPict) || ProFN || ProScrp1 || ProParm4 FROM OvPro LIMIT 1"),
              std::vector<std::string>{"89504E470001" "1010K1P4"});
    // S1 has one measurement, so the join yields one row. The double space is STD's own leading
    // space.
    EXPECT_EQ(column("SELECT PREMEA || ' ' || Height || ' ' || STD FROM OvCust JOIN OvData USING "
                     "(CustNo) WHERE CustNo = 'S1'"),
              std::vector<std::string>{"45000.25 170.5  98.5"});
}

// Every measurement is set to 3600.7 seconds after the day's start. After export and import the
// seconds read 3601: the 0.7 becomes a whole second rather than being cut off to 3600.
TEST_P(TransferTest, MeasurementDatesTravelToTheWholeSecond) {
    store::Statement s(*source.main, "UPDATE OvData SET MeDate = ?1");
    s.Bind(1, 45000.0 + (3600.0 + 0.7) / 86400.0).Run();
    ExportFromSource(kCases);
    TransferRun run(target);
    ASSERT_EQ(run.session->Import(kCases, ImportMode::kAppend, stick.Path()).result, Result::kDone);
    for (const auto& v : target.Column("SELECT MeDate * 86400 FROM OvData")) {
        // MeDate counts days, so multiplying by 86400 gives seconds. EXPECT_DOUBLE_EQ allows a few
        // units in the last place.
        EXPECT_DOUBLE_EQ(std::stod(v), 45000.0 * 86400 + 3601);
    }
}

// The file holds programmes only, so a case import in replace mode finds no case data. It shows
// kCasesEmpty as an attention note between the question and the done note, lists it in skipped,
// and leaves the target untouched.
TEST_P(TransferTest, ProgrammesOnlyExportThenCaseImportSkipsAndReplacesNothing) {
    ExportFromSource(kProgrammes);
    EXPECT_EQ(store::test::CountRows(stick / store::kTransferFile, "OvCust"), 0);
    EXPECT_EQ(store::test::CountRows(stick / store::kTransferFile, "OvData"), 0);
    target.AddSubject("T1", "王五", 2);
    const std::string before = target.Dump();

    TransferRun run(target);
    TransferOutcome out = run.session->Import(kCases, ImportMode::kReplace, stick.Path());
    EXPECT_EQ(out.result, Result::kDone);
    EXPECT_EQ(run.Texts(),
              (std::vector<std::string>{kReplaceQuestion, kCasesEmpty, kReplaceDone}));
    EXPECT_EQ(run.messages.shown[1].first, kInformAttention);
    EXPECT_EQ(out.skipped, std::vector<std::string>{kCasesEmpty});
    EXPECT_EQ(target.Dump(), before);
    EXPECT_TRUE(store::ListBackups(target.Path()).empty()) << "nothing was replaced, nothing to back up";
}

// The target's own programme OWN and its 3 conditions are removed, although the file does not hold
// OWN. The subject stays because case data were not chosen.
TEST_P(TransferTest, ReplacingProgrammesDeletesAlsoThoseTheFileDoesNotHold) {
    ExportFromSource(kProgrammes);
    target.AddProgramme("OWN", "自己的", 3);
    target.AddSubject("T1", "王五", 1);
    TransferRun run(target);
    TransferOutcome out = run.session->Import(kProgrammes, ImportMode::kReplace, stick.Path());
    ASSERT_EQ(out.result, Result::kDone);
    EXPECT_EQ(target.Column("SELECT ProNo FROM OvPro ORDER BY rowid"),
              (std::vector<std::string>{"P1", "P2"}));
    EXPECT_EQ(target.Column("SELECT DISTINCT ProNo FROM OvPrDt ORDER BY ProNo"),
              (std::vector<std::string>{"P1", "P2"}));
    EXPECT_EQ(target.Count("OvCust"), 1) << "case data were not chosen";
    // The replaced programmes are kept in the backup written first.
    ASSERT_FALSE(out.backup.empty());
    // The fixed clock of TransferRun fixes this name; its half day is the 120000 in the suffix
    // checked below.
    EXPECT_EQ(out.backup.filename(),
              store::BackupFileName(store::BackupKind::kImport, DecodeDateTime(46000.5), OnServer()));
    // A server's backup is the server's own dump.
    EXPECT_TRUE(out.backup.filename().string().ends_with(OnServer() ? "_120000_import.pgdump"
                                                                    : "_120000_import.mdb"));
    // The file backup still holds OWN's 3 conditions, which the replace removed from the target.
    if (!OnServer()) EXPECT_EQ(store::test::CountRows(out.backup, "OvPrDt"), 3);
}

// Append adds rows without looking at what is already there, so two runs double every table. Each
// imported measurement gets its own MKEY, giving 6 distinct keys for 6 rows.
TEST_P(TransferTest, ImportingTheSameFileTwiceDoublesEverything) {
    ExportFromSource(kBoth);
    for (int i = 0; i < 2; ++i) {
        TransferRun run(target);
        ASSERT_EQ(run.session->Import(kBoth, ImportMode::kAppend, stick.Path()).result,
                  Result::kDone);
        EXPECT_EQ(run.Texts().back(), kAppendDone);
    }
    EXPECT_EQ(target.Count("OvPro"), 4);
    EXPECT_EQ(target.Count("OvPrDt"), 6);
    EXPECT_EQ(target.Count("OvCust"), 4) << "numbers in use are not checked on import";
    EXPECT_EQ(target.Count("OvData"), 6);
    EXPECT_EQ(target.Column("SELECT count(DISTINCT MKEY) FROM OvData"),
              std::vector<std::string>{"6"});
    EXPECT_FALSE(fs::exists(target / store::kTransferFile)) << "the work copy is gone";
}

TEST_P(TransferTest, OptionalFieldsMissingFromTheFileStayEmpty) {
    ExportFromSource(kBoth);
    {
        // Opening the file read-write lets the test remove columns before importing; the inner
        // scope closes it before the import runs.
        store::Database file(stick / store::kTransferFile, store::OpenMode::kSharedReadWrite);
        for (const char* drop : {"OvData DROP COLUMN STD", "OvCust DROP COLUMN PREMEA",
                                 "OvPrDt DROP COLUMN ProAGH", "OvPrDt DROP COLUMN ProAGL",
                                 // the group stops at its first missing field
                                 "OvPro DROP COLUMN ProScrp1"}) {
            // Each statement removes one column that the import treats as optional.
            file.Execute(std::string("ALTER TABLE ") + drop);
        }
    }
    TransferRun run(target);
    ASSERT_EQ(run.session->Import(kBoth, ImportMode::kAppend, stick.Path()).result, Result::kDone)
        << run.Texts().back();
    EXPECT_EQ(target.Column("SELECT DISTINCT coalesce(STD, '') FROM OvData"),
              std::vector<std::string>{""});
    EXPECT_EQ(target.Column("SELECT DISTINCT coalesce(PREMEA, 0) FROM OvCust"),
              std::vector<std::string>{"0"});
    EXPECT_EQ(target.Column("SELECT DISTINCT coalesce(ProAGL, 0) + coalesce(ProAGH, 0) FROM OvPrDt"),
              std::vector<std::string>{"0"});
    // ProParm4 is still in the file, yet it stays empty because ProScrp1 before it is gone.
    EXPECT_EQ(target.Column("SELECT DISTINCT ProFN || '/' || coalesce(ProParm4, '') FROM OvPro"),
              std::vector<std::string>{"1010/"})
        << "ProFN comes before the missing field; the rest of the group stays empty";
    // Fields that remain in the file still travel: ProEng 2.5 and ProFlg 1 joined give 2.51.
    EXPECT_EQ(target.Column("SELECT DISTINCT CAST(ProEng AS TEXT) || CAST(ProFlg AS TEXT) FROM OvPrDt"),
              std::vector<std::string>{"2.51"});
}

// MEMO2 is not optional. Its absence fails the whole import even in replace mode, the message
// names the field, and the target's programmes and subjects are left as before.
TEST_P(TransferTest, AMissingRequiredFieldImportsNothing) {
    ExportFromSource(kBoth);
    {
        store::Database file(stick / store::kTransferFile, store::OpenMode::kSharedReadWrite);
        file.Execute("ALTER TABLE OvData DROP COLUMN MEMO2");
    }
    target.AddSubject("T1", "王五", 1);
    const std::string before = target.Dump();
    TransferRun run(target);
    TransferOutcome out = run.session->Import(kBoth, ImportMode::kReplace, stick.Path());
    EXPECT_EQ(out.result, Result::kFailed);
    EXPECT_NE(out.message.find("没有汇入任何资料"), std::string::npos) << out.message;
    EXPECT_NE(out.message.find("MEMO2"), std::string::npos);
    EXPECT_EQ(target.Dump(), before) << "programmes and subjects alike are as before";
}

// A value of a number field that is no number (another program's text, a decimal comma, a
// byte block) is refused before anything is backed up or changed, naming where it stands.
TEST_P(TransferTest, ANumberFieldHoldingTextImportsNothingAndSaysWhere) {
    // The target gets rows of its own, so a replace that had deleted anything would show in the
    // dump.
    target.AddProgramme("OWN", "自己的", 1);
    target.AddSubject("T1", "王五", 2);
    const std::string before = target.Dump();
    // table and field say where the bad value is put. row is its rowid in the transfer file and
    // the row number the message must name. sqlValue is the SQL literal written there, and shown
    // is how the message quotes it; a byte block is named rather than quoted.
    struct Case {
        const char* table;
        const char* field;
        int row;
        const char* sqlValue;
        const char* shown;
    } cases[] = {
        {"OvData", "ME1", 2, "'abc'", "「abc」"},
        {"OvData", "ME24", 3, "'12,5'", "「12,5」"},
        {"OvData", "ME5", 1, "x'3132'", "二进位资料"},
        {"OvData", "MeDate", 2, "'2025-01-01'", "「2025-01-01」"},
        {"OvCust", "Height", 2, "'170cm'", "「170cm」"},
        {"OvCust", "DBirth", 1, "'1975/4/20'", "「1975/4/20」"},
        {"OvPrDt", "ProEng", 3, "'2,5'", "「2,5」"},
        {"OvPrDt", "ProAGL", 1, "'二十'", "「二十」"},
    };
    // Every case is tried in both modes, each time after a new export to the stick.
    for (const Case& c : cases) {
        for (ImportMode mode : {ImportMode::kAppend, ImportMode::kReplace}) {
            ExportFromSource(kBoth);
            {
                store::Database file(stick / store::kTransferFile, store::OpenMode::kSharedReadWrite);
                file.Execute(std::string("UPDATE ") + c.table + " SET " + c.field + " = " +
                             c.sqlValue + " WHERE rowid = " + std::to_string(c.row));
            }
            TransferRun run(target);
            const TransferOutcome out = run.session->Import(kBoth, mode, stick.Path());
            // The exact text expected for this case; for the first case it is 数据表 OvData 第 2
            // 笔资料的字段 ME1 不是数值：「abc」.
            const std::string where = std::string("数据表 ") + c.table + " 第 " +
                                      std::to_string(c.row) + " 笔资料的字段 " + c.field +
                                      " 不是数值：" + c.shown;
            EXPECT_EQ(out.result, Result::kFailed) << where;
            EXPECT_NE(out.message.find("没有汇入任何资料"), std::string::npos) << out.message;
            EXPECT_NE(out.message.find(where), std::string::npos) << out.message;
            ASSERT_FALSE(run.messages.shown.empty());
            EXPECT_EQ(run.messages.shown.back().first, kInformImportant);
            EXPECT_EQ(target.Dump(), before) << where;
            // An empty backup path shows that replace mode refused before writing its backup.
            EXPECT_TRUE(out.backup.empty()) << "refused before the backup of a replacing import";
        }
    }
}

// Another program's transfer file whose fields have no declared type keeps a number written
// as text as text: it travels as the number, a blank as no value. A non-number stored in the
// main database by an older import goes out as no value, so the file imports again.
TEST_P(TransferTest, NumbersWrittenAsTextTravelAsNumbers) {
    // With the server engine a number field cannot hold 'abc', so the setup below is not possible
    // there.
    if (OnServer()) GTEST_SKIP() << "a server's number fields hold numbers only";
    {
        // Row 1 is S2's first measurement, since S2 was added first. The file engine lets text sit
        // in a number field.
        store::Statement s(*source.main, "UPDATE OvData SET ME24 = 'abc' WHERE rowid = 1");
        s.Run();
    }
    ExportFromSource(kCases);
    {
        store::Database file(stick / store::kTransferFile, store::OpenMode::kSharedReadWrite);
        {
            store::Statement typeOf(file,
                             "SELECT typeof(ME24) FROM OvData WHERE CustNo = 'S2' ORDER BY rowid");
            // The stored 'abc' left the main database as no value.
            ASSERT_TRUE(typeOf.Step());
            EXPECT_EQ(typeOf.ColumnText(0), "null");
        }

        // The quoted names of the file's OvData columns, in their order, used to rebuild the table
        // with the same columns and no declared types.
        std::string columns;
        for (const std::string& c : file.Columns("OvData")) {
            columns += (columns.empty() ? "" : ", ") + store::QuoteIdentifier(c);
        }
        // Without declared types the columns keep text as text, so the values set next stay
        // strings in the file. INSERT ... SELECT * relies on the rebuilt table having the same
        // column order.
        file.Execute("ALTER TABLE OvData RENAME TO OvDataTyped");
        file.Execute("CREATE TABLE OvData (" + columns + ")");
        file.Execute("INSERT INTO OvData SELECT * FROM OvDataTyped");
        file.Execute("DROP TABLE OvDataTyped");
        // Covers surrounding blanks, a plus sign and an exponent as number text, an empty string
        // as a blank, and MeDate written as text.
        file.Execute(
            "UPDATE OvData SET ME1 = ' 12.5 ', ME2 = '+3', ME3 = '1e1', ME4 = '', ME5 = '-0.5', "
            "MeDate = '45000.5' WHERE rowid = 1");
    }
    TransferRun run(target);
    ASSERT_EQ(run.session->Import(kCases, ImportMode::kAppend, stick.Path()).result, Result::kDone)
        << run.Texts().back();
    // The target had no measurements, so its first row is file row 1. Expected: ' 12.5 ' becomes
    // real 12.5, '+3' becomes 3.0, '1e1' becomes 10.0, '' becomes no value, '-0.5' stays -0.5, and
    // '45000.5' becomes 45000.5.
    EXPECT_EQ(target.Column("SELECT typeof(ME1) || ':' || ME1 || ' ' || typeof(ME2) || ':' || ME2 || "
                            "' ' || typeof(ME3) || ':' || ME3 || ' ' || typeof(ME4) || ' ' || "
                            "ME5 || ' ' || MeDate FROM OvData ORDER BY rowid LIMIT 1"),
              std::vector<std::string>{"real:12.5 real:3.0 real:10.0 null -0.5 45000.5"});
}

// The file keeps its 3 conditions while OvPro is emptied. The import reports programmes as empty
// and brings none of those conditions in, and the target keeps OWN with its condition.
TEST_P(TransferTest, ConditionsBesideAnEmptyProgrammeTableAreNotImported) {
    ExportFromSource(kProgrammes);
    {
        store::Database file(stick / store::kTransferFile, store::OpenMode::kSharedReadWrite);
        file.Execute("DELETE FROM OvPro");
    }
    target.AddProgramme("OWN", "自己的", 1);
    TransferRun run(target);
    TransferOutcome out = run.session->Import(kProgrammes, ImportMode::kReplace, stick.Path());
    EXPECT_EQ(out.result, Result::kDone);
    EXPECT_EQ(run.Texts(),
              (std::vector<std::string>{kReplaceQuestion, kProgrammesEmpty, kReplaceDone}));
    EXPECT_EQ(target.Column("SELECT ProNo FROM OvPrDt"), std::vector<std::string>{"OWN"});
    EXPECT_EQ(target.Count("OvPro"), 1);
}

// Using the data folder as the destination ends in the code-2 export text that CopyFailureMessage
// gives below. It shows an attention note, plays tones 1 then 2, and leaves no transfer file
// there.
TEST_P(TransferTest, ExportIntoTheDataFolderItselfFailsWithTheMissingFileMessage) {
    TransferRun run(source);
    TransferOutcome out = run.session->Export(kBoth, source.Path());
    EXPECT_EQ(out.result, Result::kFailed);
    EXPECT_EQ(out.message, "来源的档案数据不存在 !! 请排除问题后重新导出数据。");
    EXPECT_EQ(run.messages.shown.back().first, kInformAttention);
    EXPECT_EQ(run.tones, (std::vector<int>{1, 2}));
    EXPECT_FALSE(fs::exists(source / store::kTransferFile));
}

// Here the file sits in the data folder itself. The import reads it and leaves it byte for byte as
// it was.
TEST_P(TransferTest, ImportFromTheDataFolderReadsTheFileThereAndKeepsIt) {
    ExportFromSource(kBoth);
    fs::copy_file(stick / store::kTransferFile, target / store::kTransferFile);
    const std::string bytes = store::test::ReadFileBytes(target / store::kTransferFile);
    TransferRun run(target);
    EXPECT_EQ(run.session->Import(kBoth, ImportMode::kAppend, target.Path()).result, Result::kDone);
    EXPECT_EQ(target.Count("OvData"), 3);
    EXPECT_EQ(store::test::ReadFileBytes(target / store::kTransferFile), bytes);
}

// Without a file on the stick the import gives the code-2 import text and two tones of kind 2. No
// backup is written, even in replace mode.
TEST_P(TransferTest, ImportWithoutAFileReportsCodeTwoAndChangesNothing) {
    const std::string before = target.Dump();
    TransferRun run(target);
    TransferOutcome out = run.session->Import(kBoth, ImportMode::kReplace, stick.Path());
    EXPECT_EQ(out.result, Result::kFailed);
    EXPECT_EQ(out.message, "来源的档案数据不存在 !! 请排除问题后重新汇入数据。");
    EXPECT_EQ(run.tones, (std::vector<int>{2, 2}));
    EXPECT_EQ(target.Dump(), before);
    EXPECT_TRUE(store::ListBackups(target.Path()).empty());
}

TEST_P(TransferTest, AFileThatIsNoDatabaseImportsNothing) {
    // Plain text under the transfer file's name. The import fails and no work copy is left in the
    // target folder.
    std::ofstream(stick / store::kTransferFile) << "Standard Jet DB, not ours";
    TransferRun run(target);
    TransferOutcome out = run.session->Import(kBoth, ImportMode::kAppend, stick.Path());
    EXPECT_EQ(out.result, Result::kFailed);
    EXPECT_NE(out.message.find("没有汇入任何资料"), std::string::npos);
    EXPECT_FALSE(fs::exists(target / store::kTransferFile));
}

// Answering no to the first question ends every transfer: a single message is shown, a single tone
// of kind 2 plays, and kDeclined is returned.
TEST_P(TransferTest, DecliningTheQuestionDoesNothing) {
    ExportFromSource(kBoth);
    for (ImportMode mode : {ImportMode::kAppend, ImportMode::kReplace}) {
        TransferRun run(target);
        run.messages.answers = {false};
        EXPECT_EQ(run.session->Import(kBoth, mode, stick.Path()).result, Result::kDeclined);
        EXPECT_EQ(run.messages.shown.size(), 1u);
        EXPECT_EQ(run.tones, std::vector<int>{2});
    }
    TransferRun run(source);
    run.messages.answers = {false};
    // The file is removed first, so its absence afterwards shows the declined export wrote
    // nothing.
    fs::remove(stick / store::kTransferFile);
    EXPECT_EQ(run.session->Export(kBoth, stick.Path()).result, Result::kDeclined);
    EXPECT_FALSE(fs::exists(stick / store::kTransferFile));
    // None of the declined imports added case data.
    EXPECT_EQ(target.Count("OvCust"), 0);
}

TEST_P(TransferTest, ProgressRisesFiveUnitsPerStepToFullAndEndsAtZero) {
    {
        // The transaction puts the 500 inserts in one commit. With one row per step, the export
        // then reports many steps.
        store::Transaction tx(*source.main);
        for (int i = 0; i < 500; ++i) source.AddSubject("X" + std::to_string(i), "名", 0);
        tx.Commit();
    }
    TransferRun run(source);
    run.session->SetRowsPerStep(1);
    ASSERT_EQ(run.session->Export(kCases, stick.Path()).result, Result::kDone);
    // The sequence starts at 0 and reads 5 once the template is copied. While running it never
    // falls or passes kTransferProgressUnits; it reaches full just before the end and is reset to
    // 0 last.
    const std::vector<int>& p = run.view.progress;
    ASSERT_GE(p.size(), 4u);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 5) << "the template copied";
    for (size_t i = 1; i + 1 < p.size(); ++i) {
        EXPECT_LE(p[i], kTransferProgressUnits);
        EXPECT_GE(p[i], p[i - 1]);
    }
    EXPECT_EQ(p[p.size() - 2], kTransferProgressUnits);
    EXPECT_EQ(p.back(), 0);
    // Leaving is disabled once at the start and enabled once at the end.
    EXPECT_EQ(run.view.leaveChanges, (std::vector<bool>{false, true}));
}

// The mend: an engine error in the middle of an import leaves the main database exactly as it
// was, also in replace mode where the deletion had already run.
TEST_P(TransferTest, AnEngineErrorMidwayLeavesTheMainDatabaseAsItWas) {
    // The target gets programmes and subjects of its own, so any deletion a replace performed
    // would show in the dump if it were kept.
    ExportFromSource(kBoth);
    target.AddProgramme("OWN", "自己的", 2);
    target.AddSubject("T1", "王五", 3);
    const std::string before = target.Dump();
    for (ImportMode mode : {ImportMode::kAppend, ImportMode::kReplace}) {
        TransferRun run(target);
        run.session->SetRowsPerStep(1);
        int steps = 0;
        // Throws at the second OvData step, after earlier steps have written rows. steps is
        // declared inside the loop, so each mode counts from zero.
        run.session->SetStepHook([&](const std::string& table) {
            if (table == "OvData" && ++steps == 2) throw store::DatabaseError("disk I/O error");
        });
        TransferOutcome out = run.session->Import(kBoth, mode, stick.Path());
        EXPECT_EQ(out.result, Result::kFailed);
        // The fixed failure text comes first, and the engine's own message follows on its own
        // line.
        EXPECT_EQ(out.message, "数据汇入失败，没有汇入任何资料，原有的数据保持不变。\ndisk I/O error");
        EXPECT_EQ(run.messages.shown.back().first, kInformImportant);
        EXPECT_EQ(target.Dump(), before);
        EXPECT_FALSE(fs::exists(target / store::kTransferFile));
    }
    // The engine itself refusing a row: a measurement note longer than its field.
    {
        store::Database file(stick / store::kTransferFile, store::OpenMode::kSharedReadWrite);
        // Lets the update store a value longer than the field's check allows, so the refusal comes
        // from the engine during the import.
        file.Execute("PRAGMA ignore_check_constraints = ON");
        // printf with precision 300 on %c repeats the x 300 times.
        file.Execute("UPDATE OvData SET STD = printf('%.300c', 'x') WHERE rowid = 3");
    }
    TransferRun run(target);
    TransferOutcome out = run.session->Import(kBoth, ImportMode::kReplace, stick.Path());
    EXPECT_EQ(out.result, Result::kFailed);
    EXPECT_EQ(target.Dump(), before);
    // The next import works.
    TransferRun again(target);
    // A failed import leaves nothing that blocks the next one: appending the file's 2 programmes
    // to the target's OWN gives 3.
    EXPECT_EQ(again.session->Import(kProgrammes, ImportMode::kAppend, stick.Path()).result,
              Result::kDone);
    EXPECT_EQ(target.Count("OvPro"), 3);
}

TEST_P(TransferTest, AReplacingImportIsRefusedWhenTheBackupCannotBeWritten) {
    ExportFromSource(kBoth);
    target.AddSubject("T1", "王五", 1);
    // A plain file stands where the backup folder belongs, so the backup a replace needs cannot be
    // written.
    std::ofstream(target / store::kBackupFolder) << "a file where the backup folder belongs";
    const std::string before = target.Dump();
    TransferRun run(target);
    TransferOutcome out = run.session->Import(kCases, ImportMode::kReplace, stick.Path());
    EXPECT_EQ(out.result, Result::kFailed);
    EXPECT_NE(out.message.find("备份"), std::string::npos) << out.message;
    EXPECT_EQ(target.Dump(), before);
}

// errno values map onto the table's codes: access errors give 5, no medium 21, an I/O error 30, no
// space or quota 112, and no error 0. An unlisted value such as EMFILE comes back as itself.
TEST(TransferFilesTest, PlatformErrorsMapOntoTheCodesOfTheTable) {
    struct Case {
        int errnoValue;
        int code;
    };
    for (const Case& c : std::vector<Case>{{0, 0},
                                           {ENOENT, 2},
                                           {EACCES, 5},
                                           {EPERM, 5},
                                           {EROFS, 5},
                                           {ENOMEDIUM, 21},
                                           {EIO, 30},
                                           {ENOSPC, 112},
                                           {EDQUOT, 112},
                                           {EMFILE, EMFILE}}) {
        EXPECT_EQ(CopyErrorCode(c.errnoValue), c.code) << c.errnoValue;
    }
}

// Each known code has its own wording, and 30 and 32 share one. The direction only picks the
// closing verb. An unknown code such as 24 is shown as ErrorCode[24] under the direction's own
// heading.
TEST(TransferFilesTest, CopyFailureTexts) {
    struct Case {
        int code;
        TransferDirection direction;
        const char* text;
    };
    using D = TransferDirection;
    for (const Case& c : std::vector<Case>{
             {2, D::kExport, "来源的档案数据不存在 !! 请排除问题后重新导出数据。"},
             {5, D::kImport, "磁盘或档案是只读格式 !! 请排除问题后重新汇入数据。"},
             {19, D::kExport, "磁盘片写保护 !! 请排除问题后重新导出数据。"},
             {21, D::kImport, "磁盘驱动器尚未准备妥当，或没有磁盘 !! 请排除问题后重新汇入数据。"},
             {30, D::kExport, "无法读取指定装置，或磁盘格式化错误 !! 请排除问题后重新导出数据。"},
             {32, D::kImport, "无法读取指定装置，或磁盘格式化错误 !! 请排除问题后重新汇入数据。"},
             {112, D::kExport, "磁盘容量不足 !! 请排除问题后重新导出数据。"},
             {24, D::kExport, "数据导出错误 !! ErrorCode[24]， 请排除问题后重新导出数据。"},
             {24, D::kImport, "数据汇入错误 !! ErrorCode[24]， 请排除问题后重新汇入数据。"},
         }) {
        EXPECT_EQ(CopyFailureMessage(c.code, c.direction), c.text);
    }
}

TEST(TransferFilesTest, CopyReportsTheCodeAndLeavesNoPartialFile) {
    TempFolder folder;
    std::ofstream(folder / "a") << "content";
    EXPECT_EQ(CopyFileWithCode(folder / "a", folder / "b"), 0);
    EXPECT_EQ(store::test::ReadFileBytes(folder / "b"), "content");
    // A missing source and a missing destination folder both give 2, and the failed copy leaves no
    // file c behind.
    EXPECT_EQ(CopyFileWithCode(folder / "missing", folder / "c"), 2);
    EXPECT_EQ(CopyFileWithCode(folder / "a", folder / "no" / "c"), 2);
    EXPECT_FALSE(fs::exists(folder / "c"));
    // Writing to /dev/full fails with ENOSPC, so a copy there must report 112. The check runs only
    // where that device exists.
    if (fs::exists("/dev/full")) {
        std::ofstream(folder / "big") << std::string(1 << 16, 'x');
        EXPECT_EQ(CopyFileWithCode(folder / "big", "/dev/full"), 112);
    }
}

// Counts are right aligned in six places between brackets, zero shows as blanks, and a longer
// number widens the label.
TEST(TransferWindowRulesTest, CountLabels) {
    EXPECT_EQ(TransferCountLabel(0), "[      ]");
    EXPECT_EQ(TransferCountLabel(7), "[     7]");
    EXPECT_EQ(TransferCountLabel(20000), "[ 20000]");
    EXPECT_EQ(TransferCountLabel(1234567), "[1234567]");
}

TEST(TransferWindowRulesTest, Buttons) {
    struct Case {
        TransferChoice choice;
        bool fileListEmpty;
        bool justSwitched;
        bool importEnabled;
    };
    // Nothing chosen keeps import off, even just after a switch. Programmes chosen with a
    // non-empty list enable it. Case data with an empty file list stay off unless the page was
    // just switched. The import page never enables export.
    for (const Case& c : std::vector<Case>{{{}, false, false, false},
                                           {{true, false}, false, false, true},
                                           {{false, true}, true, false, false},
                                           {{false, true}, true, true, true},
                                           {{}, false, true, false}}) {
        TransferButtons b = ImportPageButtons(c.choice, c.fileListEmpty, c.justSwitched);
        EXPECT_EQ(b.importEnabled, c.importEnabled);
        EXPECT_FALSE(b.exportEnabled);
    }
    // The export page enables export when case data are chosen but not when nothing is, and it
    // never enables import.
    EXPECT_TRUE(ExportPageButtons({false, true}).exportEnabled);
    EXPECT_FALSE(ExportPageButtons({}).exportEnabled);
    EXPECT_FALSE(ExportPageButtons({true, true}).importEnabled);
}

// Programmes and subjects are sorted by number as text, so A comes first although B was added
// first, and subject 10 precedes 2.
TEST(TransferWindowRulesTest, ListsInAscendingNumbers) {
    Installation at;
    at.AddProgramme("B", "乙", 0);
    at.AddProgramme("A", "甲", 0);
    at.AddSubject("2", "李四", 0);
    at.AddSubject("10", "张三", 0);
    TransferLists lists = ReadTransferLists(*at.main);
    ASSERT_EQ(lists.programmes.size(), 2u);
    EXPECT_EQ(lists.programmes[0].proNo, "A");
    EXPECT_EQ(lists.programmes[0].proName, "甲");
    ASSERT_EQ(lists.subjects.size(), 2u);
    EXPECT_EQ(lists.subjects[0].custNo, "10") << "text order";
    EXPECT_EQ(lists.subjects[1].addr, "地址");
    std::ofstream(at / store::kTransferFile) << "x";
    // TransferFilesIn finds the transfer file in a folder and gives an empty list for a folder
    // that does not exist.
    EXPECT_EQ(TransferFilesIn(at.Path()), std::vector<fs::path>{at / store::kTransferFile});
    EXPECT_TRUE(TransferFilesIn(at / "missing").empty());
}

}  // namespace
// Runs every TransferTest once per engine in kBothEngines, each run named by EngineName.
INSTANTIATE_TEST_SUITE_P(Engines, TransferTest, store::test::kBothEngines, store::test::EngineName);

}  // namespace olva::transfer

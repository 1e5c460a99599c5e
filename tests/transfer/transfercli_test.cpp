// The olva-cli export, import and backup contracts, run against the built program.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "store/database.h"
#include "store/datafolderlock.h"
#include "store/schema.h"
#include "support/clirun.h"
#include "store/testutil.h"

namespace olva::transfer {
namespace {

namespace fs = std::filesystem;
using olva::test::RunCli;

// Counts newline characters only, so a message ending in one newline counts as one line and text
// with no trailing newline counts as zero; the tests use it to require exactly one line of output.
int LineCount(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

// The writing commands hold the data folder as the program does: while another holder has
// it, they give up after their wait with exit 1 and touch nothing.
TEST(TransferCliTest, WritingCommandsRefuseAFolderHeldByAnotherProgram) {
    store::test::TempFolder folder;
    store::test::TempFolder destination;
    std::string error;
    // The lock is taken in the test process and kept for the whole loop, so every child command
    // started by RunCli finds the data folder already held.
    auto held = store::DataFolderLock::Take(folder.Path(), 0, &error);
    ASSERT_TRUE(held) << error;
    const std::string dir = " --data-dir " + folder.Path().string();
    for (const std::string& args : std::vector<std::string>{
             "backup" + dir,
             "export" + dir + " --cases --to " + destination.Path().string(),
         }) {
        olva::test::CliResult r = RunCli(args);
        EXPECT_EQ(r.exitCode, 1) << args;
        EXPECT_NE(r.err.find("正由另一个 O.L.V.A. 使用中"), std::string::npos) << r.err;
        // A refusal is one line on standard error, checked for each of the two writing commands.
        EXPECT_EQ(LineCount(r.err), 1) << r.err;
    }
    // Neither the main database nor the transfer file exists afterwards, so the refusal came
    // before any write.
    EXPECT_FALSE(fs::exists(folder.Path() / "olva6.mdb"));
    EXPECT_FALSE(fs::exists(destination.Path() / "OvTran.mdb"));
}

TEST(TransferCliTest, BadUsageExitsTwoWithOneLine) {
    store::test::TempFolder folder;
    const std::string dir = " --data-dir " + folder.Path().string();
    // Each set is malformed: a missing --to, no content flag, --replace on export, a dangling
    // --to, import with no content flag, --to on import, a dangling --data-dir, and an option
    // backup does not take.
    for (const std::string& args : std::vector<std::string>{
             "export" + dir + " --programmes",
             "export" + dir + " --to " + folder.Path().string(),
             "export" + dir + " --to " + folder.Path().string() + " --cases --replace",
             "export" + dir + " --to",
             "import" + dir + " --from " + folder.Path().string(),
             "import" + dir + " --cases --to " + folder.Path().string(),
             "import --data-dir",
             "backup" + dir + " --now",
         }) {
        olva::test::CliResult r = RunCli(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_EQ(LineCount(r.err), 1) << args << "\n" << r.err;
        EXPECT_EQ(r.out, "") << args;
    }
    // This is checked once after all eight runs, so no usage error created the main database.
    EXPECT_FALSE(fs::exists(folder / store::kMainFile)) << "nothing was touched";
}

TEST(TransferCliTest, ExportImportAndBackup) {
    store::test::TempFolder from, to, stick;
    // startup creates the main database in the source folder, and the rows below are then written
    // into it directly.
    olva::test::CliResult r = RunCli("startup --data-dir " + from.Path().string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    {
        // The scope closes this handle before the child commands open the same file.
        store::Database db(from / store::kMainFile, store::OpenMode::kSharedReadWrite);
        // One subject with two measurement dates, which later arrive as two OvData rows.
        store::test::AddSubject(db, "S1", "张三", 25000, {45000.5, 45001.5});
        db.Execute("INSERT INTO OvPro (ProNo, ProName, PrtFG) VALUES ('P1', '疗程', 0)");
    }

    r = RunCli("export --data-dir " + from.Path().string() + " --to " + stick.Path().string() +
               " --programmes");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "资料导出成功 !!\n");
    EXPECT_EQ(r.err, "");

    // The stick holds programmes only, so the cases part reports an empty source and is skipped,
    // while the programmes replace what was there; each outcome prints its own line.
    r = RunCli("import --data-dir " + to.Path().string() + " --from " + stick.Path().string() +
               " --cases --programmes --replace");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "来源的 [病历检测] 数据是空的，将跳过汇入动作。\n数据汇入成功，原有的数据已被取代 !!\n");
    EXPECT_EQ(store::test::CountRows(to / store::kMainFile, "OvPro"), 1);

    // The --option=value form is accepted as well as the separate-argument form.
    r = RunCli("export --data-dir=" + from.Path().string() + " --cases --to=" +
               stick.Path().string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Without --replace the import appends, and the case export brings both measurement rows.
    r = RunCli("import --data-dir " + to.Path().string() + " --from " + stick.Path().string() +
               " --cases");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "数据汇入成功，数据已经附加 !!\n");
    EXPECT_EQ(store::test::CountRows(to / store::kMainFile, "OvData"), 2);

    r = RunCli("backup --data-dir " + to.Path().string());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(LineCount(r.out), 1);
    // Standard output is the backup path and one newline, which is stripped here; the file lies in
    // the backup subfolder and holds the imported rows.
    const fs::path backup = r.out.substr(0, r.out.size() - 1);
    EXPECT_EQ(backup.parent_path(), to / "backup");
    EXPECT_EQ(store::test::CountRows(backup, "OvData"), 2);
}

TEST(TransferCliTest, FailuresPrintTheWindowsMessageOnStandardError) {
    store::test::TempFolder data, empty;
    // An empty folder has no transfer file, so the import fails with exit 1, one message on
    // standard error, and nothing on standard output.
    olva::test::CliResult r = RunCli("import --data-dir " + data.Path().string() + " --from " +
                                     empty.Path().string() + " --cases");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "来源的档案数据不存在 !! 请排除问题后重新汇入数据。\n");
    EXPECT_EQ(r.out, "");
    // Exporting from a data folder that has no main database fails the same way, with the export
    // wording.
    r = RunCli("export --data-dir " + data.Path().string() + " --to " + data.Path().string() +
               " --cases");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "来源的档案数据不存在 !! 请排除问题后重新导出数据。\n");
}

}  // namespace
}  // namespace olva::transfer

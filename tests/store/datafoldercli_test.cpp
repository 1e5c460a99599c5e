// The data folder as the olva-cli commands share it with each other and with the program:
// its lock, its backups, who may read it, and damaged shipped files; run against the built
// program.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "store/backups.h"
#include "store/database.h"
#include "store/datafolderlock.h"
#include "store/schema.h"
#include "support/clirun.h"
#include "store/testutil.h"

namespace olva::store {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using olva::test::CliResult;
using olva::test::RunCli;

int LineCount(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

unsigned Mode(const fs::path& p) {
    struct stat info {};
    if (::stat(p.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

// olva-cli started in the background, its output going into files of a temporary folder.
class Background {
public:
    explicit Background(const std::string& arguments) {
        const std::string command = std::string("exec ") + OLVA_CLI_PATH + " " + arguments +
                                    " >" + (files_ / "out").string() + " 2>" +
                                    (files_ / "err").string();
        pid_ = fork();
        if (pid_ == 0) {
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Background() {
        if (pid_ > 0) Kill();
    }
    pid_t Pid() const { return pid_; }
    bool Running() { return pid_ > 0 && waitpid(pid_, &status_, WNOHANG) == 0; }
    // The exit code (-1 when killed).
    int Wait() {
        if (pid_ > 0) waitpid(pid_, &status_, 0);
        pid_ = -1;
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }
    void Kill() {
        kill(pid_, SIGKILL);
        Wait();
    }
    std::string Out() const { return test::ReadFileBytes(files_ / "out"); }
    std::string Err() const { return test::ReadFileBytes(files_ / "err"); }

private:
    test::TempFolder files_;
    pid_t pid_ = -1;
    int status_ = 0;
};

// Subjects with `visits` measurements each, added in one transaction.
void AddSubjects(const fs::path& main, int count, int memoBytes = 0, int visits = 1) {
    Database db(main, OpenMode::kSharedReadWrite);
    Transaction tx(db);
    Statement subject(db, "INSERT INTO OvCust (CustNo, Name, Sex, DBirth, Memo, PrtFG) "
                          "VALUES (?1, ?2, 1, 25000, ?3, 0)");
    Statement data(db, "INSERT INTO OvData (CustNo, MeDate, MeVota, ME1, PrtFG) "
                       "VALUES (?1, 45000.5, 1, 10.5, 0)");
    const std::string memo(static_cast<size_t>(memoBytes), 'm');
    for (int i = 1; i <= count; ++i) {
        const std::string no = "N" + std::to_string(i);
        subject.Bind(1, no).Bind(2, "名" + no).Bind(3, memo).Run();
        for (int v = 0; v < visits; ++v) data.Bind(1, no).Run();
    }
    tx.Commit();
}

std::string Startup(const fs::path& folder) {
    CliResult r = RunCli("startup --data-dir " + folder.string());
    return r.exitCode == 0 ? std::string() : r.err;
}

// An import runs for a while; meanwhile a new empty main database waits in the folder to
// be taken up by the next start-up, which would move the database under the import aside.
// A command that opens the databases waits for the import (or gives up saying the folder
// is in use), and every imported subject stays in the main database.
TEST(DataFolderCliTest, ACommandThatOpensTheDatabasesNeverReplacesThemUnderAnImport) {
    constexpr int kSubjects = 2000;
    constexpr int kVisits = 30;  // some 60,000 rows: the import takes a few seconds
    test::TempFolder data, source, stick;
    ASSERT_EQ(Startup(data.Path()), "");
    ASSERT_EQ(Startup(source.Path()), "");
    AddSubjects(source / kMainFile, kSubjects, 0, kVisits);
    CliResult r = RunCli("export --data-dir " + source.Path().string() + " --to " +
                         stick.Path().string() + " --cases");
    ASSERT_EQ(r.exitCode, 0) << r.err;

    Background import("import --data-dir " + data.Path().string() + " --from " +
                      stick.Path().string() + " --cases");
    // The import holds the folder once its number stands in the lock file.
    const std::string holder = std::to_string(import.Pid()) + "\n";
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (test::ReadFileBytes(data / kLockFileName) != holder && import.Running() &&
           std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(import.Running()) << "the import ended before the test could start beside it";
    fs::copy_file(data / kTemplateFile, data / kFreshMainFile);

    r = RunCli("history --data-dir " + data.Path().string() + " --subject N1");
    EXPECT_EQ(r.err.find("Windows 98"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("database is locked"), std::string::npos) << r.err;
    if (r.exitCode != 0) {
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(LineCount(r.err), 1) << r.err;
        EXPECT_NE(r.err.find("正由另一个 O.L.V.A. 使用中"), std::string::npos) << r.err;
    }
    EXPECT_EQ(import.Wait(), 0) << import.Err();
    EXPECT_EQ(import.Out(), "数据汇入成功，数据已经附加 !!\n");
    // Whatever the order, the next start-up finds every imported subject.
    ASSERT_EQ(Startup(data.Path()), "");
    EXPECT_EQ(test::CountRows(data / kMainFile, "OvCust"), kSubjects);
    EXPECT_EQ(test::CountRows(data / kMainFile, "OvData"), kSubjects * kVisits);
}

// A command that reads only waits for the holder, then says in one line that the folder is
// in use, never with the start-up's failure text.
TEST(DataFolderCliTest, AReadingCommandBesideAnotherHolderSaysTheFolderIsInUse) {
    test::TempFolder data;
    ASSERT_EQ(Startup(data.Path()), "");
    AddSubjects(data / kMainFile, 1);
    fs::copy_file(data / kTemplateFile, data / kFreshMainFile);
    std::string error;
    auto held = DataFolderLock::Take(data.Path(), 0, &error);
    ASSERT_TRUE(held) << error;
    CliResult r = RunCli("history --data-dir " + data.Path().string() + " --subject N1");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(LineCount(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("olva-cli history: 资料夹 " + data.Path().string()), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("正由另一个 O.L.V.A. 使用中"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(data / kFreshMainFile)) << "nothing was replaced";
    EXPECT_FALSE(fs::exists(data / kOldFile));
}

// A lock that cannot be taken says why, in one line.
TEST(DataFolderCliTest, ALockThatCannotBeTakenSaysWhy) {
    test::TempFolder data;
    fs::create_directories(data / kLockFileName);
    for (const std::string command : {"backup", "history --subject N1", "startup"}) {
        CliResult r = RunCli(command + " --data-dir " + data.Path().string());
        EXPECT_EQ(r.exitCode, 1) << command;
        EXPECT_EQ(LineCount(r.err), 1) << command << ": " << r.err;
        EXPECT_NE(r.err.find("olva.lock 是一个资料夹"), std::string::npos) << command << ": " << r.err;
    }
    EXPECT_FALSE(fs::exists(data / kMainFile));
}

// Fourteen backups named with a date far ahead (a clock once set forward): a new backup is
// kept, its path printed, and it is there.
TEST(DataFolderCliTest, ABackupIsKeptBesideBackupsNamedInTheFuture) {
    test::TempFolder data;
    ASSERT_EQ(Startup(data.Path()), "");
    const fs::path backups = BackupFolder(data.Path());
    fs::create_directories(backups);
    for (int day = 1; day <= kBackupsKept; ++day) {
        fs::copy_file(data / kMainFile,
                      backups / BackupFileName(BackupKind::kDaily, {2099, 1, day, 0, 0, 0}));
    }
    CliResult r = RunCli("backup --data-dir " + data.Path().string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(LineCount(r.out), 1);
    const fs::path written = r.out.substr(0, r.out.size() - 1);
    EXPECT_TRUE(fs::exists(written)) << written;
    EXPECT_EQ(ListBackups(data.Path()).size(), static_cast<size_t>(kBackupsKept));
}

// A backup killed while it writes leaves its work files; the next backup removes them.
TEST(DataFolderCliTest, TheNextBackupRemovesTheLeftoversOfAKilledOne) {
    test::TempFolder data;
    ASSERT_EQ(Startup(data.Path()), "");
    AddSubjects(data / kMainFile, 3000, 20000);  // some 60 MB to copy
    const fs::path backups = BackupFolder(data.Path());
    auto leftovers = [&backups] {
        std::vector<std::string> found;
        std::error_code ec;
        for (fs::directory_iterator it(backups, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name.find(".part") != std::string::npos) found.push_back(name);
        }
        return found;
    };
    bool killedMidway = false;
    for (int attempt = 0; attempt < 5 && !killedMidway; ++attempt) {
        Background backup("backup --data-dir " + data.Path().string());
        while (backup.Running() && leftovers().empty()) std::this_thread::sleep_for(100us);
        backup.Kill();
        killedMidway = !leftovers().empty();
    }
    ASSERT_TRUE(killedMidway) << "no backup could be caught while writing";
    std::this_thread::sleep_for(1100ms);  // the next one takes another name
    CliResult r = RunCli("backup --data-dir " + data.Path().string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(leftovers().empty()) << leftovers().front();
}

// The default data folder (under the home folder) and its databases are the owner's alone,
// also when an earlier version made them readable by everyone; a folder chosen with
// --data-dir keeps its permissions, but what the program writes into it is the owner's.
// What the user exports follows the umask.
TEST(DataFolderCliTest, PatientRecordsAreReadableByTheOwnerOnly) {
    const mode_t umaskBefore = ::umask(022);
    test::TempFolder home, chosen, stick;
    const char* homeBefore = std::getenv("HOME");
    const std::string savedHome = homeBefore ? homeBefore : "";
    ::setenv("HOME", home.Path().c_str(), 1);
    const fs::path byDefault = home / ".local/share/torvix/olva";
    fs::create_directories(byDefault);
    fs::permissions(byDefault, fs::perms(0755));
    CliResult first = RunCli("startup");
    const unsigned createdMain = Mode(byDefault / kMainFile);
    fs::permissions(byDefault, fs::perms(0755));
    fs::permissions(byDefault / kMainFile, fs::perms(0644));  // as an earlier version left it
    CliResult second = RunCli("startup");
    const unsigned folderAfter = Mode(byDefault);
    const unsigned mainAfter = Mode(byDefault / kMainFile);
    if (homeBefore) {
        ::setenv("HOME", savedHome.c_str(), 1);
    } else {
        ::unsetenv("HOME");
    }
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(createdMain, 0600u);
    EXPECT_EQ(folderAfter, 0700u);
    EXPECT_EQ(mainAfter, 0600u);

    fs::permissions(chosen.Path(), fs::perms(0755));
    ASSERT_EQ(Startup(chosen.Path()), "");
    AddSubjects(chosen / kMainFile, 1);
    CliResult r = RunCli("backup --data-dir " + chosen.Path().string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const fs::path written = r.out.substr(0, r.out.size() - 1);
    r = RunCli("export --data-dir " + chosen.Path().string() + " --to " + stick.Path().string() +
               " --cases");
    ::umask(umaskBefore);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Mode(chosen.Path()), 0755u) << "the user's own choice";
    for (const fs::path& file : {chosen / kMainFile, chosen / kLockFileName, chosen / kKnowledgeFile,
                                 written}) {
        EXPECT_EQ(Mode(file), 0600u) << file;
    }
    EXPECT_EQ(Mode(BackupFolder(chosen.Path())), 0700u);
    EXPECT_EQ(Mode(stick / kTransferFile), 0644u) << "an export follows the umask";
}

// A maker's programme file or knowledge base damaged after the start-up is named in Chinese
// with what to do, not with the engine's English alone.
TEST(DataFolderCliTest, ADamagedShippedFileIsNamedWithWhatToDo) {
    test::TempFolder data;
    ASSERT_EQ(Startup(data.Path()), "");
    {
        Database maker(data / kMakerFile, OpenMode::kSharedReadWrite);
        maker.Execute("DROP TABLE OvPro");
        Database knowledge(data / kKnowledgeFile, OpenMode::kSharedReadWrite);
        knowledge.Execute("DROP TABLE OVMTDB");
    }
    const std::string values = " 50 50 50 50 50 50 50 50 50 50 50 50 50 50 50 50 50 50 50 50 50 50 50 50";
    struct Case {
        std::string arguments;
        const char* file;
    };
    for (const Case& c : std::vector<Case>{
             {"analyse --programmes --data-dir " + data.Path().string() + values, kMakerFile},
             {"analyse --knowledge --data-dir " + data.Path().string() + values, kKnowledgeFile},
             {"knowledge --data-dir " + data.Path().string(), kKnowledgeFile},
         }) {
        CliResult r = RunCli(c.arguments);
        EXPECT_EQ(r.exitCode, 1) << c.arguments;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(LineCount(r.err), 1) << r.err;
        const std::string shown = r.err.substr(0, r.err.find("详细信息"));
        EXPECT_NE(shown.find((data / c.file).string()), std::string::npos) << r.err;
        EXPECT_NE(shown.find("删除这个档案"), std::string::npos) << r.err;
        EXPECT_EQ(shown.find("no such table"), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace olva::store

// A conversion interrupted at any moment, by an error or by the process being killed,
// leaves the main database and the old database as they were, or finishes on the next
// start; no row is ever copied twice.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "model/datetime.h"
#include "store/databasestartup.h"
#include "store/fileops.h"
#include "store/schema.h"
#include "store/testutil.h"

namespace olva::store {
namespace {

namespace fs = std::filesystem;
using test::CountRows;
using test::ReadFileBytes;

const double kToday = EncodeDate(2024, 3, 5);
constexpr char kBackup[] = "olva_20240305_BAK.mdb";

// Stops at the given pump: by throwing, or by killing the whole process.
class InterruptingView : public test::RecordingView {
public:
    InterruptingView(int stopAt, bool kill) : stopAt_(stopAt), kill_(kill) {}
    void ProcessEvents() override {
        if (++pumps != stopAt_) return;
        if (kill_) ::raise(SIGKILL);
        throw std::runtime_error("interrupted");
    }

private:
    int stopAt_;
    bool kill_;
};

struct Snapshot {
    std::string main, old;
};

// Main database with two subjects and a measurement; old database with three subjects,
// four measurements, a programme and two conditions (10 rows).
Snapshot Prepare(const fs::path& folder) {
    test::PutShippedFiles(folder);
    fs::copy_file(folder / kTemplateFile, folder / kMainFile);
    {
        Database main(folder / kMainFile, OpenMode::kSharedReadWrite);
        test::AddSubject(main, "M1", "甲", 30000, {43000});
        test::AddSubject(main, "M2", "乙", 30000, {});
    }
    test::MakeOldDatabase(folder / kOldFile);
    {
        Database old(folder / kOldFile, OpenMode::kSharedReadWrite);
        test::AddSubject(old, "O1", "丙", 30000, {44000, 44001});
        test::AddSubject(old, "O2", "丁", 30000, {44002, 44003});
        test::AddSubject(old, "M1", "甲", 30000, {});
        old.Execute("INSERT INTO OvPro (ProNo) VALUES ('P1')");
        old.Execute("INSERT INTO OvPrDt (ProNo) VALUES ('P1'), ('P1')");
    }
    return {ReadFileBytes(folder / kMainFile), ReadFileBytes(folder / kOldFile)};
}

bool RunStartup(const fs::path& folder, test::RecordingView& view) {
    test::RecordingMessages messages;
    DatabaseConnections connections;
    bool ready = true;
    DatabaseStartup startup(folder, messages, view, [] { return kToday; });
    startup.SetRowsPerStep(1);  // a pump before every row: every row is a place to stop
    startup.Run(ready, connections);
    return ready;
}

// After an interruption: either nothing changed, or the old database is already kept
// under its backup name (the start-up then finishes what was left).
void ExpectUntouchedOrPastTheBackup(const fs::path& folder, const Snapshot& before) {
    if (FileExists(folder / kOldFile)) {
        EXPECT_EQ(ReadFileBytes(folder / kOldFile), before.old);
        EXPECT_EQ(ReadFileBytes(folder / kMainFile), before.main);
        EXPECT_FALSE(FileExists(folder / kBackup));
    } else {
        EXPECT_EQ(ReadFileBytes(folder / kBackup), before.old);
    }
}

void ExpectConvertedOnce(const fs::path& folder, const Snapshot& before) {
    EXPECT_EQ(CountRows(folder / kMainFile, "OvCust"), 2 + 3);
    EXPECT_EQ(CountRows(folder / kMainFile, "OvData"), 1 + 4);
    EXPECT_EQ(CountRows(folder / kMainFile, "OvPro"), 1);
    EXPECT_EQ(CountRows(folder / kMainFile, "OvPrDt"), 2);
    EXPECT_FALSE(FileExists(folder / kOldFile));
    EXPECT_FALSE(FileExists(folder / kConvertingFile));
    EXPECT_FALSE(FileExists(folder / kConvertedFile));
    EXPECT_EQ(ReadFileBytes(folder / kBackup), before.old);
}

int PumpsOfAFullRun() {
    test::TempFolder folder;
    Prepare(folder.Path());
    test::RecordingView view;
    EXPECT_TRUE(RunStartup(folder.Path(), view));
    return view.pumps;
}

TEST(InterruptedConversion, ErrorAtEveryStepNeverCopiesTwice) {
    int pumps = PumpsOfAFullRun();
    ASSERT_GE(pumps, 10);
    for (int stop = 1; stop <= pumps; ++stop) {
        SCOPED_TRACE("interrupted at step " + std::to_string(stop));
        test::TempFolder folder;
        Snapshot before = Prepare(folder.Path());
        InterruptingView view(stop, false);
        try {
            RunStartup(folder.Path(), view);
        } catch (const std::runtime_error&) {
            // Past the point of no return the interruption ends the start-up itself.
        }
        ExpectUntouchedOrPastTheBackup(folder.Path(), before);
        test::RecordingView again;
        EXPECT_TRUE(RunStartup(folder.Path(), again));
        ExpectConvertedOnce(folder.Path(), before);
    }
}

TEST(InterruptedConversion, KilledProcessAtEveryStepNeverCopiesTwice) {
    int pumps = PumpsOfAFullRun();
    for (int stop = 1; stop <= pumps; ++stop) {
        SCOPED_TRACE("killed at step " + std::to_string(stop));
        test::TempFolder folder;
        Snapshot before = Prepare(folder.Path());
        pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            InterruptingView view(stop, true);
            RunStartup(folder.Path(), view);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_EQ(WTERMSIG(status), SIGKILL);
        ExpectUntouchedOrPastTheBackup(folder.Path(), before);
        test::RecordingView again;
        EXPECT_TRUE(RunStartup(folder.Path(), again));
        ExpectConvertedOnce(folder.Path(), before);
    }
}

}  // namespace
}  // namespace olva::store

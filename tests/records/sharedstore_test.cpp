// Workstations sharing one main database: several programs storing at the same moment,
// one killed in the middle of storing, and two editing the same subject. The storing
// programs are the built olva-cli, each on a data folder of its own, as workstations are.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "records/measurementstore.h"
#include "records/subjectedit.h"
#include "store/database.h"
#include "store/databasechoice.h"
#include "store/schema.h"
#include "store/testutil.h"
#include "support/clirun.h"

namespace olva::records {
namespace {

// Values 1 ... 24 with the first replaced: the first tells the stores of a program apart.
std::string Values(int first) {
    std::string v = std::to_string(first);
    for (int p = 2; p <= 24; ++p) v += " " + std::to_string(p);
    return v;
}

// A shell loop that stores `count` measurements under subject `number` through the server.
std::string StoreLoop(const std::string& uri, const std::filesystem::path& folder,
                      const std::string& number, int count) {
    return "for i in $(seq 1 " + std::to_string(count) + "); do " + OLVA_CLI_PATH +
           " store --data-dir '" + folder.string() + "' --database '" + uri + "' --subject " +
           number + " $i " + Values(0).substr(2) + " >/dev/null || exit 1; done";
}

int RunScript(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
    return std::system(("bash '" + file.string() + "'").c_str());
}

class SharedStoreTest : public ::testing::Test {
protected:
    SharedStoreTest() : uri(store::test::FreshServerUri()), db(store::ConnectMainServer(uri)) {}
    std::string uri;
    std::unique_ptr<store::Database> db;
    store::test::TempFolder folders;
};

TEST_F(SharedStoreTest, FourProgramsStoringAtOnceLoseAndDoubleNothing) {
    // 50 each here; OLVA_SHARED_STORE_EACH=1000 gives the figure of a busy practice's day.
    const char* each = std::getenv("OLVA_SHARED_STORE_EACH");
    const int kEach = each ? std::max(1, std::atoi(each)) : 50;
    std::string script;
    for (int p = 1; p <= 4; ++p) {
        script += "(" + StoreLoop(uri, folders / ("ws" + std::to_string(p)), "W" + std::to_string(p), kEach) +
                  ") & ";
    }
    script += "\nfail=0; for job in $(jobs -p); do wait $job || fail=1; done; exit $fail\n";
    ASSERT_EQ(RunScript(folders / "four.sh", script), 0);

    store::Statement rows(*db, "SELECT CustNo, ME1, MKEY FROM OvData");
    std::map<std::string, std::multiset<int>> stored;
    std::set<std::int64_t> keys;
    int total = 0;
    while (rows.Step()) {
        stored[rows.ColumnText(0)].insert(static_cast<int>(rows.ColumnDouble(1)));
        keys.insert(rows.ColumnInteger(2));
        ++total;
    }
    EXPECT_EQ(total, 4 * kEach);
    EXPECT_EQ(keys.size(), static_cast<std::size_t>(4 * kEach)) << "every key once";
    for (int p = 1; p <= 4; ++p) {
        const std::multiset<int>& values = stored["W" + std::to_string(p)];
        std::multiset<int> expected;
        for (int i = 1; i <= kEach; ++i) expected.insert(i);
        EXPECT_EQ(values, expected) << "W" << p;
    }
    store::Statement subjects(*db, "SELECT count(*) FROM OvCust");
    ASSERT_TRUE(subjects.Step());
    EXPECT_EQ(subjects.ColumnInteger(0), 4) << "each subject made once";
}

TEST_F(SharedStoreTest, AProgramKilledWhileStoringLeavesNothingHalfStored) {
    // The loop runs in a session of its own; once it has stored a few it is killed with its
    // children, most likely in the middle of a store (each store is a new process).
    std::ofstream(folders / "loop.sh") << StoreLoop(uri, folders / "ws", "K1", 100000) << "\n";
    const std::filesystem::path pidFile = folders / "loop.pid";
    ASSERT_EQ(RunScript(folders / "start.sh", "setsid bash '" + (folders / "loop.sh").string() +
                                                  "' >/dev/null 2>&1 & echo $! > '" +
                                                  pidFile.string() + "'\n"),
              0);
    int stored = 0;
    for (int wait = 0; wait < 600 && stored < 3; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stored = CountMeasurements(*db, "K1");
    }
    std::string pid;
    std::ifstream(pidFile) >> pid;
    ASSERT_FALSE(pid.empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_EQ(RunScript(folders / "kill.sh",
                        // Waits for them to be gone, or only zombies left, for at most 10 s.
                        "pkill -9 -s " + pid + "\nfor i in $(seq 100); do pgrep -s " + pid +
                            " -r R,S,D >/dev/null || break; sleep 0.1; done\n"),
              0);

    const std::vector<MeasurementRow> rows = ListMeasurements(*db, "K1");
    ASSERT_FALSE(rows.empty()) << "some were stored before the kill";
    for (const MeasurementRow& row : rows) {
        EXPECT_EQ(row.ME[23], 24) << row.MKEY;
        EXPECT_NE(row.MeDate, 0) << row.MKEY;
    }
    auto holder = FindSubjectNumber(*db, "K1");
    ASSERT_TRUE(holder);
    EXPECT_EQ(ReadSubject(*db, holder->rowKey).PREMEA, rows.front().MeDate)
        << "the latest date moved with the last measurement stored";
}

// Two workstations edit the same subject: the one that saves second is told, and the
// first one's change stays.
TEST_F(SharedStoreTest, TheSecondSaveOfTheSameSubjectIsToldAndWritesNothing) {
    SubjectFields f;
    f.CustNo = "E1";
    f.Name = "甲";
    const std::int64_t key = AddSubject(*db, f).rowKey;
    std::unique_ptr<store::Database> other = store::ConnectMainServer(uri);
    const SubjectRecord readHere = ReadSubject(*db, key);
    const SubjectRecord readThere = ReadSubject(*other, key);

    SubjectFields there = f;
    there.Tel = "111";
    EXPECT_EQ(UpdateSubject(*other, key, there, &readThere).status, SubjectSaveStatus::kSaved);
    SubjectFields here = f;
    here.Tel = "222";
    const SubjectSaveResult second = UpdateSubject(*db, key, here, &readHere);
    EXPECT_EQ(second.status, SubjectSaveStatus::kChangedElsewhere);
    EXPECT_EQ(second.current.Tel, "111");
    EXPECT_EQ(ReadSubject(*db, key).Tel, "111");

    DeleteSubject(*other, key);
    EXPECT_EQ(UpdateSubject(*db, key, here, &second.current).status,
              SubjectSaveStatus::kDeletedElsewhere);
}

// olva-cli store on a data folder's own database file: its answers to good and bad input.
TEST(StoreCommand, StoresAsTheSaveWindowDoesAndRefusesBadInputWithOneLine) {
    store::test::TempFolder folder;
    const std::string dir = "--data-dir '" + (folder / "data").string() + "' ";
    const std::string values = Values(40);
    using olva::test::CliResult;
    using olva::test::RunCli;
    const CliResult first = RunCli("store " + dir + "--subject ' A7 ' --name 张三 --sex female " +
                                   "--birth 1980-05-06 --date 2026-12-01T09:30:00 --potential high " +
                                   values);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.err, "");
    const std::int64_t key = std::stoll(first.out);
    EXPECT_EQ(first.out, std::to_string(key) + "\n");

    const CliResult again = RunCli("store " + dir + "--subject a7 --name 张三 " + values);
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_GT(std::stoll(again.out), key);

    const struct {
        std::string arguments;
        int exitCode;
        std::string errStart;
    } refused[] = {
        {"store " + dir + values, 2, "olva-cli store: --subject is required"},
        {"store " + dir + "--subject B1 40 41", 2, "olva-cli store: expected 24 values, got 2"},
        {"store " + dir + "--subject B1 abc" + values.substr(2), 2, "olva-cli store: value 1 'abc'"},
        {"store " + dir + "--subject B1 --sex x " + values, 2, "olva-cli store: --sex must be"},
        {"store " + dir + "--subject B1 --date 2026-02-30T10:00:00 " + values, 2, "olva-cli store: bad --date"},
        {"store " + dir + "--subject B1 --potential low " + values, 2, "olva-cli store: --potential"},
        {"store " + dir + "--subject B1 --quality 1,2 " + values, 2, "olva-cli store: --quality needs 24"},
        {"store " + dir + "--database olva6.mdb --subject B1 " + values, 2, "olva-cli store: --database"},
        {"store " + dir + "--subject A7 --name 李四 " + values, 3, "olva-cli store: subject A7 is 张三"},
    };
    for (const auto& r : refused) {
        const CliResult run = RunCli(r.arguments);
        EXPECT_EQ(run.exitCode, r.exitCode) << r.arguments;
        EXPECT_EQ(run.out, "") << r.arguments;
        EXPECT_EQ(run.err.rfind(r.errStart, 0), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }

    store::Database db(folder / "data" / store::kMainFile, store::OpenMode::kReadOnly);
    const auto holder = FindSubjectNumber(db, "A7");
    ASSERT_TRUE(holder);
    const SubjectRecord subject = ReadSubject(db, holder->rowKey);
    EXPECT_EQ(subject.Name, "张三");
    EXPECT_FALSE(subject.Sex);
    const std::vector<MeasurementRow> rows = ListMeasurements(db, "A7");
    ASSERT_EQ(rows.size(), 2u) << "nothing stored by a refused command";
    const MeasurementRow& stored = rows.back();
    EXPECT_EQ(stored.MKEY, key);
    EXPECT_TRUE(stored.MeVota);
    EXPECT_EQ(stored.ME[0], 40);
    EXPECT_EQ(stored.ME[23], 24);
    EXPECT_EQ(stored.CustNo, "A7");
}

}  // namespace
}  // namespace olva::records

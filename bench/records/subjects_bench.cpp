// The records window on a large main database: 100,000 subjects and 1,000,000
// measurements. Opening the window (subject list in the shared order, positioning on the
// current subject, its measurement list and counts), moving to another subject, and a
// prefix search. With OLVA_BENCH_SERVER set to a server address, the same rows are moved
// onto that (empty) server database first, and everything is measured there.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "store/database.h"
#include "store/databasechoice.h"
#include "store/servermigration.h"
#include "records/measurementstore.h"
#include "store/schema.h"
#include "records/subjectlist.h"

namespace {

using namespace olva::records;
using namespace olva::store;
namespace fs = std::filesystem;

constexpr int kSubjects = 100000;
constexpr int kPerSubject = 10;

std::string NumberOf(int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "C%06d", i);
    return buf;
}

Database& BigFile();

// The database measured: the file, or the server holding the same rows.
Database& Big() {
    const char* server = std::getenv("OLVA_BENCH_SERVER");
    if (!server || !*server) return BigFile();
    static std::unique_ptr<Database> db;
    if (db) return *db;
    db = ConnectMainServer(server);
    if (CountMainRows(*db)[0].rows == 0) {
        const auto start = std::chrono::steady_clock::now();
        CopyMainDatabaseToServer(BigFile(), *db);
        db->Execute("ANALYZE");
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        std::fprintf(stderr, "moved onto the server in %lld ms\n", static_cast<long long>(ms.count()));
    }
    return *db;
}

// Builds the database once per run in a temporary file.
Database& BigFile() {
    static std::unique_ptr<Database> db;
    static fs::path file;
    if (db) return *db;
    file = fs::temp_directory_path() / ("olva-subjects-bench-" + std::to_string(::getpid()) + ".db");
    fs::remove(file);
    {
        auto created = Database::Create(file);
        CreateSchema(*created, FileLayout::kMain);
        std::mt19937 rng(7);
        const char* family[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周"};
        const char* given[] = {"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋"};
        Transaction tx(*created);
        Statement subject(*created,
                          "INSERT INTO OvCust (CustNo, Name, Sex, DBirth, Tel, Addr, PREMEA) "
                          "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        std::string values;
        for (int p = 1; p <= 24; ++p) values += ", ME" + std::to_string(p);
        std::string params;
        for (int p = 1; p <= 24; ++p) params += ", ?" + std::to_string(p + 4);
        Statement measurement(*created, "INSERT INTO OvData (CustNo, MeDate, MeVota, STD" +
                                            values + ") VALUES (?1, ?2, ?3, ?4" + params + ")");
        for (int i = 0; i < kSubjects; ++i) {
            std::string number = NumberOf(static_cast<int>((i * 7919L) % kSubjects));
            std::string name = std::string(family[rng() % 10]) + given[rng() % 10] + given[rng() % 10];
            double birth = 10000 + rng() % 30000;
            subject.Bind(1, number).Bind(2, name).Bind(3, int(rng() % 2)).Bind(4, birth);
            subject.Bind(5, "0" + std::to_string(100000000 + rng() % 899999999));
            subject.Bind(6, "北京市朝阳区" + std::to_string(rng() % 1000) + "号");
            subject.Bind(7, 46000.0 + kPerSubject);
            subject.Run();
            for (int m = 0; m < kPerSubject; ++m) {
                measurement.Bind(1, number).Bind(2, 46000.0 + m + 0.25).Bind(3, int(m % 2));
                measurement.Bind(4, std::string(120, ' '));
                for (int p = 1; p <= 24; ++p) measurement.Bind(p + 4, 20.0 + (rng() % 800) / 10.0);
                measurement.Run();
            }
        }
        tx.Commit();
    }
    db = std::make_unique<Database>(file, OpenMode::kSharedReadWrite);
    std::atexit([] { db.reset(); fs::remove(file); });
    return *db;
}

// Subject list in the shared order, current subject found by number prefix, its
// measurements listed and both counts.
void BM_OpenRecordsWindow(benchmark::State& state) {
    Database& db = Big();
    SubjectSortState sort;
    sort.Set(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        SubjectList list(db, sort);
        list.Open();
        list.GotoNumberPrefix("C05");
        const SubjectRecord* s = list.Current();
        auto rows = ListMeasurements(db, s->CustNo);
        benchmark::DoNotOptimize(rows.size() + list.Count());
    }
}
// By number, by name (Chinese, GBK order), by birth date descending.
BENCHMARK(BM_OpenRecordsWindow)->Arg(1)->Arg(2)->Arg(-4)->Unit(benchmark::kMillisecond);

void BM_MoveToAnotherSubject(benchmark::State& state) {
    Database& db = Big();
    SubjectSortState sort;
    SubjectList list(db, sort);
    list.Open();
    int row = 0;
    for (auto _ : state) {
        row = (row + 7331) % list.Count();
        list.SetCurrentRow(row);
        const SubjectRecord* s = list.Current();
        auto rows = ListMeasurements(db, s->CustNo);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_MoveToAnotherSubject)->Unit(benchmark::kMillisecond);

void BM_PrefixSearch(benchmark::State& state) {
    Database& db = Big();
    SubjectSortState sort;
    sort.Set(static_cast<int>(state.range(0)));
    SubjectList list(db, sort);
    list.Open();
    const char* text = state.range(0) == 2 ? "赵" : "C0999";
    for (auto _ : state) {
        list.SetCurrentRow(0);
        benchmark::DoNotOptimize(list.Search(text, nullptr));
    }
}
BENCHMARK(BM_PrefixSearch)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Four workstations storing 1,000 measurements each at the same moment, each through its own
// connection to the server: the stores per second. Workstations share a database through a
// server only, so without one there is nothing to measure.
void BM_FourWritersStoring(benchmark::State& state) {
    const char* server = std::getenv("OLVA_BENCH_SERVER");
    if (!server || !*server) {
        state.SkipWithError("four workstations share a database through a server: set OLVA_BENCH_SERVER");
        return;
    }
    static int run = 0;
    ++run;
    for (auto _ : state) {
        std::vector<std::thread> writers;
        std::atomic<int> stored{0};
        for (int w = 0; w < 4; ++w) {
            writers.emplace_back([&, w] {
                std::unique_ptr<Database> db = ConnectMainServer(server);
                SubjectRecord subject;
                subject.CustNo = "W" + std::to_string(run) + "-" + std::to_string(w);
                {
                    Statement add(*db, "INSERT INTO OvCust (CustNo, Name) VALUES (?1, ?2)");
                    add.Bind(1, subject.CustNo).Bind(2, "写入");
                    add.Step();
                    subject.rowKey = db->LastInsertRowId();
                }
                for (int i = 0; i < 1000; ++i) {
                    olva::MeasurementRecord m;
                    m.MeDate = 46000.0 + i / 1000.0;
                    m.ME.fill(20.0 + i % 50);
                    olva::CurrentSubject current;
                    StoreMeasurement(*db, subject, m, current);
                    ++stored;
                }
            });
        }
        for (auto& t : writers) t.join();
        state.counters["stores_per_s"] = benchmark::Counter(stored, benchmark::Counter::kIsRate);
    }
}
BENCHMARK(BM_FourWritersStoring)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

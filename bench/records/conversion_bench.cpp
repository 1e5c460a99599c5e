// Conversion throughput of the start-up against the engine's own INSERT INTO ... SELECT
// through ATTACH of the same rows, and the latest-measurement pass, on a generated old
// database of 100,000 subjects and 1,000,000 measurements.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "store/conversion.h"
#include "store/database.h"
#include "store/databasestartup.h"
#include "store/schema.h"
#include "store/shippeddatabases.h"
#include "support/samplerecords.h"
#include "support/scriptedmessages.h"

namespace olva::records {
namespace {

namespace fs = std::filesystem;

constexpr int kSubjects = 100000;
constexpr int kMeasurementsPerSubject = 10;
constexpr int kProgrammes = 100;
constexpr int kConditionsPerProgramme = 5;
constexpr int kRows =
    kSubjects * (1 + kMeasurementsPerSubject) + kProgrammes * (1 + kConditionsPerProgramme);

class NullView : public store::StartupView {
public:
    void SetStatus(const std::string&) override {}
    void SetCaption(const std::string&) override {}
    void SetProgress(int) override {}
    void SetLamps(const store::StageLamps&) override {}
};

// Every question answered yes; every message printed.
olva::test::ScriptedMessages Messages() {
    olva::test::ScriptedMessages messages;
    messages.onShow = [](int, const std::string& text) {
        std::fprintf(stderr, "message: %s\n", text.c_str());
    };
    return messages;
}

struct Workspace {
    fs::path root;
    fs::path shipped;
    fs::path oldDb;
    Workspace() {
        root = fs::temp_directory_path() / ("olva-records-bench-" + std::to_string(::getpid()));
        fs::create_directories(root);
        shipped = root / "share";
        store::WriteShippedDatabases(shipped);
        oldDb = root / "old.mdb";
        fs::copy_file(shipped / store::kTemplateFile, oldDb);
        Generate();
    }
    ~Workspace() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    void Generate() {
        store::Database db(oldDb, store::OpenMode::kSharedReadWrite);
        store::Transaction tx(db);
        // An old database has no latest-measurement dates: the conversion works them out.
        test::FillSampleRecords(db, {.subjects = kSubjects,
                                     .measurementsPerSubject = kMeasurementsPerSubject,
                                     .scrambledNumbers = false,
                                     .latestDate = std::nullopt});
        store::Statement pro(db, "INSERT INTO OvPro (ProNo, ProName, ProData, ProFN) VALUES (?1, ?2, ?3, ?4)");
        store::Statement cond(db,
                       "INSERT INTO OvPrDt (ProNo, ProSubN, ProAnd, ProCond, ProAGL, ProAGH, "
                       "ProEng) VALUES (?1, ?2, 'A', 'B', 10, 70, 1.5)");
        for (int p = 0; p < kProgrammes; ++p) {
            std::string no = "P" + std::to_string(p);
            pro.Bind(1, no).Bind(2, std::string_view("疗程")).Bind(3, std::string_view("说明")).Bind(
                4, std::string_view("101010")).Run();
            for (int c = 0; c < kConditionsPerProgramme; ++c) {
                cond.Bind(1, no).Bind(2, std::string_view("条件")).Run();
            }
        }
        tx.Commit();
    }
};

Workspace& Shared() {
    static Workspace workspace;
    return workspace;
}

// A data folder holding the template, an empty main database and the old database.
fs::path FreshFolder(const char* name) {
    Workspace& w = Shared();
    fs::path folder = w.root / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* f : {store::kTemplateFile, store::kKnowledgeFile, store::kMakerFile}) {
        fs::copy_file(w.shipped / f, folder / f);
    }
    fs::copy_file(w.shipped / store::kTemplateFile, folder / store::kMainFile);
    fs::copy_file(w.oldDb, folder / store::kOldFile);
    return folder;
}

void BM_EngineInsertSelect(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        fs::path folder = FreshFolder("engine");
        state.ResumeTiming();
        store::Database db(folder / store::kMainFile, store::OpenMode::kSharedReadWrite);
        store::Statement attach(db, "ATTACH DATABASE ?1 AS old");
        attach.Bind(1, (folder / store::kOldFile).string()).Run();
        store::Transaction tx(db);
        db.Execute(
            "INSERT INTO main.OvCust (CustNo, Name, Sex, DBirth, Addr, Tel, Tel2, Tel3, EMail, "
            "BType, Height, Weight, Memo, CustCat, CustFG, PrtFG) SELECT CustNo, Name, Sex, "
            "DBirth, Addr, Tel, Tel2, Tel3, EMail, BType, Height, Weight, Memo, CustCat, CustFG, "
            "PrtFG FROM old.OvCust ORDER BY rowid");
        std::string me;
        for (int p = 1; p <= 24; ++p) me += ", ME" + std::to_string(p);
        db.Execute("INSERT INTO main.OvData (CustNo, MeDate, MeVota, MEMO1, MEMO2, AutoKey" + me +
                   ", PrtFG, STD) SELECT CustNo, MeDate, MeVota, MEMO1, MEMO2, AutoKey" + me +
                   ", PrtFG, STD FROM old.OvData ORDER BY rowid");
        std::string group = ", ProFN";
        for (const char* stem : {"ProScrp", "ProPrg", "ProParm"}) {
            for (int i = 1; i <= 4; ++i) group += std::string(", ") + stem + std::to_string(i);
        }
        db.Execute("INSERT INTO main.OvPro (ProNo, ProName, ProData, ProPict, ProScal, PrtFG" +
                   group + ") SELECT ProNo, ProName, ProData, ProPict, ProScal, PrtFG" + group +
                   " FROM old.OvPro ORDER BY rowid");
        db.Execute(
            "INSERT INTO main.OvPrDt (ProNo, ProSubN, ProNote, ProAnd, ProCond, ProEng, ProAGL, "
            "ProAGH, ProFlg, PrtFG) SELECT ProNo, ProSubN, ProNote, ProAnd, ProCond, ProEng, "
            "ProAGL, ProAGH, ProFlg, PrtFG FROM old.OvPrDt ORDER BY rowid");
        tx.Commit();
    }
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(kRows), benchmark::Counter::kIsIterationInvariantRate);
}

// The conversion's own copy: the same rows, bound one by one, with the progress the
// start-up reports.
void BM_ConversionCopy(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        fs::path folder = FreshFolder("copy");
        state.ResumeTiming();
        store::Database db(folder / store::kMainFile, store::OpenMode::kSharedReadWrite);
        store::AttachOldDatabase(db, folder / store::kOldFile);
        NullView view;
        int shown = -1;
        store::Transaction tx(db);
        for (const char* table : {"OvCust", "OvData", "OvPro", "OvPrDt"}) {
            store::CopyOldTable(db, table, [&](int i, int n) {
                view.ProcessEvents();
                int percent = static_cast<int>(i * 100.0 / n + 0.5);
                if (percent != shown) view.SetProgress(shown = percent);
            });
        }
        tx.Commit();
    }
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(kRows), benchmark::Counter::kIsIterationInvariantRate);
}

// The whole start-up: work copy, conversion, latest-measurement pass, backup, renames.
void BM_DatabaseStartupWithConversion(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        fs::path folder = FreshFolder("startup");
        state.ResumeTiming();
        NullView view;
        olva::test::ScriptedMessages messages = Messages();
        store::DatabaseConnections connections;
        bool ready = true;
        store::DatabaseStartup startup(folder, messages, view, [] { return 45000.0; });
        startup.Run(ready, connections);
        if (!ready || !startup.Report().converted) state.SkipWithError("start-up failed");
    }
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(kRows), benchmark::Counter::kIsIterationInvariantRate);
}

// Latest-measurement pass over a main database of 100,000 subjects and 1,000,000
// measurements.
void BM_LatestMeasurementPass(benchmark::State& state) {
    Workspace& w = Shared();
    fs::path main = w.root / "pass.mdb";
    fs::remove(main);
    fs::copy_file(w.oldDb, main);
    store::Database db(main, store::OpenMode::kSharedReadWrite);
    for (auto _ : state) {
        store::Transaction tx(db);
        store::UpdateLatestMeasurements(db);
        tx.Commit();
    }
}

BENCHMARK(BM_EngineInsertSelect)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ConversionCopy)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_DatabaseStartupWithConversion)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LatestMeasurementPass)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace olva::records

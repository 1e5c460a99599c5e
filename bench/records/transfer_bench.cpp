// Export and import through the transfer database, 20,000 subjects with 200,000
// measurements and 100 programmes with 500 conditions, against the engine's own INSERT INTO
// ... SELECT of the same rows through ATTACH. Not a test: run by hand and compare the rows/s.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "store/database.h"
#include "store/schema.h"
#include "store/shippeddatabases.h"
#include "transfer/transfer.h"
#include "support/samplerecords.h"
#include "support/scriptedmessages.h"

namespace olva::records {
namespace {

namespace fs = std::filesystem;

constexpr int kSubjects = 20000;
constexpr int kMeasurementsPerSubject = 10;
constexpr int kProgrammes = 100;
constexpr int kConditionsPerProgramme = 5;
constexpr int kRows =
    kSubjects * (1 + kMeasurementsPerSubject) + kProgrammes * (1 + kConditionsPerProgramme);

class NullView : public transfer::TransferView {
public:
    void SetProgress(int) override {}
    void SetLeaveEnabled(bool) override {}
};

// Every question answered yes; a notice other than a success is printed.
olva::test::ScriptedMessages Messages() {
    olva::test::ScriptedMessages messages;
    messages.onShow = [](int kind, const std::string& text) {
        if (kind == kInformImportant && text.find("成功") == std::string::npos) {
            std::fprintf(stderr, "message: %s\n", text.c_str());
        }
    };
    return messages;
}

std::string Fields(const char* table) {
    std::string me;
    for (int p = 1; p <= 24; ++p) me += ", ME" + std::to_string(p);
    std::string group = ", ProFN";
    for (const char* stem : {"ProScrp", "ProPrg", "ProParm"}) {
        for (int i = 1; i <= 4; ++i) group += std::string(", ") + stem + std::to_string(i);
    }
    std::string t = table;
    if (t == "OvCust") {
        return "CustNo, Name, Sex, DBirth, Addr, Tel, Tel2, Tel3, EMail, BType, Height, Weight, "
               "Memo, CustCat, CustFG, PrtFG, PREMEA";
    }
    if (t == "OvData") return "CustNo, MeDate, MeVota, MEMO1, MEMO2, AutoKey" + me + ", STD, PrtFG";
    if (t == "OvPro") return "ProNo, ProName, ProData, ProPict, ProScal" + group + ", PrtFG";
    return "ProNo, ProSubN, ProNote, ProAnd, ProCond, ProEng, ProAGL, ProAGH, ProFlg, PrtFG";
}

// The engine's own copy of the four tables from one attached database into another.
void EngineCopy(store::Database& db, const std::string& from, const std::string& to) {
    store::Transaction tx(db);
    for (const char* table : {"OvPro", "OvPrDt", "OvCust", "OvData"}) {
        db.Execute("INSERT INTO " + to + "." + table + " (" + Fields(table) + ") SELECT " +
                   Fields(table) + " FROM " + from + "." + table + " ORDER BY rowid");
    }
    tx.Commit();
}

struct Workspace {
    fs::path root;
    fs::path data;       // data folder with the filled main database
    fs::path transfer;   // a transfer file of all rows
    Workspace() {
        root = fs::temp_directory_path() / ("olva-transfer-bench-" + std::to_string(::getpid()));
        fs::remove_all(root);
        data = root / "data";
        fs::create_directories(data);
        store::WriteShippedDatabases(data);
        fs::copy_file(data / store::kTemplateFile, data / store::kMainFile);
        Generate();
        fs::create_directories(root / "stick");
        NullView view;
        olva::test::ScriptedMessages messages = Messages();
        store::Database main(data / store::kMainFile, store::OpenMode::kSharedReadWrite);
        transfer::TransferSession session({data, main, messages, {}, {}, {}, false}, view);
        session.Export({true, true}, root / "stick");
        transfer = root / "stick" / store::kTransferFile;
    }
    ~Workspace() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    void Generate() {
        store::Database db(data / store::kMainFile, store::OpenMode::kSharedReadWrite);
        store::Transaction tx(db);
        test::FillSampleRecords(db, {.subjects = kSubjects,
                                         .measurementsPerSubject = kMeasurementsPerSubject,
                                         .scrambledNumbers = true,
                                         .latestDate = 45000.0});
        store::Statement pro(db, "INSERT INTO OvPro (ProNo, ProName, ProData, ProFN, PrtFG) VALUES (?1, "
                          "'疗程', '说明', '101010', 0)");
        store::Statement cond(db,
                       "INSERT INTO OvPrDt (ProNo, ProSubN, ProAnd, ProCond, ProAGL, ProAGH, "
                       "ProEng, PrtFG) VALUES (?1, '条件', 'A', 'B', 10, 70, 1.5, 0)");
        for (int p = 0; p < kProgrammes; ++p) {
            std::string no = "P" + std::to_string((p * 37) % kProgrammes);
            pro.Bind(1, no).Run();
            for (int c = 0; c < kConditionsPerProgramme; ++c) cond.Bind(1, no).Run();
        }
        tx.Commit();
    }
};

Workspace& Shared() {
    static Workspace workspace;
    return workspace;
}

fs::path FreshMain(const char* name) {
    Workspace& w = Shared();
    fs::path folder = w.root / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(w.data / store::kTemplateFile, folder / store::kTemplateFile);
    fs::copy_file(w.data / store::kTemplateFile, folder / store::kMainFile);
    return folder;
}

void Rate(benchmark::State& state) {
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(kRows), benchmark::Counter::kIsIterationInvariantRate);
}

// Reference for export: a fresh file from the template filled by the engine through ATTACH.
void BM_EngineExport(benchmark::State& state) {
    Workspace& w = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        fs::path out = w.root / "engine-export.mdb";
        fs::remove(out);
        state.ResumeTiming();
        fs::copy_file(w.data / store::kTemplateFile, out);
        store::Database db(out, store::OpenMode::kSharedReadWrite);
        store::Statement attach(db, "ATTACH DATABASE ?1 AS src");
        attach.Bind(1, (w.data / store::kMainFile).string()).Run();
        EngineCopy(db, "src", "main");
    }
    Rate(state);
}

void BM_TransferExport(benchmark::State& state) {
    Workspace& w = Shared();
    store::Database main(w.data / store::kMainFile, store::OpenMode::kSharedReadWrite);
    NullView view;
    olva::test::ScriptedMessages messages = Messages();
    int pumps = 0;
    transfer::TransferSession session({w.data, main, messages, {}, [&] { ++pumps; }, {}, false}, view);
    fs::create_directories(w.root / "out");
    for (auto _ : state) {
        if (session.Export({true, true}, w.root / "out").result != transfer::TransferOutcome::Result::kDone) {
            state.SkipWithError("export failed");
        }
    }
    state.counters["pumps"] = pumps / static_cast<double>(state.iterations());
    Rate(state);
}

// Reference for import: the transfer file attached to the main database and copied.
void BM_EngineImport(benchmark::State& state) {
    Workspace& w = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        fs::path folder = FreshMain("engine-import");
        state.ResumeTiming();
        store::Database db(folder / store::kMainFile, store::OpenMode::kSharedReadWrite);
        store::Statement attach(db, "ATTACH DATABASE ?1 AS tran");
        attach.Bind(1, w.transfer.string()).Run();
        EngineCopy(db, "tran", "main");
    }
    Rate(state);
}

void BM_TransferImport(benchmark::State& state) {
    Workspace& w = Shared();
    int pumps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::path folder = FreshMain("import");
        auto main = std::make_unique<store::Database>(folder / store::kMainFile, store::OpenMode::kSharedReadWrite);
        NullView view;
        olva::test::ScriptedMessages messages = Messages();
        transfer::TransferSession session({folder, *main, messages, {}, [&] { ++pumps; }, {}, false}, view);
        state.ResumeTiming();
        if (session.Import({true, true}, transfer::ImportMode::kAppend, w.transfer.parent_path()).result !=
            transfer::TransferOutcome::Result::kDone) {
            state.SkipWithError("import failed");
        }
    }
    state.counters["pumps"] = pumps / static_cast<double>(state.iterations());
    Rate(state);
}

BENCHMARK(BM_EngineExport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TransferExport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EngineImport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TransferImport)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace olva::records

// The CSV export of every subject: 10,000 subjects with 100,000 measurements (one in ten
// incomplete, standard and high potential mixed) written to a file, analysis and all. Not a
// test: run by hand; the target is 5 s for the whole file.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "history/measurementcsv.h"
#include "model/measurementrecord.h"
#include "model/meridianmodel.h"
#include "store/database.h"
#include "store/shippeddatabases.h"

namespace olva::history {
namespace {

namespace fs = std::filesystem;

constexpr int kSubjects = 10000;
constexpr int kMeasurementsPerSubject = 10;

struct Workspace {
    fs::path root;
    fs::path db;
    Workspace() {
        root = fs::temp_directory_path() / ("olva-csv-bench-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        store::WriteShippedDatabases(root);
        db = root / store::kMainFile;
        fs::copy_file(root / store::kTemplateFile, db);
        Fill();
    }
    ~Workspace() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    void Fill() {
        store::Database main(db, store::OpenMode::kSharedReadWrite);
        std::mt19937 random(2026);
        std::uniform_real_distribution<double> value(5.0, 150.0);
        std::uniform_real_distribution<double> score(60.0, 100.0);
        store::Transaction tx(main);
        store::Statement subject(main,
                                   "INSERT INTO OvCust (CustNo, Name, Sex, DBirth, Addr, Tel, "
                                   "Memo, PrtFG, PREMEA) VALUES (?1, ?2, ?3, ?4, '', '', '', 0, 0)");
        std::string sql = "INSERT INTO OvData (CustNo, MeDate, MeVota, MEMO1, MEMO2, AutoKey";
        std::string params = "?1, ?2, ?3, ?4, '', ''";
        for (int p = 1; p <= 24; ++p) {
            sql += ", ME" + std::to_string(p);
            params += ", ?" + std::to_string(4 + p);
        }
        store::Statement measurement(main, sql + ", STD, PrtFG) VALUES (" + params + ", ?29, 0)");
        const char* names[] = {"王小明", "李芳, 北京", "张\"伟\"", "赵六", "陈七", "刘八"};
        for (int s = 0; s < kSubjects; ++s) {
            char no[16];
            std::snprintf(no, sizeof no, "C%06d", 100000 + (s * 7919) % kSubjects);
            subject.Bind(1, std::string_view(no))
                .Bind(2, std::string(names[s % 6]) + std::to_string(s))
                .Bind(3, static_cast<std::int64_t>(s % 2))
                .Bind(4, 20000.0 + s % 9000)
                .Run();
            for (int m = 0; m < kMeasurementsPerSubject; ++m) {
                measurement.Bind(1, std::string_view(no))
                    .Bind(2, 44000.0 + m * 30 + s % 7 + 0.375)
                    .Bind(3, static_cast<std::int64_t>(m % 3 == 0))
                    .Bind(4, std::string_view("第一行\r\n第二行"));
                for (int p = 1; p <= 24; ++p) {
                    // One measurement in ten is left with a point unmeasured.
                    const bool missing = m == 9 && p == 24;
                    measurement.Bind(4 + p, missing ? 0.0 : value(random));
                }
                std::array<double, kPointCount> scores{};
                for (double& q : scores) q = score(random);
                measurement.Bind(29, EncodeQuality(scores)).Run();
            }
        }
        tx.Commit();
    }
};

void BM_WriteCsvOfAllSubjects(benchmark::State& state) {
    static Workspace workspace;
    const CoefficientTable coefficients = MakeCoefficientTable(kCoefficientBuiltIn, {});
    const fs::path file = workspace.root / "all.csv";
    int rows = 0;
    for (auto _ : state) {
        store::Database db(workspace.db, store::OpenMode::kSharedReadWrite);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        rows = WriteMeasurementsCsv(out, db, coefficients, nullptr);
        out.close();
    }
    state.counters["rows"] = rows;
    state.counters["MB"] = static_cast<double>(fs::file_size(file)) / 1e6;
}
BENCHMARK(BM_WriteCsvOfAllSubjects)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace olva::history

BENCHMARK_MAIN();

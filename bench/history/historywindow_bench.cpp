// Opening "历次趋势分析" for a subject with 500 complete visits among 2,000 other rows: the
// one query, the analysis of every visit, the table and the first paint of the window with
// its time chart. The practitioner waits this long after "趋势分析".

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTabWidget>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "history/ui/historywindow.h"
#include "model/datetime.h"
#include "records/measurementstore.h"
#include "store/schema.h"
#include "records/subjectedit.h"
#include "support/visitseries.h"

namespace {

using namespace olva;

void StartQt() {
    static int argc = 1;
    static char name[] = "history_window_bench";
    static char* argv[] = {name, nullptr};
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static auto* app = new QApplication(argc, argv);
    (void)app;
}

struct Sample {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / "olva-history-bench.mdb";
    std::unique_ptr<store::Database> db;
    CoefficientTable coefficients = BuiltInCoefficients();
    DisplayOrder order = TableOrder();
    Settings settings = DefaultSettings("2026-12-12");
    SilentMessages messages;

    Sample() {
        std::filesystem::remove(path);
        db = store::Database::Create(path.string());
        store::CreateSchema(*db, store::FileLayout::kMain);
        // Filling the file is not what is timed.
        db->Execute("PRAGMA synchronous = OFF");
        for (int s = 0; s < 5; ++s) {
            records::SubjectFields f;
            f.CustNo = "B" + std::to_string(1000 + s);
            f.Name = "受测者" + std::to_string(s);
            f.DBirth = EncodeDate(1970, 1, 1);
            const auto subject = records::ReadSubject(*db, records::AddSubject(*db, f).rowKey);
            test::StoreWeeklyVisits(*db, subject, EncodeDate(2015, 1, 1), 500);
        }
        db->Execute("PRAGMA synchronous = FULL");
    }
    ~Sample() {
        db.reset();
        std::filesystem::remove(path);
    }
};

void BM_OpenHistoryWindow500Visits(benchmark::State& state) {
    StartQt();
    Sample sample;
    history::HistoryContext context{*sample.db,      "B1002",        sample.coefficients,
                                    sample.order,    sample.settings.user.reportHeader, sample.messages,
                                    {},              {},             {}};
    int rows = 0;
    for (auto _ : state) {
        history::HistoryWindow window(context);
        if (!window.Load()) state.SkipWithError("the history was not read");
        window.show();
        const QPixmap shot = window.grab();
        benchmark::DoNotOptimize(shot.cacheKey());
        rows = window.Session().RowCount();
    }
    state.counters["visits"] = rows;
}
BENCHMARK(BM_OpenHistoryWindow500Visits)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Switching to the meridian page: the heat table of 500 visits.
void BM_PaintMeridianPage500Visits(benchmark::State& state) {
    StartQt();
    Sample sample;
    history::HistoryContext context{*sample.db,      "B1002",        sample.coefficients,
                                    sample.order,    sample.settings.user.reportHeader, sample.messages,
                                    {},              {},             {}};
    history::HistoryWindow window(context);
    window.Load();
    window.show();
    window.Charts()->setCurrentIndex(1);
    for (auto _ : state) {
        const QPixmap shot = window.Charts()->currentWidget()->grab();
        benchmark::DoNotOptimize(shot.cacheKey());
    }
}
BENCHMARK(BM_PaintMeridianPage500Visits)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

// The whole analysis report, every option on, laid out and written into a PDF file on A4
// at 600 dpi: the time a practitioner waits after "输出PDF".

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "analysis/analyse.h"
#include "display/printoptions.h"
#include "report/reportdata.h"
#include "report/ui/reportprinting.h"

namespace {

using namespace olva;

// Knowledge texts of a realistic length (a few hundred characters per field).
class LongTexts : public KnowledgeTexts {
public:
    std::string Text(int key, std::string_view field) override {
        std::string text = std::string(field) + " " + std::to_string(key) + "：";
        for (int i = 0; i < 20; ++i) text += "本经气血偏盛时，可能出现相应的不适，宜调整作息。";
        return text;
    }
};

ReportContent Content(KnowledgeTexts* knowledge) {
    ReportContent c;
    c.record.ME = {48, 95, 40, 52, 45, 20, 47, 60, 42, 50, 12, 44,
                   55, 100, 38, 43, 30, 49, 53, 70, 41, 46, 28, 70};
    c.record.MeDate = 46000.4375;
    c.subject = {"A001", "王小明", true, 29500, "台北市中山区民生东路", "02-2712-3456"};
    c.indices = Analyse(c.record, SubjectData{"A001", "王小明", true, 29500, ""},
                        BuiltInCoefficients());
    c.today = 46005.5;
    c.reportTitle = "Olva 经络能量分析报表";
    c.organisationLine1 = "Olva 经络健康管理中心";
    c.organisationLine2 = "地址: (请设定)    电话: (请设定)";
    for (int i = 0; i < 30; ++i) c.treatmentRecord += "主诉：失眠多梦，腰膝酸软，近两周工作压力大。\n";
    for (int i = 0; i < 6; ++i) c.programmes.push_back({"疗程 " + std::to_string(i), std::string(600, 'x')});
    c.knowledge = knowledge;
    FillReportLists(c);
    return c;
}

void BM_FullReportToPdf(benchmark::State& state) {
    static int argc = 1;
    static char name[] = "report_bench";
    static char* argv[] = {name, nullptr};
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static auto* app = new QApplication(argc, argv);
    (void)app;
    LongTexts texts;
    const ReportContent content = Content(&texts);
    PrintOptions options = ParsePrintOptions(std::string(31, '1') + "00000201111");
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "olva-report-bench.pdf";
    NoPrintJobView view;
    int pages = 0;
    for (auto _ : state) {
        const ReportPrintResult r = WriteReportPdf(file, content, options, QPageSize(QPageSize::A4),
                                                   QPageLayout::Portrait, view);
        if (!r.printed) state.SkipWithError("the report was not written");
        pages = r.pages;
    }
    state.counters["pages"] = pages;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
    std::filesystem::remove(file);
}
BENCHMARK(BM_FullReportToPdf)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

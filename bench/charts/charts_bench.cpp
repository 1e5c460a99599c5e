// Drawing time of each chart on screen: one measurement with warnings on both sides drawn
// into an image of the chart panel's size (965 x 554) through the painter canvas, with the
// panel's background, font and background pictures, as a repaint of the panel draws it.
// Target: 10 ms a chart.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <memory>
#include <string>

#include "chartsamples.h"
#include "charts/backgroundpicture.h"
#include "charts/drawchart.h"
#include "charts/ui/qpaintercanvas.h"

namespace olva {
namespace {

// Fonts need the application; benchmark_main owns main(), so the first benchmark makes it.
void EnsureApplication() {
    static std::unique_ptr<QGuiApplication> app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "olva_charts_bench";
        static char* argv[] = {name, nullptr};
        return std::make_unique<QGuiApplication>(argc, argv);
    }();
}

void DrawOnPanelImage(benchmark::State& state, ChartChoice choice) {
    EnsureApplication();
    const ChartInput input = test::InputWithWarnings();
    FilePictureSource pictures(OLVA_CHART_PICTURE_FOLDER);
    QImage image(kPanelWidth, kPanelHeight, QImage::Format_ARGB32_Premultiplied);
    QFont panelFont(QStringLiteral("Tahoma"));
    panelFont.setPointSize(8);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setFont(panelFont);
        painter.fillRect(image.rect(), QColor(240, 240, 240));
        QPainterCanvas canvas(painter);
        ChartParams params = ScreenChartParams();
        params.fontName = panelFont.family().toStdString();
        params.fontPointSize = panelFont.pointSizeF();
        params.pictures = &pictures;
        const ChartResult result = DrawChart(canvas, choice, input, params);
        if (!result.drawn) state.SkipWithError(result.pictureError.c_str());
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void RegisterCharts() {
    for (int k = 0; k < kChartKindCount; ++k) {
        const auto kind = static_cast<ChartKind>(k);
        const int variants = kind == ChartKind::kFiveElement ? 3 : 1;
        for (int v = 1; v <= variants; ++v) {
            std::string name = "Chart/" + std::to_string(k + 1) + "/" + ChartScreenTitle(kind, v);
            benchmark::RegisterBenchmark(name.c_str(), DrawOnPanelImage, ChartChoice{kind, v})
                ->Unit(benchmark::kMillisecond);
        }
    }
}

const bool kRegistered = (RegisterCharts(), true);

}  // namespace
}  // namespace olva

// Writes a picture of every chart (and every five-element variant) as the panel shows it,
// and the printed pages of all of them, colour and monochrome, placed as the report places
// them, for looking at: charts_shots OUTPUT_FOLDER PICTURE_FOLDER.
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <vector>

#include "charts/ui/chartpanel.h"
#include "charts/drawchart.h"
#include "charts/ui/qpaintercanvas.h"
#include "chartsamples.h"

using namespace olva;

namespace {

struct Shot {
    ChartChoice choice;
    QString name;
};

std::vector<Shot> Shots() {
    std::vector<Shot> shots;
    // The value and balance charts by number, up to the qi-blood deficiency-excess (B) chart.
    const int last = static_cast<int>(ChartKind::kQiBloodDeficiencyExcessB);
    for (int k = 0; k <= last; ++k) {
        shots.push_back(
            {{static_cast<ChartKind>(k), 1}, QStringLiteral("%1").arg(k, 2, 10, QChar('0'))});
    }
    shots.push_back({{ChartKind::kEnergyBalance, 1}, QStringLiteral("energy-balance")});
    shots.push_back({{ChartKind::kEci, 1}, QStringLiteral("eci")});
    shots.push_back({{ChartKind::kAutonomicBalance, 1}, QStringLiteral("autonomic")});
    for (int variant = 1; variant <= 3; ++variant) {
        shots.push_back(
            {{ChartKind::kFiveElement, variant}, QStringLiteral("five-element-%1").arg(variant)});
    }
    shots.push_back({{ChartKind::kMeridianClockA, 1}, QStringLiteral("clock-a")});
    shots.push_back({{ChartKind::kMeridianClockB, 1}, QStringLiteral("clock-b")});
    return shots;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    const ChartInput input = test::InputWithWarnings();
    const std::vector<Shot> shots = Shots();

    ChartPanel panel;
    panel.SetPictureFolder(QString::fromLocal8Bit(argv[2]));
    panel.SetInput(input);
    for (const Shot& shot : shots) {
        panel.SetChart(shot.choice);
        panel.grab().save(QStringLiteral("%1/screen-%2.png").arg(out, shot.name));
    }

    for (bool monochrome : {false, true}) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(
            QStringLiteral("%1/paper-%2.pdf").arg(out, monochrome ? "mono" : "colour"));
        printer.setResolution(600);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setFullPage(true);
        QPainter painter(&printer);
        QFont font(QStringLiteral("Tahoma"));
        font.setPointSize(10);
        painter.setFont(font);
        const int lh = Mm(1, 600) + painter.fontMetrics().height();
        QPainterCanvas page(painter);
        PrintedChartState state;
        state.y = Mm(10, 600);
        state.lineHeight = lh;
        state.usableWidth = std::min(printer.width(), 8 * 600);
        state.monochrome = monochrome;
        for (const Shot& shot : shots) {
            // Two charts to a page, as the report places them.
            if (ChartNeedsNewPage(printer.height(), state.y, lh, 600)) {
                printer.newPage();
                state.y = Mm(15, 600);
            }
            PrintChart(page, shot.choice, input, state);
        }
    }
    return 0;
}

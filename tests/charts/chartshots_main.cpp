// Writes a picture of each drawn chart as the panel shows it, and one PDF page per chart
// (colour and monochrome), for looking at: charts_shots OUTPUT_FOLDER PICTURE_FOLDER.
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPrinter>

#include "charts/chartpanel.h"
#include "charts/drawchart.h"
#include "charts/qpaintercanvas.h"
#include "chartsamples.h"

using namespace olva;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    const ChartInput input = test::InputWithWarnings();

    ChartPanel panel;
    panel.SetPictureFolder(QString::fromLocal8Bit(argv[2]));
    panel.SetInput(input);
    // The value and balance charts (kinds up to the qi-blood deficiency-excess (B) chart).
    const int last = static_cast<int>(ChartKind::kQiBloodDeficiencyExcessB);
    for (int k = 0; k <= last; ++k) {
        const auto kind = static_cast<ChartKind>(k);
        panel.SetChart({kind, 1});
        panel.grab().save(QStringLiteral("%1/screen-%2.png").arg(out).arg(k, 2, 10, QChar('0')));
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
        bool first = true;
        for (int k = 0; k <= last; ++k) {
            const auto kind = static_cast<ChartKind>(k);
            if (!first) printer.newPage();
            first = false;
            PrintedChartState state;
            state.y = Mm(10, 600);
            state.lineHeight = lh;
            state.usableWidth = std::min(printer.width(), 8 * 600);
            state.monochrome = monochrome;
            PrintChart(page, {kind, 1}, input, state);
        }
    }
    return 0;
}
